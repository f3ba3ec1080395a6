/*
 * Asks the print system over IPP for one queue's state, its message and whether it takes jobs, and
 * fills a CupsQueueState from the answer. Each call sends one request and keeps nothing for the
 * next.
 */
#include "reports/CupsQueueState.h"

#include <cups/cups.h>

namespace brn {

CupsQueueState CupsQueueStateOf(const QString &printerName, http_t *http)
{
    // "Laser/draft" asks for the queue "Laser"; a name without a slash is used whole.
    const QByteArray queue = printerName.section(QLatin1Char('/'), 0, 0).toUtf8();
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.constData());
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const wanted[] = {"printer-state", "printer-state-message", "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    // The message is not among what cupsGetNamedDest asks for, so the queue is asked itself.
    ipp_t *response = cupsDoRequest(http, request, "/");
    // Without a usable answer these defaults go back: not stopped and accepting jobs, with only
    // `known` telling them from a real answer.
    CupsQueueState state;
    if (!response)
        return state;
    if (ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        state.known = true;
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
            state.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            state.acceptingJobs = ippGetBoolean(a, 0);
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            state.message = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    }
    // The message was copied into a QString above, so it outlives the response.
    ippDelete(response);
    return state;
}

}
