#pragma once
#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

namespace brn {

// A result chart as it is drawn now, on a white background, for a graph sheet: `chart`
// is one of the main window's chart hosts (chtTotal, chtFines, ...). An empty size takes
// the chart's size on screen. Charts never drawn give their empty picture; a widget
// without a chart gives its plain grab. `scale` picture pixels stand for one pixel on
// screen (see ResultChartView::picture).
QPixmap ChartPicture(QWidget *chart, const QSize &size = {}, qreal scale = 1);

// Why a result chart shows nothing (its note), or empty when it shows something.
QString ChartNote(QWidget *chart);

}
