#pragma once
#include "charts/ChartContent.h"
#include "charts/SizeClassTexts.h"

#include <QColor>
#include <QList>
#include <QString>

namespace brn {

class Recordset;
class UnacceptedPhotoValues;

// Series colours of the paged bar charts, in series order.
inline const QList<QColor> PagedSeriesColours = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255),
                                                 QColor(255, 255, 0)};

// What sets one paged bar chart apart from the others.
struct PagedBarParameters {
    QString header;
    QString yTitle;
    QStringList fields;        // plot field of each series
    QStringList labels;        // legend texts; series beyond the last have none
    bool stacked = false;
};

// One page of a paged bar chart: the plots at positions firstPlot..lastPlot (1-based, in
// the order of `plots`) at points 1..k, labelled with their plot numbers, on ten positions.
// A field that holds no number (or is missing) leaves that bar out. Each value is the plot's
// accepted one: a photo choice not accepted yet (`unaccepted`, when given) draws no bar.
BarChartContent PagedBarChart(const PagedBarParameters &parameters, const Recordset &plots, int firstPlot,
                              int lastPlot, const UnacceptedPhotoValues *unaccepted = nullptr);

// chtFines: the three fine classes.
BarChartContent FinesChart(const Recordset &plots, int firstPlot, int lastPlot, bool stacked,
                           const UnacceptedPhotoValues *unaccepted = nullptr);
// chtLive: herb and shrub.
BarChartContent LiveChart(const Recordset &plots, int firstPlot, int lastPlot, bool stacked,
                          const UnacceptedPhotoValues *unaccepted = nullptr);
// chtLarge: the four 3.1+ classes in tons per acre; legend from the breaks and the class count.
BarChartContent LargeChart(const Recordset &plots, int firstPlot, int lastPlot, bool stacked,
                           const ClassBreaks &breaks, int largeClassCount,
                           const UnacceptedPhotoValues *unaccepted = nullptr);
// chtPlotPC: the four 3.1+ classes in pieces per acre.
BarChartContent PieceCountChart(const Recordset &plots, int firstPlot, int lastPlot, bool stacked,
                                const ClassBreaks &breaks, int largeClassCount,
                                const UnacceptedPhotoValues *unaccepted = nullptr);

}
