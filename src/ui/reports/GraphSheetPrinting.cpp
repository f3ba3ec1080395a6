#include "reports/GraphSheetPrinting.h"
#include "charts/ChartPicture.h"
#include "mainwin/MainWindow.h"

#include <QFrame>

namespace brn {

namespace {

// Pixels of a chart picture: 5 by 2.7 inches at 200 dots per inch, laid out as on a
// screen of 144 dots per inch: labels print at two thirds of their size on a common
// screen, and the summary pie keeps room for its eleven lines of totals.
const QSize PictureSize(1000, 540);
constexpr qreal PictureScale = 200.0 / 144.0;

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

bool PrintGraphSheet(ReportFrame &frame, MainWindow &window, GraphSheet sheet, QString *message)
{
    QList<QImage> pictures;
    QString note;
    for (const QString &name : GraphSheetCharts(sheet)) {
        QWidget *chart = chartNamed(window, name);
        // A chart that shows nothing prints as the words that say why, once for the sheet.
        if (const QString why = ChartNote(chart); !why.isEmpty()) {
            note = why;
            continue;
        }
        pictures << (chart ? ChartPicture(chart, PictureSize, PictureScale).toImage() : QImage());
    }
    return PrintGraphSheetPictures(frame, GraphSheetTitle(sheet), pictures, message, note);
}

}
