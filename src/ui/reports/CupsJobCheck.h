#pragma once
#include <QString>

namespace brn {

// Qt hands a printer's job to CUPS inside QPainter::end() and keeps CUPS's answer to
// itself; these read that answer, which CUPS keeps for the thread that asked.

// Whether the print system knows the printer (a name as QPrinter gives it) now; when
// not, why.
bool CupsPrinterAvailable(const QString &printerName, QString *cause);

// After a job for the printer was handed over in this thread: false, with CUPS's reason,
// when the print system did not take it.
bool CupsTookLastJob(const QString &printerName, QString *cause);

}
