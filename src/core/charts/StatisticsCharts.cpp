/*
 * Builds three bar charts from one inventory-area row, one chart for each statistic. quantities
 * lists the bars with their labels and fields, statisticsChart reads one field of each bar, and
 * StatisticsCharts runs it for kinds 0 to 2. The kind indexes Kinds, Quantity::fields and the
 * returned array alike, so all three must keep the same order. StatisticsChartsWithoutStatistics
 * reads no row and sets a note where the bars would be.
 */
#include "charts/StatisticsCharts.h"
#include "charts/ChartNumbers.h"
#include "charts/SizeClassTexts.h"
#include "inventory/Recordset.h"

namespace brn {

namespace {

// One quantity and its three statistic fields: percent error, standard deviation, standard error.
struct Quantity {
    QString label;
    QString fields[3];
};

struct StatisticsChartKind {
    QString header;
    // Without a value the chart is given no upper limit; only percent error is held to 100.
    std::optional<double> yMax;
    int axisLabelFontSize;
};

const StatisticsChartKind Kinds[3] = {
    {QStringLiteral("Percent Error"), 100.0, 8},
    {QStringLiteral("Standard Deviation"), std::nullopt, 0},
    {QStringLiteral("Standard Error"), std::nullopt, 0},
};

// The bars in drawing order, the same for each statistic; percentErrorChart changes only the duff
// label, not the fields.
QList<Quantity> quantities(const ClassBreaks &breaks, int largeClassCount, bool percentErrorChart)
{
    QList<Quantity> list;
    // Fine and 3.1+ classes share one run of numbered fields: suffix 1 gives PerrTPABrk1,
    // StdTPABrk1 and SerrTPABrk1.
    auto family = [](const QString &suffix) {
        return Quantity{QString(), {QStringLiteral("PerrTPABrk") + suffix, QStringLiteral("StdTPABrk") + suffix,
                                    QStringLiteral("SerrTPABrk") + suffix}};
    };
    for (int c = 1; c <= 3; ++c) {
        Quantity q = family(QString::number(c));
        q.label = FineClassText(c);
        list << q;
    }
    const QStringList largeTexts = LargeClassTexts(breaks, largeClassCount);
    for (int c = 0; c < largeTexts.size(); ++c) {
        // The 3.1+ classes follow the three fine ones, so index 0 reads the Brk4 fields and index
        // 3 the Brk7 fields. A class whose text is empty still gets its place on the axis.
        Quantity q = family(QString::number(4 + c));
        q.label = largeTexts[c];
        list << q;
    }
    // The percent-error chart of a four-class inventory breaks the duff label over two lines.
    const QString duff = percentErrorChart && largeTexts.size() == 4 ? QStringLiteral("Duff \r\n Depth")
                                                                     : QStringLiteral("Duff  Depth");
    list << Quantity{QStringLiteral("Total"),
                     {QStringLiteral("Perrtottpaplot"), QStringLiteral("stdtottpaplot"), QStringLiteral("serrtottpaplot")}}
         << Quantity{duff, {QStringLiteral("PerrDuffDepth"), QStringLiteral("StdDuffDepth"), QStringLiteral("SerrDuffDepth")}}
         << Quantity{QStringLiteral("Fuel Bed Depth"),
                     {QStringLiteral("PerrFuelBedDepth"), QStringLiteral("StdFuelBedDepth"), QStringLiteral("SerrFuelBedDepth")}}
         << Quantity{QStringLiteral("Herb"),
                     {QStringLiteral("perrherbTPA"), QStringLiteral("stdherbTPA"), QStringLiteral("serrherbTPA")}}
         << Quantity{QStringLiteral("Shrub"),
                     {QStringLiteral("perrwoodyTPA"), QStringLiteral("stdwoodyTPA"), QStringLiteral("serrwoodyTPA")}};
    return list;
}

BarChartContent statisticsChart(const Recordset &area, const ClassBreaks &breaks, int largeClassCount,
                                bool logLengths, int kind)
{
    const StatisticsChartKind &k = Kinds[kind];
    BarChartContent chart;
    chart.header = k.header;
    chart.yMin = 0.0;
    chart.yMax = k.yMax;
    chart.axisLabelFontSize = k.axisLabelFontSize;
    chart.verticalPointLabels = true;
    chart.legendVisible = false;   // one unnamed series: the header says what it is

    BarSeries series;
    series.colour = QColor(70, 110, 170);
    for (const Quantity &q : quantities(breaks, largeClassCount, kind == 0)) {
        chart.pointLabels << q.label;
        // Label and value are appended together, so that position i in pointLabels names position
        // i in values. A field without a number still adds an entry, which keeps the later bars
        // under their own labels.
        series.values << ChartNumber(area.value(q.fields[kind]));
    }
    // Piece count has a percent-error field only here, so it stands outside quantities and comes
    // last.
    if (kind == 0 && logLengths) {
        chart.pointLabels << QStringLiteral("Piece Count");
        series.values << ChartNumber(area.value(QStringLiteral("Perrpctot")));
    }
    // Taken after the optional piece count, so it covers that bar too: four 3.1+ classes give 3 +
    // 4 + 5 = 12 points, or 13 with it.
    chart.pointCount = int(series.values.size());
    chart.series << series;
    return chart;
}

}

const QString NeedTwoPlotsNote = QStringLiteral("Statistics need at least two plots.");

StatisticsChartSet StatisticsChartsWithoutStatistics()
{
    StatisticsChartSet charts;
    for (int kind = 0; kind < 3; ++kind) {
        // The array starts with default charts, and no series is added to them.
        BarChartContent &chart = charts[size_t(kind)];
        chart.header = Kinds[kind].header;
        chart.legendVisible = false;
        chart.note = NeedTwoPlotsNote;
    }
    return charts;
}

StatisticsChartSet StatisticsCharts(const Recordset &area, const ClassBreaks &breaks, int largeClassCount,
                                    bool logLengths)
{
    return {statisticsChart(area, breaks, largeClassCount, logLengths, 0),
            statisticsChart(area, breaks, largeClassCount, logLengths, 1),
            statisticsChart(area, breaks, largeClassCount, logLengths, 2)};
}

}
