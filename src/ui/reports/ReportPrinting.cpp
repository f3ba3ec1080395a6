#include "reports/ReportPrinting.h"
#include "reports/CupsJobCheck.h"
#include "reports/ReportDocumentPainter.h"

#include <QPrinter>

namespace brn {

bool PrintReportDocument(QPrinter &printer, const ReportDocument &document, QString *error)
{
    printer.setDocName(reportTitle(document));
    const QString name = printer.printerName();
    auto failed = [&](const QString &cause) {
        if (error)
            *error = QStringLiteral("Nothing was printed on the printer \"%1\". %2").arg(name, cause);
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
    return true;
}

}
