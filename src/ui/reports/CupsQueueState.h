#pragma once
#include <QString>

typedef struct _http_s http_t;

namespace brn {

// What the print system says of a queue now. A stopped queue keeps the jobs it takes
// until it is started again; one that accepts no jobs turns them away.
struct CupsQueueState {
    bool known = false;   // the print system answered for the queue
    bool stopped = false;
    bool acceptingJobs = true;
    QString message;      // the queue's state message: why it was stopped, if anyone said
};

// The state of the queue of a printer named as QPrinter names it ("queue/instance"), asked
// through `http`, or this thread's default connection.
CupsQueueState CupsQueueStateOf(const QString &printerName, http_t *http = nullptr);

}
