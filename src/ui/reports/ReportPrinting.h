#pragma once
#include <QString>

class QPrinter;

namespace brn {

class ReportDocument;

// Prints the ended document on the printer the user chose, as a job named by the
// document's title. False, with a message naming the printer and the cause, when the
// pages did not reach the print system; true, with a message naming the printer and why
// it is stopped, when they wait in its stopped queue (else the message is empty).
bool PrintReportDocument(QPrinter &printer, const ReportDocument &document, QString *message);

}
