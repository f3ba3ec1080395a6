#pragma once

namespace brn {

struct AppState;
class MainWindow;
class ResultChartsPanel;

// Puts the result charts into the main window's results tab and wires its paging buttons
// and stack boxes. The panel is a child of the window (ResultChartsPanel::of finds it).
ResultChartsPanel *AttachResultCharts(AppState &state, MainWindow &window);

}
