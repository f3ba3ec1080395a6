#include "reports/ReportPrinting.h"
#include "reports/CupsJobCheck.h"
#include "reports/CupsJobState.h"
#include "reports/ReportDocumentPainter.h"
#include "reports/WholePdfFile.h"

#include <QPrinter>

namespace brn {

bool PrintReportDocument(QPrinter &printer, ReportDocument &document, const LayOutForPaper &layOutFor, QString *message,
                         PrintJobState *unfinished)
{
    if (message)
        message->clear();
    const QString name = printer.printerName();
    auto failed = [&](const QString &cause) {
        if (message)
            *message = QStringLiteral("Nothing was printed on the printer \"%1\". %2").arg(name, cause);
        return false;
    };
    QString cause;
    if (layOutFor && !layOutFor(devicePaper(printer), &cause))
        return failed(cause);
    printer.setDocName(reportTitle(document));
    // Printing to a file from the print dialog involves no print system.
    const bool toQueue = printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
    if (toQueue && !CupsPrinterAvailable(name, &cause))
        return failed(cause);
    const auto paint = [&](QString *why) {
        if (!paintReportDocument(printer, document, why, [&printer] { printer.abort(); }))
            return false;
        if (printer.printerState() == QPrinter::Error) {
            *why = QStringLiteral("The printer reported an error.");
            return false;
        }
        return true;
    };
    if (const QString file = printer.outputFileName(); !toQueue && !file.isEmpty()) {
        // The printer writes the file without a word when the disk is full: it goes to a
        // scratch file first, and replaces the chosen one only once whole.
        const bool written = WriteWholePdfFile(file, [&](const QString &scratch, QString *why) {
            printer.setOutputFileName(scratch);
            return paint(why);
        }, &cause);
        printer.setOutputFileName(file);
        if (!written && message)
            *message = QStringLiteral("Nothing was printed to the file \"%1\". %2").arg(file, cause);
        return written;
    }
    const int lastJob = toQueue ? CupsNewestJobId(name) : 0;
    if (!paint(&cause))
        return failed(cause);
    if (!toQueue)
        return true;
    if (!CupsTookLastJob(name, &cause))
        return failed(cause);
    // The queue took the job: what became of it so far is the job's own state. It is
    // not waited for: a job not over yet is left to whoever follows it.
    PrintJobState job;
    job.printer = name;
    job.id = CupsJobAfter(name, lastJob, printer.docName());
    if (job.id != 0 && !CupsReadJobState(job))
        job.phase = PrintJobPhase::Pending;   // taken, and not yet to be asked about
    const PrintJobNews news = DescribePrintJob(job);
    if (news.failed) {
        if (message)
            *message = news.status;
        return false;
    }
    if (message && job.phase != PrintJobPhase::Completed)
        *message = news.status;
    if (unfinished && !news.ended)
        *unfinished = job;
    return true;
}

}
