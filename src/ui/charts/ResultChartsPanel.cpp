/*
 * Puts a chart view into each host widget it is given and keeps the paged charts and their buttons
 * in step. A click goes through pageGuarded to its handler, which reads the shown page from the
 * buttons' tags, works out the neighbouring page and lets showPage store the new tags and redraw.
 * Drawing first reads the content from the application state, then hands it to the views. The
 * panel keeps the page shown nowhere but in the tags, so they must be set before drawPage runs.
 */
#include "charts/ResultChartsPanel.h"
#include "charts/ChartPaging.h"
#include "charts/ResultChartSet.h"
#include "charts/ResultChartsContent.h"
#include "charts/ResultChartView.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"
#include "support/Error.h"
#include "support/UserDialogs.h"

#include <QCheckBox>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace brn {

namespace {

const char *const TagProperty = "tag";

// A missing button reads as an empty string, the same as a button that was never given a tag.
QString tagOf(const QPushButton *button)
{
    return button ? button->property(TagProperty).toString() : QString();
}

}

ResultChartsPanel::ResultChartsPanel(AppState &state, const ResultChartControls &controls, QObject *parent)
    : QObject(parent), m_state(state), m_controls(controls)
{
    setObjectName(QStringLiteral("ResultChartsPanel"));
    for (int c = 0; c < ResultChartCount; ++c) {
        QWidget *host = m_controls.hosts[c];
        if (!host)
            continue;
        // A chart without a host gets no view, and its entry in m_views stays null; code that uses
        // view() has to test for that.
        auto *view = new ResultChartView;
        QLayout *layout = host->layout();
        // A widget can hold just one layout, so one already on the host is used as it is. Adding
        // the view to it makes the host the view's parent, which then owns it.
        if (!layout) {
            layout = new QVBoxLayout(host);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(view);
        m_views[c] = view;
    }

    // The lambdas capture i by value, since each must still know its button's index after the loop
    // has ended.
    for (int i = 0; i < 4; ++i) {
        if (QPushButton *previous = m_controls.cmdPrevPlot[i])
            connect(previous, &QPushButton::clicked, this, [this, i] { pageGuarded(&ResultChartsPanel::cmdPrevPlot_Click, i); });
        if (QPushButton *next = m_controls.cmdNextPlot[i])
            connect(next, &QPushButton::clicked, this, [this, i] { pageGuarded(&ResultChartsPanel::cmdNextPlot_Click, i); });
    }
    const std::pair<QCheckBox *, ResultChart> stacks[] = {{m_controls.chkStackFines, ResultChart::chtFines},
                                                          {m_controls.chkStackLarge, ResultChart::chtLarge},
                                                          {m_controls.chkStackPC, ResultChart::chtPlotPC},
                                                          {m_controls.chkStackLive, ResultChart::chtLive}};
    for (const auto &[box, chart] : stacks) {
        // This needs the views made above. The connection carries only later changes of a box; its
        // state at the time of drawing is read by DrawResultCharts.
        ResultChartView *chartView = view(chart);
        if (box && chartView)
            connect(box, &QCheckBox::toggled, chartView, &ResultChartView::setStacked);
    }
}

ResultChartsPanel *ResultChartsPanel::of(const QObject *window)
{
    // Finds the panel by the object name set in the constructor, and among direct children only,
    // so the panel must be created with the window itself as its parent.
    return window ? window->findChild<ResultChartsPanel *>(QStringLiteral("ResultChartsPanel"),
                                                           Qt::FindDirectChildrenOnly)
                  : nullptr;
}

bool ResultChartsPanel::logLengths() const
{
    // Without a main window, or with any text other than exactly "1", lengths are not logarithmic.
    return m_state.mainWindow && m_state.mainWindow->controlText(AreaControl::ThreePlusLens) == QLatin1String("1");
}

void ResultChartsPanel::DrawResultCharts(int Mode, int FirstPlot, int LastPlot)
{
    // A stack box the window does not have counts as not ticked.
    auto ticked = [](const QCheckBox *box) { return box && box->isChecked(); };
    ChartSwitches switches;
    switches.stackFines = ticked(m_controls.chkStackFines);
    switches.stackLarge = ticked(m_controls.chkStackLarge);
    switches.stackPC = ticked(m_controls.chkStackPC);
    switches.stackLive = ticked(m_controls.chkStackLive);
    switches.logLengths = logLengths();
    // The whole set is read before any chart changes, so a failure leaves every chart whole.
    apply(ResultChartSetContent(m_state, switches, Mode, FirstPlot, LastPlot));
}

void ResultChartsPanel::apply(const ResultChartsContent &content)
{
    // Content that is absent leaves its chart as it stands, which is how drawing one set spares
    // the charts of the others. A chart without a view is passed over.
    auto bars = [this](ResultChart chart, const std::optional<BarChartContent> &bars) {
        if (bars && view(chart))
            view(chart)->showBars(*bars);
    };
    auto pie = [this](ResultChart chart, const std::optional<PieChartContent> &pie) {
        if (pie && view(chart))
            view(chart)->showPie(*pie);
    };
    bars(ResultChart::chtFines, content.chtFines);
    bars(ResultChart::chtLarge, content.chtLarge);
    bars(ResultChart::chtPlotPC, content.chtPlotPC);
    bars(ResultChart::chtLive, content.chtLive);
    pie(ResultChart::chtTotal, content.chtTotal);
    // Visibility is an optional of its own and applies to the host, so chtPC can be shown or
    // hidden whether or not new pie content comes with it.
    if (content.chtPCVisible && host(ResultChart::chtPC))
        host(ResultChart::chtPC)->setVisible(*content.chtPCVisible);
    pie(ResultChart::chtPC, content.chtPC);
    bars(ResultChart::chtStatA, content.chtStatA);
    bars(ResultChart::chtStatB, content.chtStatB);
    bars(ResultChart::chtStatC, content.chtStatC);
}

void ResultChartsPanel::setPageTags(int first, int last)
{
    // All four button pairs get the same page, because the paged charts move together whichever
    // pair was clicked.
    const ChartPage page{first, last};
    for (QPushButton *button : m_controls.cmdPrevPlot)
        if (button)
            button->setProperty(TagProperty, FirstPlotTag(page));
    for (QPushButton *button : m_controls.cmdNextPlot)
        if (button)
            button->setProperty(TagProperty, LastPlotTag(page));
}

void ResultChartsPanel::drawPage(int Index)
{
    // The page comes from the tags and not from an argument, so the caller must have stored it
    // with setPageTags first.
    const ChartPage page = ChartPageFromTags(tagOf(m_controls.cmdPrevPlot[Index]), tagOf(m_controls.cmdNextPlot[Index]));
    for (int set : {ChartsFines, ChartsLarge, ChartsTotals, ChartsLive})
        DrawResultCharts(set, page.first, page.last);
}

void ResultChartsPanel::showPage(int Index, const ChartPage &shown, const ChartPage &page)
{
    // Tags go first because drawPage reads them. The old ones are put back on any exception, which
    // then travels on to the caller.
    setPageTags(page.first, page.last);
    try {
        drawPage(Index);
    } catch (...) {
        // The charts still show the old page: the buttons must say so.
        setPageTags(shown.first, shown.last);
        throw;
    }
}

void ResultChartsPanel::cmdPrevPlot_Click(int Index)
{
    // The button arrays have four elements, so any other index would read past them.
    if (Index < 0 || Index > 3)
        return;
    const ChartPage shown = ChartPageFromTags(tagOf(m_controls.cmdPrevPlot[Index]), tagOf(m_controls.cmdNextPlot[Index]));
    const std::optional<ChartPage> page = PreviousChartPage(shown);
    if (!page)
        return;
    showPage(Index, shown, *page);
}

void ResultChartsPanel::cmdNextPlot_Click(int Index)
{
    if (Index < 0 || Index > 3)
        return;
    // With no open plot record set the count is 0, and NextChartPage decides from that whether a
    // next page exists.
    const int plotCount = m_state.gRsPlot.isOpen() ? m_state.gRsPlot.recordCount() : 0;
    const ChartPage shown = ChartPageFromTags(tagOf(m_controls.cmdPrevPlot[Index]), tagOf(m_controls.cmdNextPlot[Index]));
    const std::optional<ChartPage> page = NextChartPage(shown, plotCount);
    if (!page)
        return;
    showPage(Index, shown, *page);
}

// Takes the handler as a member pointer so both directions share one catch. Only the button
// connections come through here: code that calls a click method directly receives the Error
// itself.
void ResultChartsPanel::pageGuarded(void (ResultChartsPanel::*click)(int), int Index)
{
    // A click has no caller to hand a failure to: say what went wrong instead.
    try {
        (this->*click)(Index);
    } catch (const Error &e) {
        if (m_state.dialogs)
            m_state.dialogs->message(QStringLiteral("Error while drawing the charts:\r") + e.errorLine(), MsgButtons::Ok,
                                     MsgIcon::Critical);
    }
}

}
