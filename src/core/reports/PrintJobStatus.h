#pragma once
#include <QString>

namespace brn {

// The states of a print job, numbered as the print system (IPP) numbers them.
enum class PrintJobPhase {
    Unknown = 0,
    Pending = 3,
    Held = 4,
    Processing = 5,
    Stopped = 6,
    Cancelled = 7,
    Aborted = 8,
    Completed = 9,
};

// What the print system says of one job handed to it, and of the queue it waits in.
struct PrintJobState {
    QString printer;             // the printer as the user chose it
    int id = 0;                  // the job's number; 0: the print system does not list it
    PrintJobPhase phase = PrintJobPhase::Unknown;
    QString reason;              // what the printer or the print system said of the job
    bool queueStopped = false;   // the queue takes jobs but prints none until started again
    QString queueReason;         // why the queue was stopped, when anyone said
};

// The status line's text once the print system has printed a job.
inline const QString PrintingComplete = QStringLiteral("Printing complete");

// What the program says of the job: the status line's text, whether the job is over for
// the program (printed, given up, or kept by the queue until someone acts), and whether it
// failed: nothing of it was printed and nothing will be.
struct PrintJobNews {
    QString status;
    bool ended = false;
    bool failed = false;
};

// "Printing complete" only for a job the print system completed; a job that waits or is
// being printed is said to, with the printer's reason; a failed job names its printer.
PrintJobNews DescribePrintJob(const PrintJobState &job);

}
