#include "charts/ChartPicture.h"
#include "charts/ResultChartView.h"

#include <QWidget>

namespace brn {

QPixmap ChartPicture(QWidget *chart, const QSize &size)
{
    if (!chart)
        return {};
    auto *view = qobject_cast<ResultChartView *>(chart);
    if (!view)
        view = chart->findChild<ResultChartView *>();
    if (view)
        return view->picture(size);
    return size.isEmpty() ? chart->grab() : chart->grab().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}
