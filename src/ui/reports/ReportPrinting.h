#pragma once
#include "reports/PrinterPaper.h"
#include "reports/PrintJobStatus.h"

#include <QString>

class QPrinter;

namespace brn {

class ReportDocument;

// Prints the ended document on the printer the user chose, as a job named by the
// document's title, laid out again first by `layOutFor` (when set) for the paper chosen.
// False, with a message naming the printer and the cause, when the pages did not reach
// the print system or it gave them up already. True otherwise, at once, without waiting
// for the job: the message is empty when it is printed, else what the print system says
// of it (waiting, being printed, stopped or held); a job not over yet is `unfinished`.
bool PrintReportDocument(QPrinter &printer, ReportDocument &document, const LayOutForPaper &layOutFor,
                         QString *message, PrintJobState *unfinished = nullptr);

}
