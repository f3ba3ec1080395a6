#include "reports/GraphSheetPrinting.h"
#include "charts/ChartPicture.h"
#include "mainwin/MainWindow.h"

#include <QFrame>

namespace brn {

namespace {

// Pixels of a chart picture: 5 by 2.7 inches at 200 dots per inch.
const QSize PictureSize(1000, 540);

QWidget *chartNamed(MainWindow &w, const QString &name)
{
    const std::pair<const char *, QWidget *> charts[] = {
        {"chtTotal", w.chtTotal}, {"chtFines", w.chtFines}, {"chtLarge", w.chtLarge},
        {"chtPC", w.chtPC},       {"chtPlotPC", w.chtPlotPC}, {"chtStatA", w.chtStatA},
        {"chtStatB", w.chtStatB}, {"chtStatC", w.chtStatC},
    };
    for (const auto &[chartName, widget] : charts)
        if (name == QLatin1String(chartName))
            return widget;
    return nullptr;
}

}

bool PrintGraphSheet(ReportFrame &frame, MainWindow &window, GraphSheet sheet, QString *error)
{
    QList<QImage> pictures;
    for (const QString &name : GraphSheetCharts(sheet)) {
        QWidget *chart = chartNamed(window, name);
        pictures << (chart ? ChartPicture(chart, PictureSize).toImage() : QImage());
    }
    return PrintGraphSheetPictures(frame, GraphSheetTitle(sheet), pictures, error);
}

}
