#pragma once

namespace brn {

struct AppState;
class CommandWindow;
class ReportFrame;

// The planar-intercept loading report: parameters, the plot loading table with the area
// statistics and totals, then the species and piece-count tables. Lays the document out
// without ending it, so it can be looked at before the preview.
void WritePILoadingReport(AppState &state, ReportFrame &frame);
// Writes the report, ends it and shows the preview; returns when the preview closes.
void PrintPILoadingReport(AppState &state, ReportFrame &frame);

// The Reports menu's "Planar Intercept Output": validates and calculates first when a
// calculation is pending; false when that stopped it and no report was made.
bool LoadingReportCommand(AppState &state, CommandWindow &window, ReportFrame &frame);

}
