#pragma once

namespace brn {

struct AppState;
class CommandWindow;
class ReportFrame;

// The photo-series loading report: parameters, the plot loading table with the photos of
// each plot, the area statistics and totals, then the notes.
void WritePSLoadingReport(AppState &state, ReportFrame &frame);
void PrintPSLoadingReport(AppState &state, ReportFrame &frame);

// The Reports menu's "Photo Series Loading": validates and calculates first when a
// calculation is pending; false when that stopped it and no report was made.
bool PhotoSeriesReportCommand(AppState &state, CommandWindow &window, ReportFrame &frame);

// The notes at the end of the photo-series and input-data reports: a blank line,
// "Notes:", a blank line and one borderless 5.5-inch cell with the inventory's notes.
void WriteNotesSection(AppState &state, ReportFrame &frame);

}
