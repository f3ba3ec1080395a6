#include "reports/CupsJobCheck.h"

#include <cups/cups.h>

namespace brn {

namespace {

const QString NoSuchPrinter = QStringLiteral("The printer does not exist any more.");
const QString NoPrintSystem = QStringLiteral("The print system is not running.");

// CUPS reports a scheduler it cannot reach as a printer it does not know.
bool schedulerAnswers()
{
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

}

bool CupsPrinterAvailable(const QString &printerName, QString *cause)
{
    // QPrinter names an instance of a queue as "queue/instance".
    const QByteArray queue = printerName.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QByteArray instance = printerName.section(QLatin1Char('/'), 1).toLocal8Bit();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest) {
        if (cause) {
            const ipp_status_t status = cupsLastError();
            const QString reason = QString::fromLocal8Bit(cupsLastErrorString());
            if (!schedulerAnswers())
                *cause = NoPrintSystem;
            else if (status == IPP_STATUS_ERROR_NOT_FOUND || status <= IPP_STATUS_OK_EVENTS_COMPLETE)
                *cause = NoSuchPrinter;
            else
                *cause = reason;
        }
        return false;
    }
    cupsFreeDests(1, dest);
    return true;
}

bool CupsTookLastJob(const QString &printerName, QString *cause)
{
    const ipp_status_t status = cupsLastError();
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return true;
    const QString reason = QString::fromLocal8Bit(cupsLastErrorString());
    // A printer gone between the dialog and the job leaves only a system error behind.
    if (cause && CupsPrinterAvailable(printerName, cause))
        *cause = reason;
    return false;
}

}
