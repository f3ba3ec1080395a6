/*
 * Converts between the button tags and a page's first and last plot positions, and steps that page
 * back or forth by ChartPageSize while there is a page to go to.
 */
#include "charts/ChartPaging.h"
#include "charts/ResultChartSet.h"
#include "support/VbConversions.h"

#include <cmath>

namespace brn {

namespace {

int tagNumber(const QString &tag)
{
    return int(std::lround(vb::Val(tag)));
}

}

ChartPage ChartPageFromTags(const QString &previousTag, const QString &nextTag)
{
    return {tagNumber(previousTag), tagNumber(nextTag)};
}

QString FirstPlotTag(const ChartPage &page)
{
    return QString::number(page.first);
}

QString LastPlotTag(const ChartPage &page)
{
    return QString::number(page.last);
}

std::optional<ChartPage> PreviousChartPage(const ChartPage &shown)
{
    // Never before the first page, whatever the tags held.
    if (shown.first <= 1)
        return std::nullopt;
    return ChartPage{shown.first - ChartPageSize, shown.last - ChartPageSize};
}

std::optional<ChartPage> NextChartPage(const ChartPage &shown, int plotCount)
{
    // The last position may lie past the final plot: with 25 plots, page 21 to 30 has no next
    // page, while page 11 to 20 has one.
    if (shown.last >= plotCount)
        return std::nullopt;
    return ChartPage{shown.first + ChartPageSize, shown.last + ChartPageSize};
}

}
