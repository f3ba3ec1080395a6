#pragma once
#include "import/ImportStandardFile.h"
#include "support/FakeMainWindow.h"
#include "support/TestProgramFolder.h"

#include <QMap>
#include <QString>
#include <QStringList>

// A new planar-intercept inventory in a private program folder, with the lookup open,
// and writers of small Standard import files.
class ImportFixture : public TestProgramFolder {
public:
    ImportFixture();
    bool ready = false;

    // Writes lines joined by CR LF (or by the given break) to a file in the folder.
    QString writeFile(const QStringList &lines, const QByteArray &lineBreak = "\r\n", const QString &name = QStringLiteral("in.txt"));
    QString lensState() const;
};

// Keeps the error reports an import would show.
class RecordingReport : public brn::ImportErrorReportView {
public:
    void showImportErrorReport(const QString &text) override { reports << text; }
    QStringList reports;
};

namespace importfile {
QString header(const QString &flag = QStringLiteral("0"));
// The analysis-area record; field k (1..21) replaced where overrides says.
QString area(const QMap<int, QString> &overrides = {});
QString plot(const QString &id);
// A piece record of diameters only (23 fields), the given diameters first, the rest empty.
QString diameters(const QString &plot, const QString &species, const QStringList &dia);
// A piece record with lengths (43 fields): diameter/length pairs first, the rest empty.
QString withLengths(const QString &plot, const QString &species, const QStringList &pairs);
}
