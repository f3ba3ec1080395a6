#pragma once
#include "charts/ChartContent.h"

#include <optional>

namespace brn {

struct AppState;

// What the window's boxes say when the charts are drawn.
struct ChartSwitches {
    bool stackFines = false;
    bool stackLarge = false;
    bool stackPC = false;
    bool stackLive = false;
    bool logLengths = false;   // chk3PlusLens ticked (value 1); 0 and 2 are not
};

// The content of one drawing: the charts the set fills, each empty when it is left as it was.
struct ResultChartsContent {
    std::optional<BarChartContent> chtFines, chtLarge, chtPlotPC, chtLive;
    std::optional<PieChartContent> chtTotal, chtPC;
    std::optional<bool> chtPCVisible;   // set by the totals: shown only with log lengths
    std::optional<BarChartContent> chtStatA, chtStatB, chtStatC;
};

// The charts of one chart set (ResultChartSet) for the plot positions firstPlot..lastPlot,
// from the open plot and inventory-area recordsets and gLargeClassCount. Any other set
// value gives nothing. The pies and statistics throw brn::Error when a field is missing
// from the area row; the recordsets are read through clones and keep their positions.
ResultChartsContent ResultChartSetContent(const AppState &state, const ChartSwitches &switches, int chartSet,
                                          int firstPlot, int lastPlot);

}
