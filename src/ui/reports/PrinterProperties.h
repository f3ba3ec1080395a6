#pragma once
#include <QStringList>

class QPrinterInfo;

namespace brn {

// What the printer set-up shows of a printer: what it is, where, and its state.
QStringList PrinterProperties(const QPrinterInfo &printer);

// What prints, and on what paper, whichever printer is chosen.
QString ReportPaperNote();

}
