/*
 * Draws one bar chart or one pie from content kept in m_bars or m_pie, of which at most one is
 * set. showBars, showPie and setStacked change that content and call redraw, which draws at once
 * in a visible view and otherwise leaves m_drawPending set for showEvent or chart() to act on.
 * Each drawing gets a fresh QChart from newChart and then sets the header, legend and footer
 * labels around it. picture replays the content in a temporary view and renders that into a
 * pixmap.
 */
#include "charts/ResultChartView.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontDatabase>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>

namespace brn {

namespace {

constexpr int HeaderFontSize = 13;
constexpr int PieTextFontSize = 9;
// The proportions of a chart on a graph sheet (5 by 2.7 inches).
const QSize DefaultPictureSize(1000, 540);

QFont pointFont(int pointSize, bool bold = false)
{
    // A size of 0 or less keeps the application font's own size, since Qt accepts only positive
    // point sizes.
    QFont font = QApplication::font();
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

QFont fixedFont(int pointSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(pointSize);
    return font;
}

// Category axes drop repeated texts, so equal labels (and the blank ones of empty
// positions) are told apart by a different number of zero-width spaces. Axis labels
// are rich text: a line break becomes <br>.
QStringList distinctCategories(const BarChartContent &content)
{
    QStringList categories;
    for (int p = 0; p < content.pointCount; ++p) {
        // Escaping must come before the line breaks are replaced, or the inserted <br> would be
        // escaped too and show as text. A missing label reads as an empty one.
        QString label = content.pointLabels.value(p).toHtmlEscaped();
        label.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
        categories << label + QString(p, QChar(0x200B));
    }
    return categories;
}

// The value range the bars need: from the lowest to the highest bar (stacked: summed).
std::pair<double, double> barRange(const BarChartContent &content)
{
    // Both ends start at 0, so the range takes in the zero line even when the values all lie on
    // one side of it. For one point with values 3, -1 and 2, stacked bars give -1 to 5 and
    // side-by-side bars give -1 to 3.
    double low = 0, high = 0;
    for (int p = 0; p < content.pointCount; ++p) {
        double above = 0, below = 0;
        for (const BarSeries &series : content.series) {
            const double v = series.values.value(p).value_or(0);
            if (content.stacked) {
                (v >= 0 ? above : below) += v;
            } else {
                above = std::max(above, v);
                below = std::min(below, v);
            }
        }
        high = std::max(high, above);
        low = std::min(low, below);
    }
    return {low, high};
}

// Blanks in rich text would collapse; these keep the columns the texts were padded into.
QString keepBlanks(const QString &text)
{
    QString html = text.toHtmlEscaped();
    html.replace(u' ', QChar(0x00A0));
    return html;
}

QString pieLegendHtml(const PieChartContent &content)
{
    QString html = QStringLiteral("<table cellspacing=\"3\" cellpadding=\"0\">");
    for (const PieSlice &slice : content.slices)
        html += QStringLiteral("<tr><td style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;</td><td>&nbsp;%2</td></tr>")
                    .arg(slice.colour.name(), keepBlanks(slice.legend));
    return html + QStringLiteral("</table>");
}

// The footer's lines as a table: each line's label, then its value lined up at the right.
QString footerHtml(const QString &footer)
{
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    for (const QString &line : footer.split(u'\r')) {
        // The last colon divides label from value, so "A: b: 12" gives the label "A: b:" and the
        // value "12". A line without a colon is all label.
        const int colon = line.lastIndexOf(u':');
        const QString label = colon < 0 ? line.trimmed() : line.left(colon + 1).trimmed();
        const QString value = colon < 0 ? QString() : line.mid(colon + 1).trimmed();
        html += QStringLiteral("<tr><td>%1&nbsp;&nbsp;</td><td align=\"right\">%2</td></tr>")
                    .arg(label.isEmpty() ? QStringLiteral("&nbsp;") : keepBlanks(label), keepBlanks(value));
    }
    return html + QStringLiteral("</table>");
}

}

ResultChartView::ResultChartView(QWidget *parent) : QWidget(parent)
{
    m_view = new QChartView;
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);

    m_header = new QLabel;
    m_header->setFont(pointFont(HeaderFontSize, true));
    m_header->setAlignment(Qt::AlignCenter);
    m_header->setContentsMargins(6, 8, 6, 0);
    m_header->setWordWrap(true);
    m_header->hide();

    m_legend = new QLabel;
    m_legend->setFont(fixedFont(PieTextFontSize));
    m_legend->setTextFormat(Qt::RichText);
    m_legend->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_legend->setContentsMargins(0, 0, 12, 0);
    m_legend->hide();

    m_footer = new QLabel;
    m_footer->setFont(fixedFont(PieTextFontSize));
    m_footer->setTextFormat(Qt::RichText);
    m_footer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_footer->setContentsMargins(24, 0, 12, 10);
    m_footer->hide();

    // The labels and the chart view were made without a parent; adding them to this grid makes
    // them children of this widget, which then deletes them.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_header, 0, 0, 1, 2);
    grid->addWidget(m_view, 1, 0);
    grid->addWidget(m_legend, 1, 1);
    grid->addWidget(m_footer, 2, 0, 1, 2);
    // Spare room goes to the chart cell alone, so the labels take no more than they need.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    setAutoFillBackground(true);

    // The order matters: newChart paints with m_background, and setBackground needs the m_chart
    // that newChart sets.
    m_background = buttonFace();
    newChart(QString());
    setBackground(m_background);
}

QColor ResultChartView::buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

void ResultChartView::setBackground(const QColor &colour)
{
    // Kept as a member because each later drawing makes a new chart, which has to be given the
    // same colour.
    m_background = colour;
    m_chart->setBackgroundBrush(colour);
    m_chart->setPlotAreaBackgroundBrush(colour);
    m_view->setBackgroundBrush(colour);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    setPalette(palette);
}

// Replaces and deletes the current chart together with its series and axes, so a pointer taken
// earlier from chart() is no longer valid after the next drawing.
QChart *ResultChartView::newChart(const QString &header)
{
    auto *chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setMargins(QMargins(6, 6, 6, 6));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setPlotAreaBackgroundVisible(true);
    chart->setBackgroundBrush(m_background);
    chart->setPlotAreaBackgroundBrush(m_background);
    chart->setTitle(header);
    chart->setTitleFont(pointFont(HeaderFontSize, true));
    chart->setTitleBrush(QApplication::palette().color(QPalette::WindowText));

    // Never null, even on the first call: QChartView starts out with an empty chart of its own,
    // which is freed here as well.
    QChart *previous = m_view->chart();
    m_view->setChart(chart);   // the view gives the previous chart back
    delete previous;
    m_chart = chart;
    return chart;
}

void ResultChartView::showBars(const BarChartContent &content)
{
    // The other content is cleared because drawNow tests m_bars first; a leftover bar chart would
    // hide a new pie.
    m_pie.reset();
    m_bars = content;
    redraw();
}

void ResultChartView::showPie(const PieChartContent &content)
{
    m_bars.reset();
    m_pie = content;
    redraw();
}

void ResultChartView::setStacked(bool stacked)
{
    // Nothing is redrawn for a pie, for an empty view or when the bars already stand as asked.
    if (!m_bars || m_bars->stacked == stacked)
        return;
    m_bars->stacked = stacked;
    redraw();
}

QChart *ResultChartView::chart()
{
    if (m_drawPending)
        drawNow();
    return m_chart;
}

void ResultChartView::showEvent(QShowEvent *event)
{
    // Draws before the base class handles the event, so content given while the view was hidden is
    // in place when it appears.
    if (m_drawPending) {
        drawNow();
        // Laid out before the first paint, not a frame later.
        layout()->activate();
    }
    QWidget::showEvent(event);
}

void ResultChartView::redraw()
{
    m_drawPending = true;
    // isVisible is also false while a parent, such as an unselected tab page, is hidden.
    if (isVisible())
        drawNow();
}

void ResultChartView::drawNow()
{
    // With neither content set, the chart from the last newChart call simply stays.
    m_drawPending = false;
    if (m_bars)
        drawBars();
    else if (m_pie)
        drawPie();
}

void ResultChartView::drawBars()
{
    const BarChartContent &content = *m_bars;
    QChart *chart = newChart(content.header);
    // Bar charts use the chart's own title and legend, so the labels a previous pie may have shown
    // are put away.
    m_header->hide();
    m_legend->hide();
    m_footer->hide();

    QAbstractBarSeries *series = content.stacked ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries)
                                                 : new QBarSeries;
    for (const BarSeries &s : content.series) {
        auto *set = new QBarSet(s.label);
        // A series without a valid colour keeps the one the chart's theme gives it.
        if (s.colour.isValid()) {
            set->setColor(s.colour);
            set->setBorderColor(s.colour.darker(160));
        }
        // Every set gets exactly pointCount values, with 0 for a missing one, so that later bars
        // stay above their own category.
        for (int p = 0; p < content.pointCount; ++p)
            set->append(s.values.value(p).value_or(0));
        series->append(set);
    }
    // The width is a share of one category: side-by-side groups get more of it than a single
    // column.
    series->setBarWidth(content.series.size() > 1 && !content.stacked ? 0.8 : 0.6);
    chart->addSeries(series);

    const QFont labelFont = pointFont(content.axisLabelFontSize);
    auto *x = new QBarCategoryAxis;
    x->append(distinctCategories(content));
    x->setTitleText(content.xTitle);
    x->setTitleFont(pointFont(content.axisTitleFontSize));
    x->setLabelsFont(labelFont);
    x->setGridLineVisible(false);
    if (content.verticalPointLabels)
        x->setLabelsAngle(-90);
    chart->addAxis(x, Qt::AlignBottom);
    // An axis can be attached to a series only after both have been added to the chart.
    series->attachAxis(x);

    auto *y = new QValueAxis;
    auto [low, high] = barRange(content);
    // A fixed limit in the content replaces the computed one, each end on its own.
    low = content.yMin.value_or(low);
    high = content.yMax.value_or(high);
    // Values that are all 0 would give an empty range; this makes it 0 to 1.
    if (high <= low)
        high = low + 1;
    y->setRange(low, high);
    // Rounding to even tick values may widen the range, so it is left out when the content fixes
    // the top.
    if (!content.yMax)
        y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.4g"));
    y->setTitleText(content.yTitle);
    y->setTitleFont(pointFont(content.axisTitleFontSize));
    y->setLabelsFont(labelFont);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);

    QLegend *legend = chart->legend();
    legend->setVisible(content.legendVisible);
    legend->setAlignment(Qt::AlignRight);
    // A series without a label has no legend entry.
    const auto markers = legend->markers(series);
    for (QLegendMarker *marker : markers)
        marker->setVisible(!marker->label().isEmpty());

    // A chart with nothing to show says why under its empty axes.
    if (content.pointCount == 0 && !content.note.isEmpty()) {
        // The footer label is shared with the pies, so drawPie sets its own alignment again.
        m_footer->setAlignment(Qt::AlignCenter);
        m_footer->setText(content.note.toHtmlEscaped());
        m_footer->show();
    }
}

void ResultChartView::drawPie()
{
    const PieChartContent &content = *m_pie;
    // The header spans the pie and its legend.
    QChart *chart = newChart(QString());
    m_header->setText(content.header);
    m_header->show();

    auto *series = new QPieSeries;
    series->setPieSize(0.85);
    for (const PieSlice &s : content.slices) {
        // A missing or negative value takes no room in the pie, but its line still appears in the
        // legend, which is built from the same slices.
        QPieSlice *slice = series->append(s.legend, std::max(0.0, s.value.value_or(0)));
        slice->setColor(s.colour);
        slice->setBorderColor(s.colour.darker(160));
        slice->setLabelVisible(false);
    }
    chart->addSeries(series);
    // The built-in legend gives way to m_legend, whose fixed-width font keeps the padded columns
    // lined up.
    chart->legend()->hide();

    m_legend->setText(pieLegendHtml(content));
    m_legend->show();
    m_footer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_footer->setText(footerHtml(content.footer));
    // A footer of blanks alone would still take up height, so it is hidden.
    m_footer->setVisible(!content.footer.trimmed().isEmpty());
}

QPixmap ResultChartView::picture(const QSize &size, qreal scale) const
{
    QSize target = size;
    if (target.isEmpty())
        target = isVisible() ? this->size() : DefaultPictureSize;

    // A copy of the drawing, on white and off screen, so the chart on the tab never
    // changes and a chart on a tab never shown still comes out at a proper size.
    ResultChartView copy;
    // Lets show() run the usual show event and layout without a window appearing on the screen.
    copy.setAttribute(Qt::WA_DontShowOnScreen);
    copy.setBackground(Qt::white);
    // The copy is still hidden here, so this only stores the content; the drawing happens in its
    // showEvent.
    if (m_bars)
        copy.showBars(*m_bars);
    else if (m_pie)
        copy.showPie(*m_pie);
    // A scale below 1 counts as 1. A 1000 by 540 picture at scale 2 is laid out at 500 by 270 and
    // painted twice as large.
    scale = std::max(scale, qreal(1));
    copy.resize((QSizeF(target) / scale).toSize());
    copy.show();
    // Both layouts are settled by hand because render follows at once, with no event loop in
    // between to do it.
    copy.layout()->activate();
    copy.m_chart->layout()->activate();
    QPixmap pixmap(target);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A chart whose legend and notes need more room than asked keeps its shape, smaller.
    const qreal fit = std::min(qreal(target.width()) / copy.width(), qreal(target.height()) / copy.height());
    // If the copy needs 500 by 300 for that same picture, fit is the smaller of 2 and 1.8; the
    // drawing is then 900 wide and moves 50 to the right to stay centred, with white on both
    // sides.
    painter.translate((target.width() - copy.width() * fit) / 2, 0);
    painter.scale(fit, fit);
    copy.render(&painter);
    return pixmap;
}

}
