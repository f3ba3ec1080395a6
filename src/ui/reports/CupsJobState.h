#pragma once
#include "reports/PrintJobStatus.h"

#include <QString>

typedef struct _http_s http_t;

namespace brn {

// The newest job of this user on the queue of a printer named as QPrinter names it
// (0: none): what the next job is told apart from.
int CupsNewestJobId(const QString &printerName);

// The newest job of this user on the queue, newer than job `after`, with the title (0: none).
int CupsJobAfter(const QString &printerName, int after, const QString &title);

// What the print system says now of job `job.id` on `job.printer`, and of the queue when
// the job waits in it; false, the job left as it was, when the print system could not be
// asked. A job it does not know any more gets the phase Unknown. Asked through `http`
// (a connection of the caller's own), or this thread's default connection.
bool CupsReadJobState(PrintJobState &job, http_t *http = nullptr);

}
