#include "reports/PrinterProperties.h"

#include <QPrinterInfo>

namespace brn {

namespace {

QString stateText(QPrinter::PrinterState state)
{
    switch (state) {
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
            QStringLiteral("State: ") + stateText(printer.state())};
}

QString ReportPaperNote()
{
    // The pages are laid out for this paper and orientation: a choice here could not change them.
    return QStringLiteral("Paper: Letter (8.5 by 11 inches). Reports print in landscape, graph sheets in portrait.");
}

}
