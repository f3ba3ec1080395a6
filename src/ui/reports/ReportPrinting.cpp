#include "reports/ReportPrinting.h"
#include "reports/CupsJobCheck.h"
#include "reports/CupsQueueState.h"
#include "reports/ReportDocumentPainter.h"

#include <QPrinter>

namespace brn {

bool PrintReportDocument(QPrinter &printer, const ReportDocument &document, QString *message)
{
    if (message)
        message->clear();
    printer.setDocName(reportTitle(document));
    const QString name = printer.printerName();
    auto failed = [&](const QString &cause) {
        if (message)
            *message = QStringLiteral("Nothing was printed on the printer \"%1\". %2").arg(name, cause);
        return false;
    };
    // Printing to a file from the print dialog involves no print system.
    const bool toQueue = printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
    QString cause;
    if (toQueue && !CupsPrinterAvailable(name, &cause))
        return failed(cause);
    if (!paintReportDocument(printer, document, &cause, [&printer] { printer.abort(); }))
        return failed(cause);
    if (printer.printerState() == QPrinter::Error)
        return failed(QStringLiteral("The printer reported an error."));
    if (toQueue && !CupsTookLastJob(name, &cause))
        return failed(cause);
    // A stopped queue takes the job and keeps it: nothing is printed yet.
    if (const CupsQueueState queue = toQueue ? CupsQueueStateOf(name) : CupsQueueState(); queue.stopped && message) {
        const QString why = queue.message.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(queue.message);
        *message = QStringLiteral("Waiting in the queue of the printer \"%1\", which is stopped%2.").arg(name, why);
    }
    return true;
}

}
