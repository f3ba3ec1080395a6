#pragma once
#include <QString>

namespace brn {

// What the print system says of one job of this user.
struct CupsJobState {
    int id = 0;        // 0: no such job was found
    int state = 0;     // the IPP job state: 3 pending, 4 held, 5 processing, 6 stopped,
                       // 7 cancelled, 8 aborted, 9 completed
    QString message;   // what the printer or the scheduler said of it
};

// The newest job of this user on the queue of a printer named as QPrinter names it
// (0: none): what the next job is told apart from.
int CupsNewestJobId(const QString &printerName);

// The newest job of this user on the queue, newer than job `after`, with the title, as
// the print system has it once the job has left the states of waiting for the printer
// and being printed, or `waitMs` have passed.
CupsJobState CupsJobAfter(const QString &printerName, int after, const QString &title, int waitMs);

}
