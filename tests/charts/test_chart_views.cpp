/*
 * Draws the result charts from a fixture inventory and checks what each view holds afterwards: bar
 * or pie content, Qt series, title and rendered picture. Most tests put a ChartFixture with plots
 * and a BareResultsTab under one ResultChartsPanel, call drawAfterCalculation, then click buttons
 * or change the data and look again. The panel gets plain pointers to the tab's widgets, so the
 * tab is declared first and outlives it. Where plots are changed directly by SQL, gRsPlot is
 * requeried before the charts are used again. The last test runs the paging and stacking through a
 * real MainWindow.
 */
#include "ChartFixture.h"
#include "charts/ChartPicture.h"
#include "charts/ResultChartSet.h"
#include "charts/ResultChartView.h"
#include "charts/ResultChartsPanel.h"
#include "mainwin/MainCommands.h"
#include "mainwin/MainWindow.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFrame>
#include <QPieSeries>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QtTest>

using namespace brn;

namespace {

// The results tab's controls without the main window around them.
struct BareResultsTab {
    // Each widget is made a child of page, which deletes it, so the raw pointers in the arrays
    // stay valid as long as the struct lives and need no delete of their own.
    BareResultsTab()
    {
        for (auto &host : hosts)
            host = new QFrame(&page);
        for (int i = 0; i < 4; ++i) {
            previous[i] = new QPushButton(QStringLiteral("< Previous10 Plots"), &page);
            next[i] = new QPushButton(QStringLiteral("Next 10 Plots >"), &page);
            // The tags of a strip hold the first and last plot of its page as text. They start at
            // 1 and 10, the same page that drawAfterCalculation draws, so tags and charts agree
            // before the first click.
            previous[i]->setProperty("tag", QStringLiteral("1"));
            next[i]->setProperty("tag", QStringLiteral("10"));
            stacks[i] = new QCheckBox(&page);
        }
    }
    // Buttons and boxes are matched by position: stacks[1] is handed over as chkStackLarge, and
    // the tests click it by that index. Changing the order here changes what those clicks do.
    ResultChartControls controls()
    {
        ResultChartControls c;
        for (int i = 0; i < ResultChartCount; ++i)
            c.hosts[i] = hosts[i];
        for (int i = 0; i < 4; ++i) {
            c.cmdPrevPlot[i] = previous[i];
            c.cmdNextPlot[i] = next[i];
        }
        c.chkStackFines = stacks[0];
        c.chkStackLarge = stacks[1];
        c.chkStackPC = stacks[2];
        c.chkStackLive = stacks[3];
        return c;
    }
    // Gives one string per strip, such as 1-10, so that one comparison with a list of four equal
    // strings shows that the strips are on the same page.
    QStringList tags() const
    {
        QStringList list;
        for (int i = 0; i < 4; ++i)
            list << previous[i]->property("tag").toString() + u'-' + next[i]->property("tag").toString();
        return list;
    }

    QWidget page;
    std::array<QFrame *, ResultChartCount> hosts{};
    std::array<QPushButton *, 4> previous{}, next{};
    std::array<QCheckBox *, 4> stacks{};
};

// The charts that show one page of plots. The statistics charts are left out because they cover
// all plots: with twelve plots and the page 1 to 10 they hold twelve points.
const ResultChart PagedCharts[] = {ResultChart::chtFines, ResultChart::chtLarge, ResultChart::chtPlotPC,
                                   ResultChart::chtLive};

// Both ends are included, so 11 and 12 give two labels. A last number below the first gives an
// empty list.
QStringList plotLabelsFrom(int first, int last)
{
    QStringList labels;
    for (int n = first; n <= last; ++n)
        labels << QString::number(n);
    return labels;
}

// What the calculate command draws: the five sets for plots 1 to 10.
void drawAfterCalculation(ResultChartsPanel &panel)
{
    // The set constants are consecutive, so the loop reaches each of the five sets once. The
    // values just outside them, 0 and 6, are used by otherSetsChangeNothing.
    for (int set = ChartsFines; set <= ChartsLive; ++set)
        panel.DrawResultCharts(set, 1, 10);
}

}

// QtTest calls a slot with the _data suffix first to fill the table, then the slot of the same
// name once per row. Fixture, tab and panel are local to the slot, so no row sees the drawings of
// another.
class ChartViewsTest : public QObject {
    Q_OBJECT
private slots:
    void calculationDrawsEveryChart_data();
    void calculationDrawsEveryChart();
    void pagingMovesThePagedChartsTogether_data();
    void pagingMovesThePagedChartsTogether();
    void stackBoxRestacksAtOnce();
    void statisticsOfFewerPlotsReplaceEarlierOnes_data();
    void statisticsOfFewerPlotsReplaceEarlierOnes();
    void otherSetsChangeNothing();
    void failedPagingIsReported();
    void pictureOnWhite();
    void hiddenChartsShowTheLastDrawingWhenShown();
    void mainWindowResultsTab();
};

void ChartViewsTest::calculationDrawsEveryChart_data()
{
    QTest::addColumn<int>("logLengths");   // the check box value
    QTest::newRow("log lengths ticked") << 1;
    QTest::newRow("not ticked") << 0;
    QTest::newRow("greyed") << 2;
}

// Checks which charts got content from one round of drawing. A view that was not drawn as bars or
// as a pie gives a result that converts to false, and the checks rest on that.
void ChartViewsTest::calculationDrawsEveryChart()
{
    QFETCH(int, logLengths);
    ChartFixture f;
    f.addPlots({1, 2, 3});
    f.setLogLengths(logLengths);
    BareResultsTab tab;
    ResultChartsPanel panel(f.state, tab.controls());
    // Qt reports a child as not visible while its window is hidden, so the page must be shown for
    // the isVisible check on the piece pie's host to mean anything.
    tab.page.show();
    drawAfterCalculation(panel);

    // Only the value 1 counts as ticked. For the greyed value 2 the piece charts are expected to
    // stay undrawn, just as for 0.
    const bool ticked = logLengths == 1;
    for (ResultChart chart : {ResultChart::chtFines, ResultChart::chtLarge, ResultChart::chtLive,
                              ResultChart::chtStatA, ResultChart::chtStatB, ResultChart::chtStatC})
        QVERIFY(panel.view(chart)->bars());
    QVERIFY(panel.view(ResultChart::chtTotal)->pie());
    // Without log lengths the piece charts are not drawn and the piece pie is hidden.
    QCOMPARE(bool(panel.view(ResultChart::chtPlotPC)->bars()), ticked);
    QCOMPARE(bool(panel.view(ResultChart::chtPC)->pie()), ticked);
    QCOMPARE(panel.host(ResultChart::chtPC)->isVisible(), ticked);
    // The drawing asked for plots 1 to 10, but a label is expected only for the three plots that
    // exist.
    QCOMPARE(panel.view(ResultChart::chtFines)->bars()->pointLabels, (QStringList{"1", "2", "3"}));
    QCOMPARE(panel.view(ResultChart::chtFines)->chart()->title(), QStringLiteral("Plot Tons Per Acre for 0\"To 3\""));
}

void ChartViewsTest::pagingMovesThePagedChartsTogether_data()
{
    QTest::addColumn<int>("index");   // the strip clicked: fines, 3.1+, piece count, live
    for (int i = 0; i < 4; ++i)
        QTest::addRow("strip %d", i) << i;
}

// Clicks the strip named by the row and expects the four strips and the four paged charts to move
// together. The 23 plots make the pages 1 to 10, 11 to 20 and 21 to 30, the last with three plots.
void ChartViewsTest::pagingMovesThePagedChartsTogether()
{
    QFETCH(int, index);
    ChartFixture f;
    QList<int> numbers;
    for (int n = 1; n <= 23; ++n)
        numbers << n;
    f.addPlots(numbers);
    f.setLogLengths(1);
    // The calculation draws these values, and they are doubled before the first click. After
    // paging, the pie must show 2, read anew, while the statistics chart must still show 10 and
    // not 20, so each number tells which drawing it came from.
    f.setArea({{"TPABrk1", 1}, {"PerrTPABrk1", 10}});
    BareResultsTab tab;
    ResultChartsPanel panel(f.state, tab.controls());
    drawAfterCalculation(panel);

    // The pies are drawn again on paging; the statistics keep their drawing.
    f.setArea({{"TPABrk1", 2}, {"PerrTPABrk1", 20}});
    auto labels = [&](ResultChart chart) { return panel.view(chart)->bars()->pointLabels; };
    // Takes the page's ends for the tags and the last existing plot for the labels: check(21, 30,
    // 23) expects the tags 21-30 but only the labels 21, 22 and 23. A failing QCOMPARE returns
    // from the lambda alone, so the test records the failure and still runs on.
    auto check = [&](int first, int last, int lastPlot) {
        QCOMPARE(tab.tags(), QStringList(4, QStringLiteral("%1-%2").arg(first).arg(last)));
        QStringList expected;
        for (int n = first; n <= lastPlot; ++n)
            expected << QString::number(n);
        for (ResultChart chart : PagedCharts)
            QCOMPARE(labels(chart), expected);
    };

    // The first page is already shown, so this click must leave it at 1 to 10 and not go below
    // plot 1.
    QTest::mouseClick(tab.previous[index], Qt::LeftButton);
    check(1, 10, 10);
    QTest::mouseClick(tab.next[index], Qt::LeftButton);
    check(11, 20, 20);
    QCOMPARE(*panel.view(ResultChart::chtTotal)->pie()->slices[1].value, 2.0);
    QCOMPARE(*panel.view(ResultChart::chtStatA)->bars()->series[0].values[0], 10.0);
    // A different strip is clicked here, with the remainder wrapping strip 3 round to strip 0. If
    // each strip kept its own position, this click would lead from 1 to 10 to 11 to 20 instead of
    // on to 21 to 30.
    QTest::mouseClick(tab.next[(index + 1) % 4], Qt::LeftButton);
    check(21, 30, 23);
    // The plots end at 23, within this page, so a further click must not move on to an empty page
    // 31 to 40.
    QTest::mouseClick(tab.next[index], Qt::LeftButton);
    check(21, 30, 23);
    QTest::mouseClick(tab.previous[index], Qt::LeftButton);
    check(11, 20, 20);
}

void ChartViewsTest::statisticsOfFewerPlotsReplaceEarlierOnes_data()
{
    QTest::addColumn<int>("plotsLeft");
    QTest::newRow("one plot") << 1;
    QTest::newRow("no plot") << 0;
}

// A calculation of fewer than two plots after one of twelve: the statistics charts keep
// nothing of the twelve, on the tab and in the pictures the graph sheets print.
void ChartViewsTest::statisticsOfFewerPlotsReplaceEarlierOnes()
{
    QFETCH(int, plotsLeft);
    ChartFixture f;
    f.addPlots({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // The test leaves these area values alone from here on, so the empty statistics charts later
    // on follow from the number of plots and not from missing statistics.
    f.setArea({{"PerrTPABrk1", 37.5}, {"StdTPABrk1", 4.25}, {"SerrTPABrk1", 1.5}});
    BareResultsTab tab;
    ResultChartsPanel panel(f.state, tab.controls());
    drawAfterCalculation(panel);
    const ResultChart statistics[] = {ResultChart::chtStatA, ResultChart::chtStatB, ResultChart::chtStatC};
    // Pictures of the twelve-plot charts, taken at the same size as the later ones, so that a
    // difference between them lies in the drawing and not in the dimensions.
    QList<QImage> twelve;
    for (ResultChart chart : statistics) {
        QCOMPARE(panel.view(chart)->bars()->pointCount, 12);
        twelve << ChartPicture(panel.host(chart), QSize(500, 270)).toImage();
    }

    // The deletion goes through the connection and not through the open recordset, so gRsPlot has
    // to be requeried before drawing. With plotsLeft 1 the plots 2 to 12 go; with 0 all of them
    // go.
    f.state.gConnInventory.exec(QStringLiteral("DELETE FROM Plot WHERE PlotNumber > ?"), {plotsLeft});
    f.state.gRsPlot.requery();
    drawAfterCalculation(panel);
    for (int i = 0; i < 3; ++i) {
        // The chart still counts as drawn, so there is content to dereference: it has no points
        // and no series, and a note on the host says why.
        const BarChartContent shown = *panel.view(statistics[i])->bars();
        QCOMPARE(shown.pointCount, 0);
        QVERIFY(shown.series.isEmpty());
        QCOMPARE(ChartNote(panel.host(statistics[i])), QStringLiteral("Statistics need at least two plots."));
        QVERIFY(ChartPicture(panel.host(statistics[i]), QSize(500, 270)).toImage() != twelve[i]);
    }
    // The charts that show something have no note.
    QVERIFY(ChartNote(panel.host(ResultChart::chtFines)).isEmpty());
}

// A click on a stack box must change its own chart only, working from the content already drawn,
// and the choice must hold until the box is clicked again.
void ChartViewsTest::stackBoxRestacksAtOnce()
{
    ChartFixture f;
    f.addPlots({1, 2});
    f.setLogLengths(1);
    BareResultsTab tab;
    ResultChartsPanel panel(f.state, tab.controls());
    drawAfterCalculation(panel);
    // Puts a value into the data that differs from the drawn one. If the click on the box read the
    // plots again, the first bar would become 99 instead of the fixture's plotValue.
    f.state.gConnInventory.exec(QStringLiteral("UPDATE Plot SET TPABrk4 = 99"));
    f.state.gRsPlot.requery();

    auto stacked = [&](ResultChart chart) {
        // Stacked means exactly one series, of type QStackedBarSeries. QBarSeries is a sibling of
        // that class and not a base or subclass, so the cast tells the two layouts apart.
        const auto series = panel.view(chart)->chart()->series();
        return series.size() == 1 && qobject_cast<QStackedBarSeries *>(series.first()) != nullptr;
    };
    tab.stacks[1]->click();   // chkStackLarge
    QVERIFY(stacked(ResultChart::chtLarge));
    QVERIFY(!stacked(ResultChart::chtFines) && !stacked(ResultChart::chtPlotPC) && !stacked(ResultChart::chtLive));
    // Restacking shows what was drawn; it reads nothing again.
    QCOMPARE(*panel.view(ResultChart::chtLarge)->bars()->series[0].values[0], ChartFixture::plotValue(1, "TPABrk4"));

    // Paging and recalculating keep the box's choice.
    f.addPlots({3, 4, 5, 6, 7, 8, 9, 10, 11});
    // With plots 3 to 11 added there are eleven, so the button has a second page to go to and the
    // chart is drawn anew with the box still ticked.
    QTest::mouseClick(tab.next[0], Qt::LeftButton);
    QVERIFY(stacked(ResultChart::chtLarge));
    drawAfterCalculation(panel);
    QVERIFY(stacked(ResultChart::chtLarge));
    tab.stacks[1]->click();
    QVERIFY(!stacked(ResultChart::chtLarge));
    QVERIFY(qobject_cast<QBarSeries *>(panel.view(ResultChart::chtLarge)->chart()->series().first()));
}

void ChartViewsTest::otherSetsChangeNothing()
{
    ChartFixture f;
    f.addPlots({1, 2});
    f.setLogLengths(1);
    BareResultsTab tab;
    ResultChartsPanel panel(f.state, tab.controls());
    drawAfterCalculation(panel);
    // Added after the drawing and not drawn itself, so that a redraw by set 0 or 6 would show up
    // as a third label in the fines chart.
    f.addPlots({3});
    const QStringList before = panel.view(ResultChart::chtFines)->bars()->pointLabels;
    // Held as a copy, since a reference into the view would change along with it and the
    // comparison at the end would prove nothing.
    const auto statistics = *panel.view(ResultChart::chtStatB)->bars();
    for (int set : {0, 6})
        panel.DrawResultCharts(set, 1, 10);
    QCOMPARE(panel.view(ResultChart::chtFines)->bars()->pointLabels, before);
    QVERIFY(*panel.view(ResultChart::chtStatB)->bars() == statistics);
}

void ChartViewsTest::failedPagingIsReported()
{
    ChartFixture f;
    QList<int> numbers;
    // Twelve plots give a second page, so the click on the next button really leads to a new
    // drawing that can fail.
    for (int n = 1; n <= 12; ++n)
        numbers << n;
    f.addPlots(numbers);
    BareResultsTab tab;
    ResultChartsPanel panel(f.state, tab.controls());
    drawAfterCalculation(panel);
    const PieChartContent pie = *panel.view(ResultChart::chtTotal)->pie();

    // The area row can no longer be read: the click says why, and no chart is left half drawn.
    const QString previousTag = tab.previous[0]->property("tag").toString();
    const QString nextTag = tab.next[0]->property("tag").toString();
    // With the recordset closed, reading the area row during paging fails with error 3704. The
    // click has to end in exactly one message, because an exception must not escape through Qt's
    // event handling.
    f.state.gRsInventoryArea.close();
    QTest::mouseClick(tab.next[0], Qt::LeftButton);
    QCOMPARE(f.folder.dialogs.messages().size(), 1);
    QVERIFY2(f.folder.dialogs.lastMessage().contains(QStringLiteral("Error: 3704")), qPrintable(f.folder.dialogs.lastMessage()));
    QVERIFY(*panel.view(ResultChart::chtTotal)->pie() == pie);
}

void ChartViewsTest::pictureOnWhite()
{
    ChartFixture f;
    f.addPlots({1, 2});
    BareResultsTab tab;
    ResultChartsPanel panel(f.state, tab.controls());
    drawAfterCalculation(panel);

    // A chart that was never on screen still gives a whole picture of the size asked.
    const QPixmap picture = ChartPicture(panel.host(ResultChart::chtFines), QSize(500, 270));
    QCOMPARE(picture.size(), QSize(500, 270));
    // A point close to the corner lies outside the plot area and the title, so it shows the
    // background colour alone.
    QCOMPARE(picture.toImage().pixelColor(2, 2), QColor(Qt::white));
    // A finer picture for paper is the same drawing, not a wider chart with small text:
    // shrunk back, it differs from the screen-sized one only by smoothing.
    auto meanDifference = [](const QImage &a, const QImage &b) {
        // Shrinks the second image to the size of the first so that pixels can be compared one to
        // one. The result is the mean difference in grey level, from 0 for equal images to 255 for
        // black against white.
        const QImage small = b.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                sum += std::abs(qGray(a.pixel(x, y)) - qGray(small.pixel(x, y)));
        return sum / (a.width() * a.height());
    };
    for (ResultChart chart : {ResultChart::chtFines, ResultChart::chtTotal}) {
        const QImage screen = ChartPicture(panel.host(chart), QSize(500, 270)).toImage();
        // The factor 2 goes with the doubled size: 1000 by 540 at factor 2 has the layout of 500
        // by 270, with twice the pixels for each line and letter.
        const QImage paper = ChartPicture(panel.host(chart), QSize(1000, 540), 2).toImage();
        QCOMPARE(paper.size(), QSize(1000, 540));
        // (A chart laid out at the paper's size differs by 14 to 17 grey levels.)
        const double difference = meanDifference(screen, paper);
        // The limit of 6 leaves room for smoothing and stays well below the 14 of a chart with a
        // different layout.
        QVERIFY2(difference < 6, qPrintable(QString::number(difference)));
    }
    // On screen the chart is on the button face again.
    QCOMPARE(panel.view(ResultChart::chtFines)->chart()->backgroundBrush().color(), ResultChartView::buttonFace());
    // The plot area has a brush of its own, so it is checked as well as the chart's background;
    // restoring just one of them would leave a white patch on screen.
    QCOMPARE(panel.view(ResultChart::chtFines)->chart()->plotAreaBackgroundBrush().color(), ResultChartView::buttonFace());
}

// Charts drawn while their tab is not shown (the Calculate command run from the data-entry
// tab): once the tab is shown, each view shows its last drawing, not an earlier or empty one.
void ChartViewsTest::hiddenChartsShowTheLastDrawingWhenShown()
{
    ChartFixture f;
    f.addPlots({1, 2, 3});
    BareResultsTab tab;
    ResultChartsPanel panel(f.state, tab.controls());
    drawAfterCalculation(panel);
    f.addPlots({4});
    drawAfterCalculation(panel);
    tab.stacks[1]->click();   // chkStackLarge, while hidden
    // Shown only after two drawings and a restack, so what appears must come from the state kept
    // while the page was hidden.
    tab.page.show();

    auto shownChart = [&](ResultChart chart) {
        // Searches below the host for the chart view that Qt really shows instead of asking the
        // panel, whose content could be newer than the screen. A missing or invisible view gives
        // null, and the QVERIFY after each call stops the test before the pointer is used.
        auto *view = panel.host(chart)->findChild<QChartView *>();
        return view && view->isVisible() ? view->chart() : nullptr;
    };
    QChart *fines = shownChart(ResultChart::chtFines);
    QVERIFY(fines);
    QCOMPARE(fines->title(), QStringLiteral("Plot Tons Per Acre for 0\"To 3\""));
    // value(0) gives null for an empty list of axes, and the cast passes null on, so a chart
    // without a horizontal axis fails the next check instead of crashing.
    const auto *plots = qobject_cast<QBarCategoryAxis *>(fines->axes(Qt::Horizontal).value(0));
    QVERIFY(plots);
    QCOMPARE(plots->count(), panel.view(ResultChart::chtFines)->bars()->pointCount);
    // Plots 1 to 3 take the indexes 0 to 2, so plot 4 is at index 3. The check on the count before
    // it keeps the index in range.
    QVERIFY2(plots->at(3).startsWith(u'4'), qPrintable(plots->at(3)));   // plot 4, added before the last drawing
    QChart *large = shownChart(ResultChart::chtLarge);
    QVERIFY(large && large->series().size() == 1);
    QVERIFY(qobject_cast<QStackedBarSeries *>(large->series().first()));
    QChart *total = shownChart(ResultChart::chtTotal);
    QVERIFY(total && total->series().size() == 1);
    const auto *pie = qobject_cast<QPieSeries *>(total->series().first());
    QVERIFY(pie);
    QCOMPARE(pie->count(), panel.view(ResultChart::chtTotal)->pie()->slices.size());
}

void ChartViewsTest::mainWindowResultsTab()
{
    ChartFixture f;
    f.addPlots({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    MainWindow window(f.state);
    // The test builds no panel itself: it asks for the one that belongs to the window and then
    // checks that its hosts are the window's own frames.
    ResultChartsPanel *panel = ResultChartsPanel::of(&window);
    QVERIFY(panel);
    QCOMPARE(panel->host(ResultChart::chtFines), window.chtFines);
    QCOMPARE(panel->host(ResultChart::chtStatC), window.chtStatC);

    // The commands draw through the window; its paging buttons and stack boxes drive the charts.
    for (int set = ChartsFines; set <= ChartsLive; ++set)
        window.commands()->drawResultCharts(set, 1, 10);
    QCOMPARE(panel->view(ResultChart::chtLive)->bars()->pointLabels, plotLabelsFrom(1, 10));
    // Strip 3 is clicked, but the fines chart and the tag of strip 0 are checked, so the shared
    // page is tested through the window too. Of twelve plots, 11 and 12 remain for the second
    // page.
    QTest::mouseClick(window.cmdNextPlot[3], Qt::LeftButton);
    QCOMPARE(panel->view(ResultChart::chtFines)->bars()->pointLabels, plotLabelsFrom(11, 12));
    QCOMPARE(window.cmdPrevPlot[0]->property("tag").toString(), QStringLiteral("11"));
    window.chkStackFines->click();
    QVERIFY(panel->view(ResultChart::chtFines)->bars()->stacked);
    QVERIFY(!panel->view(ResultChart::chtLive)->bars()->stacked);
}

// Widgets and pixmaps need a QApplication, which this macro creates. The moc file is included
// below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ChartViewsTest)
#include "test_chart_views.moc"
