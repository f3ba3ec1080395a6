/*
 * Finds the current user's print jobs by queue and reads from the print system how one of them
 * stands. Both lookups share one search over the queue's job list. The state read takes the job
 * number and printer name from a PrintJobState, asks over IPP and writes the answer back into it.
 * For a job still pending it also asks for the state of the queue, which may be what holds the job
 * up.
 */
#include "reports/CupsJobState.h"
#include "reports/CupsQueueState.h"

#include <cups/cups.h>

namespace brn {

namespace {

QByteArray queueOf(const QString &printerName)
{
    return printerName.section(QLatin1Char('/'), 0, 0).toUtf8();
}

// The newest of this user's jobs on the queue newer than `after` whose title is `title`
// (any title when empty).
int newestJob(const QString &printerName, int after, const QString &title)
{
    cups_job_t *jobs = nullptr;
    // The list holds this user's jobs only, finished ones included, so a job that printed at once
    // is still found. On failure the count is below zero, the loop does not run and the result is
    // 0. With `after` 41 and matching jobs 40, 42 and 45, job 40 is passed over and 45 is
    // returned.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queueOf(printerName).constData(), 1, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id > after && jobs[i].id > newest
            && (title.isEmpty() || QString::fromUtf8(jobs[i].title) == title))
            newest = jobs[i].id;
    cupsFreeJobs(count, jobs);
    return newest;
}

}

int CupsNewestJobId(const QString &printerName)
{
    return newestJob(printerName, 0, QString());
}

int CupsJobAfter(const QString &printerName, int after, const QString &title)
{
    return newestJob(printerName, after, title);
}

bool CupsReadJobState(PrintJobState &job, http_t *http)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", job.id);
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char *const wanted[] = {"job-state", "job-printer-state-message", "job-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    // This call frees the request whatever the outcome, so only the response is deleted below.
    ipp_t *response = cupsDoRequest(http, request, "/");
    if (!response)
        return false;
    const ipp_status_t status = ippGetStatusCode(response);
    // "Not found" counts as an answer: the job is gone, so its phase stays Unknown and its reason
    // empty.
    const bool answered = status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_FOUND;
    if (answered) {
        job.phase = PrintJobPhase::Unknown;
        job.reason.clear();
        if (ipp_attribute_t *a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
            job.phase = PrintJobPhase(ippGetInteger(a, 0));
        // The printer's own words first: why it cannot print, or how far it got.
        for (const char *said : {"job-printer-state-message", "job-state-message"}) {
            if (ipp_attribute_t *a = ippFindAttribute(response, said, IPP_TAG_TEXT); a && job.reason.isEmpty())
                job.reason = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
        }
    }
    ippDelete(response);
    if (!answered)
        return false;
    // Cleared first, so a job that no longer waits does not carry an earlier queue message along.
    job.queueStopped = false;
    job.queueReason.clear();
    if (job.phase == PrintJobPhase::Pending) {
        const CupsQueueState queue = CupsQueueStateOf(job.printer, http);
        job.queueStopped = queue.stopped;
        job.queueReason = queue.message;
    }
    return true;
}

}
