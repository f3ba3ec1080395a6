/*
 * Builds one page of a bar chart from the plot recordset, with one series per field and one point
 * per plot. FinesChart, LiveChart, LargeChart and PieceCountChart only choose titles, fields and
 * labels; PagedBarChart does the reading for them. It lays out the empty series first and then
 * walks a clone of the recordset over the requested positions. When photo values are passed along,
 * each bar value is asked of them instead of being read straight from the plot.
 */
#include "charts/PagedBarCharts.h"
#include "charts/ChartNumbers.h"
#include "charts/ResultChartSet.h"
#include "inventory/Recordset.h"
#include "photos/UnacceptedPhotoValues.h"

#include <algorithm>

namespace brn {

namespace {

// A field of the current plot as a bar value; a missing field draws no bar either.
std::optional<double> barValue(const Recordset &plot, int fieldIndex, const UnacceptedPhotoValues *unaccepted)
{
    // A negative index marks a field the recordset lacks.
    if (fieldIndex < 0)
        return std::nullopt;
    return ChartNumber(unaccepted ? unaccepted->acceptedValue(plot, fieldIndex) : plot.value(fieldIndex));
}

const QString PlotTitle = QStringLiteral("Plot");
const QString TonsPerAcre = QStringLiteral("Tons Per Acre");

}

BarChartContent PagedBarChart(const PagedBarParameters &parameters, const Recordset &plots, int firstPlot,
                              int lastPlot, const UnacceptedPhotoValues *unaccepted)
{
    BarChartContent chart;
    chart.header = parameters.header;
    chart.xTitle = PlotTitle;
    chart.yTitle = parameters.yTitle;
    chart.stacked = parameters.stacked;
    chart.pointCount = ChartPageSize;
    for (int s = 0; s < parameters.fields.size(); ++s) {
        BarSeries series;
        // Labels pair with fields by position. Where there are fewer labels than fields, value()
        // gives an empty text, and that series gets no legend entry.
        series.label = parameters.labels.value(s);
        series.colour = PagedSeriesColours.value(s);
        // Every slot starts without a bar, so a page with fewer plots than ChartPageSize keeps its
        // full width with blank places at the end.
        series.values = QList<std::optional<double>>(ChartPageSize);
        chart.series << series;
    }

    // With no open recordset the chart still has its titles and series, just no bars or point
    // labels.
    if (!plots.isOpen())
        return chart;
    // A walk of our own, so the plot grid's current plot stays where it is.
    Recordset walk = plots.clone();
    // Looked up once, in field order, so that entry s belongs to series s and the walk reads by
    // index instead of searching names for every plot.
    QList<int> fieldIndexes;
    for (const QString &field : parameters.fields)
        fieldIndexes << walk.fieldIndex(field);
    const int plotNumberIndex = walk.fieldIndex(QStringLiteral("PlotNumber"));

    // Straight to the page's first plot: only the page's own rows are read.
    int position = std::max(firstPlot, 1);
    int point = 0;
    // Plot positions count from 1 and recordset positions from 0, so a page starting at plot 11
    // begins at setPosition(10). The point limit keeps the writes inside the values lists even if
    // the requested range is longer than a page.
    for (walk.setPosition(position - 1); !walk.eof() && position <= lastPlot && point < ChartPageSize;
         walk.moveNext(), ++position) {
        // A label is added even when the number is missing, because labels belong to points by
        // order and a skipped one would shift the rest.
        chart.pointLabels << (plotNumberIndex < 0 ? QString() : PlotNumberLabel(walk.value(plotNumberIndex)));
        for (int s = 0; s < chart.series.size(); ++s)
            chart.series[s].values[point] = barValue(walk, fieldIndexes[s], unaccepted);
        ++point;
    }
    return chart;
}

BarChartContent FinesChart(const Recordset &plots, int firstPlot, int lastPlot, bool stacked,
                           const UnacceptedPhotoValues *unaccepted)
{
    PagedBarParameters p;
    p.header = QStringLiteral("Plot Tons Per Acre for 0") + InchMark + QStringLiteral("To 3") + InchMark;
    p.yTitle = TonsPerAcre;
    p.fields = {QStringLiteral("TPABrk1"), QStringLiteral("TPABrk2"), QStringLiteral("TPABrk3")};
    // Classes 1 to 3 in the order of the three fields above, since label and field meet only by
    // position.
    for (int sizeClass = 1; sizeClass <= 3; ++sizeClass)
        p.labels << FineClassText(sizeClass) + u' ';
    p.stacked = stacked;
    return PagedBarChart(p, plots, firstPlot, lastPlot, unaccepted);
}

BarChartContent LiveChart(const Recordset &plots, int firstPlot, int lastPlot, bool stacked,
                          const UnacceptedPhotoValues *unaccepted)
{
    PagedBarParameters p;
    p.header = QStringLiteral("Plot Tons Per Acre for Live ");
    p.yTitle = TonsPerAcre;
    p.fields = {QStringLiteral("HerbTonsPerAcre"), QStringLiteral("woodyTonsPerAcre")};
    p.labels = {QStringLiteral("Herb"), QStringLiteral("Shrub")};
    p.stacked = stacked;
    return PagedBarChart(p, plots, firstPlot, lastPlot, unaccepted);
}

BarChartContent LargeChart(const Recordset &plots, int firstPlot, int lastPlot, bool stacked,
                           const ClassBreaks &breaks, int largeClassCount,
                           const UnacceptedPhotoValues *unaccepted)
{
    PagedBarParameters p;
    p.header = QStringLiteral("Plot Tons Per Acre for 3.1") + InchMark + QStringLiteral("+");
    p.yTitle = TonsPerAcre;
    p.fields = {QStringLiteral("TPABrk4"), QStringLiteral("TPABrk5"), QStringLiteral("TPABrk6"),
                QStringLiteral("TPABrk7")};
    // Four fields are always charted; largeClassCount affects the labels alone. The order of the
    // texts has to follow TPABrk4 to TPABrk7.
    p.labels = LargeClassTexts(breaks, largeClassCount);
    p.stacked = stacked;
    return PagedBarChart(p, plots, firstPlot, lastPlot, unaccepted);
}

BarChartContent PieceCountChart(const Recordset &plots, int firstPlot, int lastPlot, bool stacked,
                                const ClassBreaks &breaks, int largeClassCount,
                                const UnacceptedPhotoValues *unaccepted)
{
    PagedBarParameters p;
    p.header = QStringLiteral("Pieces Per Acre for 3.1") + InchMark + QStringLiteral("+");
    p.yTitle = QStringLiteral("Pieces Per Acre");
    // Piece counts use the same class order as the loadings in LargeChart, so the same label texts
    // fit both charts.
    p.fields = {QStringLiteral("pcBrk4"), QStringLiteral("pcBrk5"), QStringLiteral("pcBrk6"),
                QStringLiteral("pcBrk7")};
    p.labels = LargeClassTexts(breaks, largeClassCount);
    p.stacked = stacked;
    return PagedBarChart(p, plots, firstPlot, lastPlot, unaccepted);
}

}
