#include "reports/ReportPrinting.h"
#include "reports/CupsJobCheck.h"
#include "reports/CupsJobState.h"
#include "reports/CupsQueueState.h"
#include "reports/ReportDocumentPainter.h"

#include <QPrinter>

#include <cups/ipp.h>

namespace brn {

namespace {

// How long a job handed to a printer that is not stopped is watched: a queue that cannot
// print it (a device it cannot open) gives it up at once.
constexpr int JobWatchMs = 3000;

QString inBrackets(const QString &text)
{
    return text.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(text);
}

}

bool PrintReportDocument(QPrinter &printer, ReportDocument &document, const LayOutForPaper &layOutFor, QString *message)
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
    const int lastJob = toQueue ? CupsNewestJobId(name) : 0;
    if (!paintReportDocument(printer, document, &cause, [&printer] { printer.abort(); }))
        return failed(cause);
    if (printer.printerState() == QPrinter::Error)
        return failed(QStringLiteral("The printer reported an error."));
    if (!toQueue)
        return true;
    if (!CupsTookLastJob(name, &cause))
        return failed(cause);
    // A stopped queue takes the job and keeps it: nothing is printed yet.
    auto waiting = [&](const CupsQueueState &queue) {
        if (message)
            *message = QStringLiteral("Waiting in the queue of the printer \"%1\", which is stopped%2.")
                               .arg(name, inBrackets(queue.message));
        return true;
    };
    if (const CupsQueueState queue = CupsQueueStateOf(name); queue.stopped)
        return waiting(queue);
    // The queue took the job: what it did with it is the job's own state.
    const CupsJobState job = CupsJobAfter(name, lastJob, printer.docName(), JobWatchMs);
    switch (job.state) {
    case IPP_JSTATE_STOPPED:
        if (message)
            *message = QStringLiteral("Stopped in the queue of the printer \"%1\", which could not print it%2.")
                               .arg(name, inBrackets(job.message));
        return true;
    case IPP_JSTATE_HELD:
        if (message)
            *message = QStringLiteral("Held in the queue of the printer \"%1\"%2.").arg(name, inBrackets(job.message));
        return true;
    case IPP_JSTATE_ABORTED:
        return failed(QStringLiteral("The print system gave the job up%1.").arg(inBrackets(job.message)));
    case IPP_JSTATE_CANCELED:
        return failed(QStringLiteral("The job was cancelled%1.").arg(inBrackets(job.message)));
    default:
        break;
    }
    // A printer that fails the job may stop its queue, the job waiting in it.
    if (const CupsQueueState queue = CupsQueueStateOf(name); queue.stopped)
        return waiting(queue);
    return true;
}

}
