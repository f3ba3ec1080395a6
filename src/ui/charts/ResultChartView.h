#pragma once
#include "charts/ChartContent.h"

#include <QPixmap>
#include <QWidget>
#include <optional>

class QChart;
class QChartView;
class QLabel;

namespace brn {

// One result chart on the results tab: a bar chart or a pie, with the pie's footer text
// below it. It keeps what it was last given until it is given something else. A view that
// is not on screen draws what it was given once it is shown: charts on tabs the user does
// not open cost the Calculate command nothing.
class ResultChartView : public QWidget {
    Q_OBJECT
public:
    explicit ResultChartView(QWidget *parent = nullptr);

    void showBars(const BarChartContent &content);
    void showPie(const PieChartContent &content);
    // Stacked or side-by-side bars at once, from what the chart already holds.
    void setStacked(bool stacked);

    // What the chart shows now (one of the two, or neither before the first drawing).
    const std::optional<BarChartContent> &bars() const { return m_bars; }
    const std::optional<PieChartContent> &pie() const { return m_pie; }
    // The chart as drawn (a drawing put off while the view was hidden is made now).
    QChart *chart();

    // The chart as drawn now, on a white background, for printing. An empty size takes
    // the chart's size on screen (or a sheet-shaped default while it is not shown). The
    // chart is laid out at `size / scale` screen pixels and drawn `scale` times finer, so
    // its text keeps the share of the picture it has on screen.
    QPixmap picture(const QSize &size = {}, qreal scale = 1) const;

    // The background on screen: the colour of the system's push buttons.
    static QColor buttonFace();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Draws what the view holds if it is on screen, else once it is shown.
    void redraw();
    void drawNow();
    // Every drawing starts on a chart of its own: nothing of the last one stays behind.
    QChart *newChart(const QString &header);
    void drawBars();
    void drawPie();
    void setBackground(const QColor &colour);

    QChartView *m_view = nullptr;
    QChart *m_chart = nullptr;
    QLabel *m_header = nullptr;    // the pies' header, over the pie and its legend
    QLabel *m_legend = nullptr;    // the pies' legend: texts padded into columns
    QLabel *m_footer = nullptr;
    QColor m_background;
    std::optional<BarChartContent> m_bars;
    std::optional<PieChartContent> m_pie;
    bool m_drawPending = false;
};

}
