#pragma once
#include "reports/LoadingReportRows.h"

namespace brn {

struct AppState;
class CommandWindow;
class ReportFrame;

// The plot loading table of either loading report: caption rows, one row per plot, the
// area's Mean, S.D., S.E. and % Err, the needle and total lines, and the title row; laid
// out with its title and captions repeated on every page it runs on to.
void WriteLoadingPlotTable(AppState &state, ReportFrame &frame, reports::LoadingTable table);

}

namespace brn {

// A loading report's menu command: validates and calculates first when a calculation is
// pending, then prints the report; false when that stopped it and no report was made.
bool PrintCalculatedReport(AppState &state, CommandWindow &window, ReportFrame &frame,
                           void (*print)(AppState &, ReportFrame &));

}
