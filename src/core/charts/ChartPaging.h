#pragma once
#include <QString>
#include <optional>

namespace brn {

// The plot positions a paged chart shows (1-based, in plot order), as the paging buttons
// keep them: the previous buttons' tag holds the first, the next buttons' tag the last.
struct ChartPage {
    int first = 1;
    int last = 10;
    bool operator==(const ChartPage &) const = default;
};

// The page the paging buttons' tags name.
ChartPage ChartPageFromTags(const QString &previousTag, const QString &nextTag);
QString FirstPlotTag(const ChartPage &page);
QString LastPlotTag(const ChartPage &page);

// The page before the shown one; none while the first page is shown.
std::optional<ChartPage> PreviousChartPage(const ChartPage &shown);
// The page after the shown one; none once the shown page reaches the last plot.
std::optional<ChartPage> NextChartPage(const ChartPage &shown, int plotCount);

}
