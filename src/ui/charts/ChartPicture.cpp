/*
 * Finds the ResultChartView behind a chart host and takes its picture or its note.
 */
#include "charts/ChartPicture.h"
#include "charts/ResultChartView.h"

#include <QWidget>

namespace brn {

QPixmap ChartPicture(QWidget *chart, const QSize &size, qreal scale)
{
    if (!chart)
        return {};
    auto *view = qobject_cast<ResultChartView *>(chart);
    // The host may be the view itself or merely contain it, so the children are searched second.
    if (!view)
        view = chart->findChild<ResultChartView *>();
    if (view)
        return view->picture(size, scale);
    return size.isEmpty() ? chart->grab() : chart->grab().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString ChartNote(QWidget *chart)
{
    if (!chart)
        return {};
    auto *view = qobject_cast<ResultChartView *>(chart);
    if (!view)
        view = chart->findChild<ResultChartView *>();
    // Pies and bar charts with points have no note to give.
    if (!view || !view->bars() || view->bars()->pointCount > 0)
        return {};
    return view->bars()->note;
}

}
