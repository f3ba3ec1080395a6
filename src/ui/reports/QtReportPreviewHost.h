#pragma once
#include "reports/PrintJobStatus.h"
#include "reports/ReportPreviewHost.h"

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <memory>

class QWidget;

namespace brn {

struct AppState;
class ReportProgressDialog;

// The window-system side of the report frame: the modal preview window, the printer (or,
// with none installed, a PDF file the user chooses), the jobs handed to the print system
// and the progress of long reports.
class QtReportPreviewHost : public ReportPreviewHost {
public:
    QtReportPreviewHost(AppState &state, QWidget *parent = nullptr);
    ~QtReportPreviewHost() override;
    void showPreview(ReportDocument &document, bool allowSave) override;
    QString printerName() const override;
    bool printDocument(ReportDocument &document, const LayOutForPaper &layOutFor, QString *message) override;
    void printerSetupDialog() override;
    void endPrintJobWatching() override;
    // Who is told what becomes of a job the print system took and had not finished when
    // printDocument returned; without one, such a job is not followed.
    void setPrintJobReporter(std::function<void(const PrintJobNews &)> reporter) { m_jobReporter = std::move(reporter); }
    bool reportProgress(const QString &phase, qint64 done, qint64 total) override;
    void endReportWork() override;

private:
    AppState &m_state;
    QWidget *m_parent;
    QString m_setupPrinter;   // chosen in the printer set-up, for the session's prints
    QElapsedTimer m_work;
    std::unique_ptr<ReportProgressDialog> m_progress;
    std::function<void(const PrintJobNews &)> m_jobReporter;
    QObject m_jobWatchers;   // the watchers of unfinished jobs, ended with the host
};

}
