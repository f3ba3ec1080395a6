#include "reports/PrinterProperties.h"
#include "reports/CupsQueueState.h"

#include <QPrinterInfo>

namespace brn {

namespace {

// The queue's own state where the print system gives it: Qt reads a stopped queue as an
// error and does not look at whether it takes jobs.
QString stateText(const QPrinterInfo &printer)
{
    const CupsQueueState queue = CupsQueueStateOf(printer.printerName());
    if (queue.known && queue.stopped) {
        const QString stopped = queue.message.isEmpty() ? QStringLiteral("Stopped")
                                                        : QStringLiteral("Stopped (%1)").arg(queue.message);
        return queue.acceptingJobs ? stopped : stopped + QStringLiteral(", not accepting jobs");
    }
    if (queue.known && !queue.acceptingJobs)
        return QStringLiteral("Not accepting jobs");
    switch (printer.state()) {
    case QPrinter::Idle: return QStringLiteral("Ready");
    case QPrinter::Active: return QStringLiteral("Printing");
    case QPrinter::Aborted: return QStringLiteral("Stopped");
    case QPrinter::Error: break;
    }
    return QStringLiteral("Error");
}

QString orNone(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("(none)") : text.trimmed();
}

}

QStringList PrinterProperties(const QPrinterInfo &printer)
{
    if (printer.isNull())
        return {};
    return {QStringLiteral("Description: ") + orNone(printer.description()),
            QStringLiteral("Make and model: ") + orNone(printer.makeAndModel()),
            QStringLiteral("Location: ") + orNone(printer.location()),
            QStringLiteral("State: ") + stateText(printer)};
}

QString ReportPaperNote()
{
    // The sheets are laid out for the paper chosen in the print dialog: none is chosen here.
    return QStringLiteral("Graph sheets print on Letter paper (8.5 by 11 inches) in portrait, unless another paper "
                          "or orientation is chosen in the print dialog. "
                          "Reports are not printed: they are saved from their preview as RTF or PDF.");
}

}
