#pragma once

namespace brn {

// The chart sets DrawResultCharts fills; any other value draws nothing.
enum ResultChartSet : int {
    ChartsFines = 1,       // chtFines
    ChartsLarge = 2,       // chtLarge, and chtPlotPC while log lengths are entered
    ChartsTotals = 3,      // chtTotal and chtPC (pies)
    ChartsStatistics = 4,  // chtStatA, chtStatB, chtStatC
    ChartsLive = 5,        // chtLive
};

// Plot positions per page of the paged bar charts.
constexpr int ChartPageSize = 10;

}
