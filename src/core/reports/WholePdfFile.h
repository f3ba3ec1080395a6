#pragma once
#include <QString>

#include <functional>

namespace brn {

// Whether the PDF file at path is whole as Qt's PDF writer ends one: its cross-reference
// table where its trailer says, every object where the table says, and the end-of-file
// mark last. A write cut short (a full disk) loses bytes that all of these count on.
bool PdfFileIsWhole(const QString &path);

// Writes a PDF to target through a writer that cannot say when its writes fail (a printer
// printing to a file): `write` writes the file at the scratch path it is given, in a
// folder of this run's own, and returns false, with the cause, when it fails. Target is
// replaced only by a whole file (PdfFileIsWhole), as replaceFileAtomically replaces it:
// any failure leaves what target held, and error says why. A target that is no plain file
// (a device) cannot be replaced: the whole file is written into it. An exception from
// `write` goes on, with target untouched and nothing left behind.
bool WriteWholePdfFile(const QString &target, const std::function<bool(const QString &scratch, QString *cause)> &write,
                       QString *error = nullptr);

}
