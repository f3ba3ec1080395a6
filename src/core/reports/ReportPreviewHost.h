#pragma once
#include "reports/PrinterPaper.h"

#include <QString>
#include <QtGlobal>

namespace brn {

class ReportDocument;

// What the report frame needs of the window system: the preview window, the printer.
// The user interface implements it; tests use a fake.
class ReportPreviewHost {
public:
    virtual ~ReportPreviewHost() = default;
    // Shows the preview window modally on the ended document; returns when it closes.
    virtual void showPreview(ReportDocument &document, bool allowSave) = 0;
    // The printer documents are prepared for: the one chosen in the printer set-up, else
    // the default, else any installed one; empty when no printer is installed.
    virtual QString printerName() const = 0;
    // Prints the ended document; false with a reason when it could not; true, at once,
    // with what the print system says of the job while it is not printed yet (waiting,
    // being printed, or kept by the printer for later), else with an empty message.
    // `layOutFor`, when set, lays the document out again for the paper the user chose
    // before it prints.
    virtual bool printDocument(ReportDocument &document, const LayOutForPaper &layOutFor, QString *message) = 0;
    // The printer set-up dialog.
    virtual void printerSetupDialog() = 0;
    // Jobs the print system took are followed no further: the window that tells of them goes.
    virtual void endPrintJobWatching() {}
    // Progress of long work on a report, shown once it has taken a second; false when the
    // user cancelled. endReportWork: the work is over, whatever its end.
    virtual bool reportProgress(const QString &phase, qint64 done, qint64 total)
    {
        Q_UNUSED(phase);
        Q_UNUSED(done);
        Q_UNUSED(total);
        return true;
    }
    virtual void endReportWork() {}
};

}
