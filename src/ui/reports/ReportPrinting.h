#pragma once
#include "reports/PrinterPaper.h"

#include <QString>

class QPrinter;

namespace brn {

class ReportDocument;

// Prints the ended document on the printer the user chose, as a job named by the
// document's title, laid out again first by `layOutFor` (when set) for the paper chosen.
// False, with a message naming the printer and the cause, when the pages did not reach
// the print system or it gave them up; true, with a message naming the printer and why,
// when they wait in its queue, stopped or held (else the message is empty).
bool PrintReportDocument(QPrinter &printer, ReportDocument &document, const LayOutForPaper &layOutFor,
                         QString *message);

}
