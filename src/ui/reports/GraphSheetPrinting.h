#pragma once
#include "reports/GraphSheets.h"

#include <QString>

namespace brn {

class MainWindow;
class ReportFrame;

// Prints a graph sheet: the main window's result charts of the sheet, as drawn now and
// on white, under the report page header. False, with the reason, when it could not;
// true, with where it waits and why, when the printer keeps it for later.
bool PrintGraphSheet(ReportFrame &frame, MainWindow &window, GraphSheet sheet, QString *message = nullptr);

}
