/*
 * Runs the report frame's preview, printing, printer choice and progress display with Qt dialogs.
 * The printer accepted in the set-up dialog is remembered and preselected for later prints. A
 * print goes to a PDF file or through the print dialog, and a job left unfinished gets a watcher
 * that passes its news to the reporter. Progress calls share one clock and one dialog until
 * endReportWork drops both, so that call belongs between one piece of work and the next.
 */
#include "reports/QtReportPreviewHost.h"
#include "inventory/AppState.h"
#include "reports/ReportDocument.h"
#include "reports/ReportDocumentPainter.h"
#include "reports/PrintJobWatcher.h"
#include "reports/PrinterSetupDialog.h"
#include "reports/ReportPreviewWindow.h"
#include "reports/ReportPrinting.h"
#include "reports/ReportProgressDialog.h"
#include "support/UserDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace brn {

namespace {
constexpr qint64 ProgressAfterMs = 1000;   // work shorter than this shows no progress
}

QtReportPreviewHost::QtReportPreviewHost(AppState &state, QWidget *parent) : m_state(state), m_parent(parent) {}

// Defined here, where ReportProgressDialog is a complete type, because the unique_ptr must be able
// to delete it.
QtReportPreviewHost::~QtReportPreviewHost() = default;

void QtReportPreviewHost::showPreview(ReportDocument &document, bool allowSave)
{
    ReportPreviewWindow window(m_state, document, allowSave, m_parent);
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
}

QString QtReportPreviewHost::printerName() const
{
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    // The remembered printer may be removed during the session, or none may have been chosen. The
    // system default comes next, then the first installed printer, and an empty name when there is
    // none.
    if (installed.contains(m_setupPrinter))
        return m_setupPrinter;
    const QString byDefault = QPrinterInfo::defaultPrinterName();
    return byDefault.isEmpty() ? installed.value(0) : byDefault;
}

bool QtReportPreviewHost::printDocument(ReportDocument &document, const LayOutForPaper &layOutFor, QString *message)
{
    if (message)
        message->clear();   // stays empty when the user chooses not to print
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer installed: the pages go to a PDF file of the user's choice.
        FileDialogRequest request;
        request.title = QStringLiteral("Print to PDF File");
        request.filter = QStringLiteral("Portable Document Format (*.pdf)|*.pdf|");
        request.initialFolder = m_state.folder.reportsFolder();
        request.defaultSuffix = QStringLiteral("pdf");
        request.confirmOverwrite = true;
        QDir().mkpath(request.initialFolder);
        if (!m_state.dialogs->saveFile(request) || request.fileName.isEmpty())
            return false;
        return writeReportPdf(document, request.fileName, message);
    }
    // The platform's print dialog offers the printers and printing to a PDF file; it opens
    // on the printer the document was prepared for.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName());
    QPrintDialog dialog(&printer, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    PrintJobState unfinished;
    const bool printed = PrintReportDocument(printer, document, layOutFor, message, &unfinished);
    // The watcher is a child of m_jobWatchers and goes with it or through its own stop(), so no
    // pointer is kept.
    if (printed && unfinished.id != 0 && m_jobReporter)
        new PrintJobWatcher(unfinished, m_jobReporter, &m_jobWatchers);
    return printed;
}

void QtReportPreviewHost::endPrintJobWatching()
{
    // stop() leaves the deletion to the event loop, so the pointers in this list stay valid during
    // the walk.
    for (PrintJobWatcher *watcher : m_jobWatchers.findChildren<PrintJobWatcher *>(Qt::FindDirectChildrenOnly))
        watcher->stop();
}

void QtReportPreviewHost::printerSetupDialog()
{
    PrinterSetupDialog dialog(m_setupPrinter, m_parent);
    if (dialog.exec() == QDialog::Accepted)
        m_setupPrinter = dialog.printerName();
}

bool QtReportPreviewHost::reportProgress(const QString &phase, qint64 done, qint64 total)
{
    // The first call of a piece of work only starts the clock, so the dialog can appear no sooner
    // than a later call.
    if (!m_work.isValid())
        m_work.start();
    if (!m_progress) {
        if (m_work.elapsed() < ProgressAfterMs)
            return true;
        m_progress = std::make_unique<ReportProgressDialog>(phase, m_parent);
        m_progress->show();
    }
    m_progress->setLabelText(phase);
    // Counted in thousandths, so large 64-bit counts still fit an int: 250 of 2000 gives 125. A
    // total of 0 gives 0 instead of a division by zero.
    m_progress->setValue(int(total > 0 ? done * 1000 / total : 0));
    // The work holds this thread, so the dialog can repaint and notice a click on Cancel only
    // here; false then tells the caller of the cancellation.
    QCoreApplication::processEvents();
    return !m_progress->wasCanceled();
}

void QtReportPreviewHost::endReportWork()
{
    m_progress.reset();
    m_work.invalidate();
}

}
