#include "reports/CupsJobState.h"

#include <QDeadlineTimer>
#include <QThread>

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
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queueOf(printerName).constData(), 1, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id > after && jobs[i].id > newest
            && (title.isEmpty() || QString::fromUtf8(jobs[i].title) == title))
            newest = jobs[i].id;
    cupsFreeJobs(count, jobs);
    return newest;
}

CupsJobState jobState(int id)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", id);
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char *const wanted[] = {"job-state", "job-printer-state-message", "job-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    CupsJobState job;
    if (!response)
        return job;
    if (ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        job.id = id;
        if (ipp_attribute_t *a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
            job.state = ippGetInteger(a, 0);
        for (const char *said : {"job-printer-state-message", "job-state-message"}) {
            if (ipp_attribute_t *a = ippFindAttribute(response, said, IPP_TAG_TEXT); a && job.message.isEmpty())
                job.message = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
        }
    }
    ippDelete(response);
    return job;
}

}

int CupsNewestJobId(const QString &printerName)
{
    return newestJob(printerName, 0, QString());
}

CupsJobState CupsJobAfter(const QString &printerName, int after, const QString &title, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    CupsJobState job;
    for (;;) {
        if (job.id == 0) {
            if (const int id = newestJob(printerName, after, title))
                job.id = id;
        }
        if (job.id != 0) {
            // A passing failure to ask leaves the job as last known, asked again.
            if (const CupsJobState now = jobState(job.id); now.id != 0) {
                job = now;
                if (job.state != IPP_JSTATE_PENDING && job.state != IPP_JSTATE_PROCESSING)
                    return job;
            }
        }
        if (deadline.hasExpired())
            return job;
        QThread::msleep(100);
    }
}

}
