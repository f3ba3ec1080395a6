#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace brn {

// What one chart shows, as data: the views draw it, tests read it.

struct BarSeries {
    QString label;                          // legend text; empty: no legend entry
    QColor colour;                          // invalid: the chart's own colour
    QList<std::optional<double>> values;    // one per point; empty optional: no bar

    bool operator==(const BarSeries &) const = default;
};

struct BarChartContent {
    QString header;
    QString xTitle;
    QString yTitle;
    bool stacked = false;
    int pointCount = 0;                     // positions on the x axis
    QStringList pointLabels;                // labels of the first points; the rest are blank
    QList<BarSeries> series;
    std::optional<double> yMin;             // empty: the chart's own scaling
    std::optional<double> yMax;
    int axisTitleFontSize = 10;
    int axisLabelFontSize = 0;              // 0: the chart's own size
    bool verticalPointLabels = false;       // labels read bottom to top
    bool legendVisible = true;
    QString note;                           // why a chart without points shows nothing

    bool operator==(const BarChartContent &) const = default;
};

struct PieSlice {
    std::optional<double> value;            // empty: the field held no number
    QColor colour;
    QString legend;                         // class text and value text

    bool operator==(const PieSlice &) const = default;
};

struct PieChartContent {
    QString header;
    QList<PieSlice> slices;
    QString footer;                         // lines separated by a carriage return alone

    bool operator==(const PieChartContent &) const = default;
};

}
