#pragma once
#include "charts/ChartContent.h"
#include "charts/SizeClassTexts.h"

#include <array>
#include <optional>

namespace brn {

class Recordset;

// The three statistics charts, in the order chtStatA (percent error), chtStatB (standard
// deviation), chtStatC (standard error): one bar per fine class, per 3.1+ class in use,
// then total, duff depth, fuel-bed depth, herb and shrub; the percent-error chart adds the
// piece count while log lengths are entered. `area` stands on the inventory-area row;
// `breaks` are the 3.1+ classes' (ResultClassBreaks).
// A statistic without a number draws no bar; a field missing from the row throws brn::Error.
using StatisticsChartSet = std::array<BarChartContent, 3>;
StatisticsChartSet StatisticsCharts(const Recordset &area, const ClassBreaks &breaks, int largeClassCount,
                                    bool logLengths);

// The three charts of an inventory of fewer than two plots, whose statistics are not
// defined: each its header and no bar, with the note NeedTwoPlotsNote.
StatisticsChartSet StatisticsChartsWithoutStatistics();
extern const QString NeedTwoPlotsNote;

}
