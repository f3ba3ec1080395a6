/*
 * Checks the content of the result charts, without a window, against numbers written straight into
 * the plot and area tables. A typical test builds its own ChartFixture, adds plots and area
 * fields, sets the class count or switches where they matter, then calls draw with a chart set and
 * reads the charts filled for that set. Labels, legends and footers are compared character by
 * character, spaces included. The paging test works on page numbers alone, and the last test runs
 * the real calculation before drawing.
 */
#include "ChartFixture.h"
#include "calc/CalcInventoryLoadings.h"
#include "charts/ChartPaging.h"
#include "charts/ResultChartSet.h"
#include "support/Error.h"

#include <QtTest>
#include <cmath>

using namespace brn;

namespace {

using Values = QList<std::optional<double>>;

// Both ends are included, so plotLabels(21, 23) gives "21", "22", "23"; a start above the end
// gives an empty list.
QStringList plotLabels(int from, int to)
{
    QStringList labels;
    for (int n = from; n <= to; ++n)
        labels << QString::number(n);
    return labels;
}

// Keeps the series order, so the result can be compared with a list of expected colours in one
// step.
QList<QColor> seriesColours(const BarChartContent &chart)
{
    QList<QColor> colours;
    for (const BarSeries &s : chart.series)
        colours << s.colour;
    return colours;
}

// The order of the first four colours of a bar chart or pie. On the tons pie red belongs to the
// needles, so the size classes there start at green, while the piece pie starts its first 3.1"+
// class at red.
const QColor Red(255, 0, 0), Green(0, 255, 0), Blue(0, 0, 255), Yellow(255, 255, 0);

// The statistic fields of each quantity, in point order: percent error, standard deviation, standard error.
struct StatisticFields {
    // The names serve as keys of a QVariantMap, which tells upper from lower case. Storing and
    // looking up both go through these tables, so their mixed spelling has to stay the same for
    // both.
    const char *perr, *std, *serr;
};
// These are points 0 to 2 of a statistics chart, whatever the number of large classes.
const StatisticFields FineFields[] = {{"PerrTPABrk1", "StdTPABrk1", "SerrTPABrk1"},
                                      {"PerrTPABrk2", "StdTPABrk2", "SerrTPABrk2"},
                                      {"PerrTPABrk3", "StdTPABrk3", "SerrTPABrk3"}};
// Indexed by large class from 0. Only the first gLargeClassCount entries become points: with two
// classes, Brk6 and Brk7 are stored but not shown.
const StatisticFields LargeFields[] = {{"PerrTPABrk4", "StdTPABrk4", "SerrTPABrk4"},
                                       {"PerrTPABrk5", "StdTPABrk5", "SerrTPABrk5"},
                                       {"PerrTPABrk6", "StdTPABrk6", "SerrTPABrk6"},
                                       {"PerrTPABrk7", "StdTPABrk7", "SerrTPABrk7"}};
// These follow the last class in use, so they start at point 3 + classes: point 4 with one class,
// point 7 with four.
const StatisticFields TailFields[] = {{"Perrtottpaplot", "stdtottpaplot", "serrtottpaplot"},
                                      {"PerrDuffDepth", "StdDuffDepth", "SerrDuffDepth"},
                                      {"PerrFuelBedDepth", "StdFuelBedDepth", "SerrFuelBedDepth"},
                                      {"perrherbTPA", "stdherbTPA", "serrherbTPA"},
                                      {"perrwoodyTPA", "stdwoodyTPA", "serrwoodyTPA"}};

// Every statistic field (and the piece-count ones) gets a value of its own.
QVariantMap distinctStatistics()
{
    QVariantMap fields;
    // Whole steps between quantities and quarter steps within one keep the numbers apart: TPABrk1
    // gets 1, 1.25 and 1.5, TPABrk2 gets 2, 2.25 and 2.5. Quarters are exact in binary, so they
    // can be compared for equality after being stored.
    double value = 1;
    auto add = [&](const StatisticFields &f) {
        fields[f.perr] = value;
        fields[f.std] = value + 0.25;
        fields[f.serr] = value + 0.5;
        value += 1;
    };
    for (const auto &f : FineFields)
        add(f);
    for (const auto &f : LargeFields)
        add(f);
    for (const auto &f : TailFields)
        add(f);
    // The thirteenth quantity, so 13, 13.25 and 13.5. The standard deviation and standard error
    // are stored too, although only the percent error chart may show a piece count point.
    add({"Perrpctot", "stdpctot", "serrpctot"});
    return fields;
}

}

// Holds no fields, so the tests hand nothing to one another through it and can be run singly or in
// another order.
class ChartContentTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs a slot ending in _data before the slot of the same name and calls that slot
    // once for each row. The two names must match, and a column name must equal the variable name
    // in QFETCH.
    void classTexts_data();
    void classTexts();
    void pagedChartsShowTheirPage_data();
    void pagedChartsShowTheirPage();
    void paging_data();
    void paging();
    void pagedChartParameters_data();
    void pagedChartParameters();
    void stackingFollowsEachBox();
    void pieceCountsOnlyWithLogLengths_data();
    void pieceCountsOnlyWithLogLengths();
    void tonsPieSlicesAndFooter();
    void piecePie();
    void statisticsPoints_data();
    void statisticsPoints();
    void statisticsNeedTwoPlots_data();
    void statisticsNeedTwoPlots();
    void fieldsWithoutNumbers();
    void missingAreaFieldThrows();
    void otherSetsDrawNothing();
    void drawingLeavesTheCurrentPlot();
    void calculatedInventory();
};

void ChartContentTest::classTexts_data()
{
    // Variants rather than integers, because some rows need a break with decimals or a null one.
    QTest::addColumn<QVariantList>("breaks");
    QTest::addColumn<int>("classes");
    QTest::addColumn<QStringList>("barTexts");    // bar legends and statistics labels
    QTest::addColumn<QStringList>("tonsTexts");   // tons pie
    QTest::addColumn<QStringList>("pieceTexts");  // piece pie

    const QString i = QStringLiteral("\"");
    QTest::newRow("0/0/0: one class") << QVariantList{0, 0, 0} << 1 << QStringList{"3.1" + i + "+"}
                                      << QStringList{"3.1" + i + "+"} << QStringList{"3.1" + i + "+"};
    // With two classes the texts part ways: the bars say 6.1"+, but the pies repeat the break
    // itself as 6"+ and bring their own eight trailing spaces, which makes eleven characters.
    QTest::newRow("6/0/0: two classes")
        << QVariantList{6, 0, 0} << 2 << QStringList{"3.1" + i + " - 6" + i, "6.1" + i + "+"}
        << QStringList{"3.1" + i + " - 6" + i, "6" + i + "+        "} << QStringList{"3.1" + i + " - 6" + i, "6" + i + "+        "};
    QTest::newRow("6/9/0: three classes")
        << QVariantList{6, 9, 0} << 3 << QStringList{"3.1" + i + " - 6" + i, "6.1" + i + " - 9" + i, "9.1" + i + "+"}
        << QStringList{"3.1" + i + " - 6" + i, "6.1" + i + " - 9" + i, "9.1" + i + "+"}
        << QStringList{"3.1" + i + " - 6" + i, "6.1" + i + " - 9" + i, "9.1" + i + "+"};
    const QStringList four{"3.1" + i + " - 6" + i, "6.1" + i + " - 9" + i, "9.1" + i + " - 20" + i, "20.1" + i + "+"};
    // The last text of the tons pie has the plus before the inch mark, 20.1+", where the bars and
    // the piece pie have 20.1"+.
    QTest::newRow("6/9/20: four classes") << QVariantList{6, 9, 20} << 4 << four
                                          << (QStringList(four.mid(0, 3)) << "20.1+" + i) << four;
    QTest::newRow("8/0/0: two classes") << QVariantList{8, 0, 0} << 2 << QStringList{"3.1" + i + " - 8" + i, "8.1" + i + "+"}
                                        << QStringList{"3.1" + i + " - 8" + i, "8" + i + "+        "}
                                        << QStringList{"3.1" + i + " - 8" + i, "8" + i + "+        "};
    // A class begins 0.1 above the break before it, however many decimals that break has: 6.5
    // gives 6.6, 9.25 gives 9.35 and 20 gives 20.1.
    const QStringList decimals{"3.1" + i + " - 6.5" + i, "6.6" + i + " - 9.25" + i, "9.35" + i + " - 20" + i, "20.1" + i + "+"};
    QTest::newRow("breaks with decimals") << QVariantList{6.5, 9.25, 20} << 4 << decimals
                                          << (QStringList(decimals.mid(0, 3)) << "20.1+" + i) << decimals;
    // The null break is used twice, as the end of the first class and the start of the second.
    // Both places lose the number but keep the inch mark, and the second class does not turn into
    // 0.1.
    const QStringList missing{"3.1" + i + " - " + i, i + " - 9" + i, "9.1" + i + " - 20" + i, "20.1" + i + "+"};
    QTest::newRow("a missing break empties its pieces")
        << QVariantList{QVariant(), 9, 20} << 4 << missing << (QStringList(missing.mid(0, 3)) << "20.1+" + i) << missing;
}

void ChartContentTest::classTexts()
{
    QFETCH(QVariantList, breaks);
    QFETCH(int, classes);
    QFETCH(QStringList, barTexts);
    QFETCH(QStringList, tonsTexts);
    QFETCH(QStringList, pieceTexts);

    // The breaks as a photo series stores them: a planar intercept's results have the
    // breaks of its calculation (test_chart_class_captions).
    ChartFixture f(InventoryKind::PhotoSeries);
    // The values follow the class index c: c + 1 tons and 10 * (c + 1) pieces. A legend showing
    // the value of a neighbouring class therefore fails below.
    f.setArea({{"Lrgebrk1", breaks[0]}, {"Lrgebrk2", breaks[1]}, {"Lrgebrk3", breaks[2]},
               {"TPABrk4", 1}, {"TPABrk5", 2}, {"TPABrk6", 3}, {"TPABrk7", 4},
               {"pcBrk4", 10}, {"pcBrk5", 20}, {"pcBrk6", 30}, {"pcBrk7", 40}});
    f.addPlots({1, 2});
    // The count is set by hand to match the breaks of the row; the charts take the number of
    // classes from here.
    f.state.gLargeClassCount = classes;
    f.setLogLengths(1);
    ChartSwitches switches;
    // Without this switch chtPlotPC and chtPC stay empty, and they are dereferenced below.
    switches.logLengths = true;

    // Both 3.1+ bar charts keep four series; only the classes in use have a legend text.
    const ResultChartsContent large = f.draw(ChartsLarge, 1, 10, switches);
    // With two classes in use this is the two texts followed by two empty ones.
    const QStringList legend = barTexts + QStringList(4 - classes, QString());
    QCOMPARE(seriesLabels(*large.chtLarge), legend);
    QCOMPARE(seriesLabels(*large.chtPlotPC), legend);

    const ResultChartsContent pies = f.draw(ChartsTotals, 1, 10, switches);
    // Needles and the three classes up to 3" come before the large classes, so class c is slice 4
    // + c here but slice c on the piece pie.
    QCOMPARE(pies.chtTotal->slices.size(), 4 + classes);
    QCOMPARE(pies.chtPC->slices.size(), classes);
    for (int c = 0; c < classes; ++c) {
        // Class texts are padded to twelve characters before the value. The second of two classes
        // is the exception: its text is eleven characters with its own spaces, and padding it
        // would add a twelfth.
        const bool padded = !(classes == 2 && c == 1);
        auto expected = [&](const QString &text, double value, const QString &unit) {
            // Tons have two decimals and pieces one, so class 0 of 6/9/20 reads 3.1" - 6", five
            // spaces, then 1.00 or 10.0.
            return (padded ? text.leftJustified(12) : text) + "  " + QString::number(value, 'f', unit.contains("Tons") ? 2 : 1) + unit;
        };
        QCOMPARE(pies.chtTotal->slices[4 + c].legend, expected(tonsTexts[c], c + 1, " Tons per Acre "));
        QCOMPARE(pies.chtPC->slices[c].legend, expected(pieceTexts[c], 10 * (c + 1), " Pieces per Acre "));
    }

    const ResultChartsContent statistics = f.draw(ChartsStatistics, 1, 10, switches);
    // Points 0 to 2 are the classes up to 3", hence the start at 3. The labels use the texts of
    // the bar legends, not those of the pies.
    for (const auto &chart : {statistics.chtStatA, statistics.chtStatB, statistics.chtStatC})
        QCOMPARE(chart->pointLabels.mid(3, classes), barTexts);
}

void ChartContentTest::pagedChartsShowTheirPage_data()
{
    QTest::addColumn<QList<int>>("plotNumbers");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("labels");

    QList<int> twentyThree;
    for (int n = 1; n <= 23; ++n)
        twentyThree << n;
    QTest::newRow("23 plots, page 1") << twentyThree << 1 << 10 << plotLabels(1, 10);
    QTest::newRow("23 plots, page 2") << twentyThree << 11 << 20 << plotLabels(11, 20);
    // The label list may be shorter than the page: three labels here, while the chart still has
    // ten positions.
    QTest::newRow("23 plots, page 3: three plots, seven empty positions") << twentyThree << 21 << 30 << plotLabels(21, 23);
    QTest::newRow("23 plots, beyond the last") << twentyThree << 31 << 40 << QStringList();

    QList<int> byFive;
    for (int n = 5; n <= 60; n += 5)
        byFive << n;
    // First and last are positions, not plot numbers. Twelve plots numbered 5 to 60 put plots 55
    // and 60 at positions 11 and 12, so asking for 11 to 20 finds them, and not plots 15 and 20.
    QTest::newRow("numbers 5 to 60, page 1") << byFive << 1 << 10
                                             << QStringList{"5", "10", "15", "20", "25", "30", "35", "40", "45", "50"};
    QTest::newRow("numbers 5 to 60, page 2") << byFive << 11 << 20 << QStringList{"55", "60"};

    // Positions follow the plot order, not the order the plots were entered in.
    QTest::newRow("entered out of order") << QList<int>{112, 101, 111, 105, 102, 103, 104, 106, 107, 108, 109, 110}
                                          << 11 << 20 << QStringList{"111", "112"};
    // Without plots the page still has its ten positions, with no label and no bar.
    QTest::newRow("no plots") << QList<int>{} << 1 << 10 << QStringList();
}

void ChartContentTest::pagedChartsShowTheirPage()
{
    QFETCH(QList<int>, plotNumbers);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, labels);

    ChartFixture f;
    f.addPlots(plotNumbers);
    f.setLogLengths(1);
    ChartSwitches switches;
    switches.logLengths = true;

    const ResultChartsContent fines = f.draw(ChartsFines, first, last, switches);
    const ResultChartsContent large = f.draw(ChartsLarge, first, last, switches);
    const ResultChartsContent live = f.draw(ChartsLive, first, last, switches);
    // The pointers reach into the three results above, which therefore have to be named variables
    // that outlive the loop.
    for (const BarChartContent *chart : {&*fines.chtFines, &*large.chtLarge, &*large.chtPlotPC, &*live.chtLive}) {
        QCOMPARE(chart->pointCount, ChartPageSize);
        QCOMPARE(chart->pointLabels, labels);
        for (const BarSeries &series : chart->series) {
            QCOMPARE(series.values.size(), ChartPageSize);
            // Positions after the last plot must have no value at all; a stored 0 would count as a
            // bar and fail.
            for (int p = labels.size(); p < ChartPageSize; ++p)
                QVERIFY2(!series.values[p], "an empty position holds no bar");
        }
    }
    // Point k holds the k-th plot of the page on every chart.
    for (int k = 0; k < labels.size(); ++k) {
        // The label gives the plot number, and the value must be the one derived from that number,
        // so labels and bars are shown to move together from page to page. One series of a chart
        // is enough, as plotValue also differs by field.
        const int number = labels[k].toInt();
        QCOMPARE(*fines.chtFines->series[0].values[k], ChartFixture::plotValue(number, "TPABrk1"));
        QCOMPARE(*large.chtPlotPC->series[3].values[k], ChartFixture::plotValue(number, "pcBrk7"));
        QCOMPARE(*live.chtLive->series[1].values[k], ChartFixture::plotValue(number, "woodyTonsPerAcre"));
    }
}

void ChartContentTest::paging_data()
{
    QTest::addColumn<int>("plotCount");
    QTest::addColumn<int>("shownFirst");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("newFirst");   // 0: the click does nothing

    // A next page exists only if a plot lies beyond the last one shown: with 10 plots nothing
    // follows position 10, with 11 there is one more. The 20-plot row checks the same edge on the
    // second page.
    QTest::newRow("10 plots: next does nothing") << 10 << 1 << true << 0;
    QTest::newRow("first page: previous does nothing") << 23 << 1 << false << 0;
    QTest::newRow("11 plots: next shows the eleventh") << 11 << 1 << true << 11;
    QTest::newRow("11 plots: a second next does nothing") << 11 << 11 << true << 0;
    QTest::newRow("11 plots: previous returns") << 11 << 11 << false << 1;
    QTest::newRow("23 plots: third page") << 23 << 11 << true << 21;
    QTest::newRow("23 plots: past the third page") << 23 << 21 << true << 0;
    QTest::newRow("20 plots: the second page is the last") << 20 << 11 << true << 0;
    QTest::newRow("no plots") << 0 << 1 << true << 0;
}

void ChartContentTest::paging()
{
    QFETCH(int, plotCount);
    QFETCH(int, shownFirst);
    QFETCH(bool, forward);
    QFETCH(int, newFirst);

    // The page as the buttons' tags hold it.
    const ChartPage shown = ChartPageFromTags(QString::number(shownFirst), QString::number(shownFirst + 9));
    QCOMPARE(shown, (ChartPage{shownFirst, shownFirst + 9}));
    // Going forward needs the plot count to know whether anything follows. Going back depends on
    // the shown page alone, because the pages start at 1.
    const std::optional<ChartPage> page = forward ? NextChartPage(shown, plotCount) : PreviousChartPage(shown);
    // Real pages start at 1, so 0 is free to mean that no page is returned.
    if (newFirst == 0) {
        QVERIFY(!page);
        return;
    }
    QVERIFY(page);
    // A page always spans ten positions here, even when fewer plots are left: with 11 plots the
    // second page is 11 to 20, not 11 to 11.
    QCOMPARE(*page, (ChartPage{newFirst, newFirst + 9}));
    QCOMPARE(FirstPlotTag(*page), QString::number(newFirst));
    QCOMPARE(LastPlotTag(*page), QString::number(newFirst + 9));
}

void ChartContentTest::pagedChartParameters_data()
{
    QTest::addColumn<int>("chartSet");
    // The 3.1"+ set yields two bar charts, tons and pieces, so the chart set alone does not say
    // which one a row is about.
    QTest::addColumn<bool>("pieceCounts");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("yTitle");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("labels");

    const QString i = QStringLiteral("\"");
    // The blanks at the end of these legends, and of the live header in the next row, are part of
    // the expected text.
    QTest::newRow("fines") << int(ChartsFines) << false << "Plot Tons Per Acre for 0" + i + "To 3" + i << "Tons Per Acre"
                           << QStringList{"TPABrk1", "TPABrk2", "TPABrk3"}
                           << QStringList{"0" + i + " - .25" + i + " ", ".26" + i + " - 1" + i + " ", "1.1" + i + " - 3" + i + " "};
    QTest::newRow("live") << int(ChartsLive) << false << "Plot Tons Per Acre for Live " << "Tons Per Acre"
                          << QStringList{"HerbTonsPerAcre", "woodyTonsPerAcre"} << QStringList{"Herb", "Shrub"};
    // No row writes any breaks, and the fixture is a planar intercept by default, so the classes
    // are those of breaks 6, 9 and 20.
    const QStringList classes{"3.1" + i + " - 6" + i, "6.1" + i + " - 9" + i, "9.1" + i + " - 20" + i, "20.1" + i + "+"};
    QTest::newRow("3.1+ tons") << int(ChartsLarge) << false << "Plot Tons Per Acre for 3.1" + i + "+" << "Tons Per Acre"
                               << QStringList{"TPABrk4", "TPABrk5", "TPABrk6", "TPABrk7"} << classes;
    QTest::newRow("3.1+ pieces") << int(ChartsLarge) << true << "Pieces Per Acre for 3.1" + i + "+" << "Pieces Per Acre"
                                 << QStringList{"pcBrk4", "pcBrk5", "pcBrk6", "pcBrk7"} << classes;
}

void ChartContentTest::pagedChartParameters()
{
    QFETCH(int, chartSet);
    QFETCH(bool, pieceCounts);
    QFETCH(QString, header);
    QFETCH(QString, yTitle);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, labels);

    ChartFixture f;
    // Entered as 7 then 3 but expected as 3 then 7, which also shows that values are sorted along
    // with their labels.
    f.addPlots({7, 3});
    ChartSwitches switches;
    switches.logLengths = true;
    const ResultChartsContent content = f.draw(chartSet, 1, 10, switches);
    // Only the chosen chart is dereferenced, since a draw need not fill the charts of other sets.
    const BarChartContent &chart = chartSet == ChartsFines ? *content.chtFines
                                   : chartSet == ChartsLive ? *content.chtLive
                                   : pieceCounts            ? *content.chtPlotPC
                                                            : *content.chtLarge;
    QCOMPARE(chart.header, header);
    QCOMPARE(chart.xTitle, QStringLiteral("Plot"));
    QCOMPARE(chart.yTitle, yTitle);
    QCOMPARE(seriesLabels(chart), labels);
    // The colours are handed out from the front: three for the fines, two for live fuels, four for
    // the large classes.
    QCOMPARE(seriesColours(chart), (QList<QColor>{Red, Green, Blue, Yellow}.mid(0, fields.size())));
    QCOMPARE(chart.pointLabels, (QStringList{"3", "7"}));
    for (int s = 0; s < fields.size(); ++s) {
        QCOMPARE(*chart.series[s].values[0], ChartFixture::plotValue(3, fields[s]));
        QCOMPARE(*chart.series[s].values[1], ChartFixture::plotValue(7, fields[s]));
    }
}

void ChartContentTest::stackingFollowsEachBox()
{
    ChartFixture f;
    f.addPlots({1});
    for (int box = 0; box < 4; ++box) {
        // A fresh set of switches per round leaves exactly one stacking flag on. The sixteen
        // checks then form a grid in which only the diagonal is stacked.
        ChartSwitches switches;
        switches.logLengths = true;
        // The order of the charts here must be the same as in the stacked array below, because
        // both are indexed by the same number.
        bool *flags[4] = {&switches.stackFines, &switches.stackLarge, &switches.stackPC, &switches.stackLive};
        *flags[box] = true;
        const ResultChartsContent fines = f.draw(ChartsFines, 1, 10, switches);
        const ResultChartsContent large = f.draw(ChartsLarge, 1, 10, switches);
        const ResultChartsContent live = f.draw(ChartsLive, 1, 10, switches);
        const bool stacked[4] = {fines.chtFines->stacked, large.chtLarge->stacked, large.chtPlotPC->stacked,
                                 live.chtLive->stacked};
        for (int chart = 0; chart < 4; ++chart)
            QCOMPARE(stacked[chart], chart == box);
    }
}

void ChartContentTest::pieceCountsOnlyWithLogLengths_data()
{
    QTest::addColumn<bool>("logLengths");
    QTest::newRow("ticked") << true;
    QTest::newRow("not ticked or greyed") << false;
}

void ChartContentTest::pieceCountsOnlyWithLogLengths()
{
    QFETCH(bool, logLengths);
    ChartFixture f;
    f.addPlots({1, 2});
    ChartSwitches switches;
    switches.logLengths = logLengths;

    const ResultChartsContent large = f.draw(ChartsLarge, 1, 10, switches);
    QVERIFY(large.chtLarge);
    QCOMPARE(bool(large.chtPlotPC), logLengths);

    const ResultChartsContent pies = f.draw(ChartsTotals, 1, 10, switches);
    QVERIFY(pies.chtTotal);
    // An optional bool has three states: show, hide and nothing said. Drawing the totals must say
    // hide when log lengths are off, not leave the question open, so that a pie from an earlier
    // draw does not stay up.
    QCOMPARE(pies.chtPCVisible, std::optional<bool>(logLengths));
    QCOMPARE(bool(pies.chtPC), logLengths);
}

void ChartContentTest::tonsPieSlicesAndFooter()
{
    ChartFixture f;
    f.addPlots({1});
    // tpatotal is taken as stored, never recomputed; line 5 adds all seven classes even
    // with two classes in use.
    f.setArea({{"Lrgebrk1", 6}, {"tpaneedles", 1.234}, {"TPABrk1", 0.5}, {"TPABrk2", 1.25}, {"TPABrk3", 2.006},
               {"TPABrk4", 3}, {"TPABrk5", 4.5}, {"TPABrk6", 0}, {"TPABrk7", 10.12}, {"tpatotal", 99.99},
               {"HerbTonsPerAcre", 0.75}, {"woodyTonsPerAcre", 1.5}, {"FuelBedDepthAvg", 3.456}, {"DuffDepthAvg", 0.5}});
    f.state.gLargeClassCount = 2;
    const PieChartContent pie = *f.draw(ChartsTotals).chtTotal;

    QCOMPARE(pie.header, QStringLiteral("Total Tons per Acre by Size Class"));
    // Needles, three classes up to 3" and the two large classes in use. The 0 and 10.12 of the
    // other two classes get no slice, yet they count in the footer.
    const QList<std::optional<double>> values{1.234, 0.5, 1.25, 2.006, 3, 4.5};
    const QList<QColor> colours{Red, Green, Blue, Yellow, QColor(255, 0, 255), QColor(0, 255, 255)};
    // Values are rounded for display only: the slice keeps 2.006 while its legend says 2.01.
    const QStringList legends{
        "Needles       1.23 Tons per Acre ",
        "0\" - .25\"     0.50 Tons per Acre ",
        ".26\" - 1\"     1.25 Tons per Acre ",
        "1.1\" - 3\"     2.01 Tons per Acre ",
        "3.1\" - 6\"     3.00 Tons per Acre ",
        "6\"+          4.50 Tons per Acre ",
    };
    QCOMPARE(pie.slices.size(), 6);
    for (int s = 0; s < 6; ++s) {
        QCOMPARE(pie.slices[s].value, values[s]);
        QCOMPARE(pie.slices[s].colour, colours[s]);
        QCOMPARE(pie.slices[s].legend, legends[s]);
    }
    // 0.5 + 1.25 + 2.006 is 3.756, and with needles 4.99. The large classes add up to 17.62, so
    // total KVL is 21.376, shown as 21.38. The next line starts from the stored tpatotal instead:
    // 99.99 + 1.234 = 101.224. Herb and shrub bring that to 103.474. Sums are made from unrounded
    // values, and lines end in a carriage return.
    QCOMPARE(pie.footer, QStringLiteral("   Needle Loading (t/ac):                         1.23\r"
                                        "   0-3\" KVL Loading (t/ac):                    3.76\r"
                                        "   Needle + 0-3\" KVL Loading (t/ac):     4.99\r"
                                        "   3.1+ \"KVL Loading (t/ac):                 17.62\r"
                                        "   Total KVL Loading (t/ac):                 21.38\r"
                                        "   Total Needle + KVL Loading (t/ac): 101.22\r"
                                        "   Herb Loading (t/ac):                              0.75\r"
                                        "   Shrub Loading (t/ac):                            1.50\r"
                                        "   Total Site Loading (t/ac):                   103.47\r"
                                        "   Average Fuel Bed Depth (inches):        3.46\r"
                                        "   Average Duff Depth (inches):               0.50"));

    // Raising the class count on the same data adds two slices and leaves the footer as it was,
    // because its sums do not depend on the classes in use.
    f.state.gLargeClassCount = 4;
    const PieChartContent four = *f.draw(ChartsTotals).chtTotal;
    QCOMPARE(four.slices.size(), 8);
    QCOMPARE(four.slices[6].colour, QColor(184, 134, 11));
    QCOMPARE(four.slices[7].colour, QColor(160, 82, 45));
    QCOMPARE(four.footer, pie.footer);
}

void ChartContentTest::piecePie()
{
    ChartFixture f;
    f.addPlots({1});
    f.setArea({{"pcBrk4", 12.34}, {"pcBrk5", 5}, {"pcBrk6", 0.05}, {"pcBrk7", 1000}, {"Totpc", 123.46}});
    ChartSwitches switches;
    switches.logLengths = true;
    const PieChartContent pie = *f.draw(ChartsTotals, 1, 10, switches).chtPC;

    QCOMPARE(pie.header, QStringLiteral("Piece Count per Acre by 3.1\" Size Class"));
    // One decimal throughout: 0.05 shows as 0.1. The value follows the padded text directly, so
    // 1000.0 makes its line longer and is not cut.
    const QStringList legends{"3.1\" - 6\"     12.3 Pieces per Acre ", "6.1\" - 9\"     5.0 Pieces per Acre ",
                              "9.1\" - 20\"    0.1 Pieces per Acre ", "20.1\"+        1000.0 Pieces per Acre "};
    const QList<QColor> colours{Red, Green, Blue, Yellow};
    QCOMPARE(pie.slices.size(), 4);
    for (int s = 0; s < 4; ++s) {
        QCOMPARE(pie.slices[s].legend, legends[s]);
        QCOMPARE(pie.slices[s].colour, colours[s]);
    }
    QCOMPARE(*pie.slices[3].value, 1000.0);
    // The four counts add up to 1017.39, so 123.5 can only come from the stored Totpc of 123.46.
    // The three lines holding a single blank belong to the text.
    QCOMPARE(pie.footer, QStringLiteral(" \r \r \rTotal Site Avg. Pieces per Acre: 123.5"));
}

void ChartContentTest::statisticsPoints_data()
{
    QTest::addColumn<int>("classes");
    QTest::addColumn<bool>("logLengths");
    // Both settings are crossed with each class count because they act together on the percent
    // error chart: one adds a point, the other changes a label.
    for (int classes = 1; classes <= 4; ++classes)
        for (bool logLengths : {false, true})
            QTest::addRow("%d classes, log lengths %s", classes, logLengths ? "ticked" : "clear") << classes << logLengths;
}

void ChartContentTest::statisticsPoints()
{
    QFETCH(int, classes);
    QFETCH(bool, logLengths);

    ChartFixture f;
    // Two plots are the least for which the statistics charts have points.
    f.addPlots({1, 2});
    f.setArea(distinctStatistics());
    f.state.gLargeClassCount = classes;
    ChartSwitches switches;
    switches.logLengths = logLengths;
    const ResultChartsContent content = f.draw(ChartsStatistics, 1, 10, switches);
    const QVariantMap stored = distinctStatistics();

    const char *headers[3] = {"Percent Error", "Standard Deviation", "Standard Error"};
    // The position is the kind: 0 percent error, 1 standard deviation, 2 standard error. The
    // headers and the field choice below rely on this order.
    const BarChartContent *charts[3] = {&*content.chtStatA, &*content.chtStatB, &*content.chtStatC};
    for (int kind = 0; kind < 3; ++kind) {
        const BarChartContent &chart = *charts[kind];
        auto field = [kind](const StatisticFields &f) { return QString::fromLatin1(kind == 0 ? f.perr : kind == 1 ? f.std : f.serr); };
        // Builds the expected points in chart order: fine classes, large classes in use, then the
        // tail. Four classes with log lengths give 3 + 4 + 5 + 1 = 13 points for percent error and
        // 12 for the other two.
        QStringList fields;
        for (const auto &f : FineFields)
            fields << field(f);
        for (int c = 0; c < classes; ++c)
            fields << field(LargeFields[c]);
        for (const auto &f : TailFields)
            fields << field(f);
        // The label is broken over two lines only on the percent error chart with four classes;
        // elsewhere it keeps two blanks between the words.
        const QString duff = kind == 0 && classes == 4 ? QStringLiteral("Duff \r\n Depth") : QStringLiteral("Duff  Depth");
        QStringList tail{"Total", duff, "Fuel Bed Depth", "Herb", "Shrub"};
        if (kind == 0 && logLengths) {
            fields << "Perrpctot";
            tail << "Piece Count";
        }

        QCOMPARE(chart.header, QString::fromLatin1(headers[kind]));
        QCOMPARE(chart.pointCount, fields.size());
        QCOMPARE(chart.pointLabels.size(), fields.size());
        QCOMPARE(chart.pointLabels.mid(0, 3), (QStringList{"0\" - .25\"", ".26\" - 1\"", "1.1\" - 3\""}));
        // Reads to the end of the labels, so a surplus point after the expected tail fails as
        // well.
        QCOMPARE(chart.pointLabels.mid(3 + classes), tail);
        QCOMPARE(chart.series.size(), 1);
        QCOMPARE(chart.stacked, false);
        QCOMPARE(chart.yMin, std::optional<double>(0));
        // Percentages have a fixed axis up to 100; the other two charts leave the upper end open,
        // as their values have no natural limit.
        QCOMPARE(chart.yMax, kind == 0 ? std::optional<double>(100) : std::nullopt);
        QCOMPARE(chart.axisLabelFontSize, kind == 0 ? 8 : 0);
        for (int p = 0; p < fields.size(); ++p)
            QCOMPARE(chart.series[0].values[p], std::optional<double>(stored.value(fields[p]).toDouble()));
    }
}

void ChartContentTest::statisticsNeedTwoPlots_data()
{
    QTest::addColumn<int>("plots");
    QTest::addColumn<bool>("defined");
    QTest::newRow("none") << 0 << false;
    QTest::newRow("one") << 1 << false;
    QTest::newRow("two") << 2 << true;
}

// Fewer than two plots empty the three charts, which then say why, whatever the area row
// still holds; two plots draw the stored statistics.
void ChartContentTest::statisticsNeedTwoPlots()
{
    QFETCH(int, plots);
    QFETCH(bool, defined);
    ChartFixture f;
    QList<int> numbers;
    for (int n = 1; n <= plots; ++n)
        numbers << n;
    f.addPlots(numbers);
    // Written for zero and one plot too, so the empty charts cannot be explained by an area row
    // without numbers.
    f.setArea(distinctStatistics());
    const ResultChartsContent content = f.draw(ChartsStatistics);
    const QStringList headers{"Percent Error", "Standard Deviation", "Standard Error"};
    int i = 0;
    for (const auto &chart : {content.chtStatA, content.chtStatB, content.chtStatC}) {
        QVERIFY(chart);
        QCOMPARE(chart->header, headers[i++]);
        if (defined) {
            // Three fine classes, four large ones and five tail quantities; log lengths are off,
            // so there is no piece count point.
            QCOMPARE(chart->pointCount, 12);
            QVERIFY(chart->note.isEmpty());
        } else {
            QCOMPARE(chart->pointCount, 0);
            QVERIFY(chart->series.isEmpty() && chart->pointLabels.isEmpty());
            QCOMPARE(chart->note, QStringLiteral("Statistics need at least two plots."));
        }
    }
}

void ChartContentTest::fieldsWithoutNumbers()
{
    ChartFixture f;
    f.addPlot({{"PlotNumber", 4}, {"TPABrk1", 1.5}, {"TPABrk2", QVariant()}, {"TPABrk3", "none"}});
    // The plot has no number and its TPABrk2 is text. "3.5" still counts as the number 3.5, unlike
    // "none" on the plot above. TPABrk3 is not written at all.
    f.addPlot({{"PlotNumber", QVariant()}, {"TPABrk1", 2.5}, {"TPABrk2", "3.5"}});
    f.setArea({{"TPABrk5", QVariant()}, {"PerrTPABrk2", QVariant()}, {"PerrTPABrk1", 140}});
    f.addPlots({9});

    // A bar without a number is left out; the other bars and plots are drawn.
    const BarChartContent fines = *f.draw(ChartsFines).chtFines;
    // The plot without a number sorts first and has an empty label, although it was added second.
    QCOMPARE(fines.pointLabels, (QStringList{QString(), "4", "9"}));
    QCOMPARE(fines.series[0].values.mid(0, 2), (Values{2.5, 1.5}));
    QCOMPARE(fines.series[1].values.mid(0, 2), (Values{3.5, std::nullopt}));
    // The field that was not written reads as 0 and gives a bar of height 0, while "none" gives no
    // bar.
    QCOMPARE(fines.series[2].values.mid(0, 2), (Values{0.0, std::nullopt}));

    // An empty slice keeps its class text without a value; the sums it is part of are blank.
    const PieChartContent pie = *f.draw(ChartsTotals).chtTotal;
    // TPABrk5 is slice 5: needles, three fine classes and TPABrk4 come before it.
    QCOMPARE(pie.slices[5].value, std::nullopt);
    QCOMPARE(pie.slices[5].legend, QStringLiteral("6.1\" - 9\"   "));
    const QStringList lines = pie.footer.split(u'\r');
    QCOMPARE(lines.size(), 11);
    // The sum over the large classes lacks one term, so blanks replace the number rather than a
    // partial sum. The total KVL on the next line includes that sum and is blank too. The footer
    // keeps its eleven lines.
    QCOMPARE(lines[3], QStringLiteral("   3.1+ \"KVL Loading (t/ac):") + QString(22, u' '));
    QCOMPARE(lines[4], QStringLiteral("   Total KVL Loading (t/ac):") + QString(22, u' '));

    // A statistic without a number draws no bar; one above 100 keeps the 0 to 100 axis.
    const BarChartContent percent = *f.draw(ChartsStatistics).chtStatA;
    QCOMPARE(percent.series[0].values[1], std::nullopt);
    QCOMPARE(percent.series[0].values[0], std::optional<double>(140));
    QCOMPARE(percent.yMax, std::optional<double>(100));
}

void ChartContentTest::missingAreaFieldThrows()
{
    ChartFixture f;
    // With fewer than two plots the statistics charts show a note in place of the stored fields,
    // so two are needed for this check.
    f.addPlots({1, 2});
    // An area recordset without the result fields: the pies and statistics cannot be read.
    f.state.gRsInventoryArea.open(f.state.gConnInventory, QStringLiteral("select ID from InventoryArea;"));
    QVERIFY_THROWS_EXCEPTION(Error, f.draw(ChartsTotals));
    QVERIFY_THROWS_EXCEPTION(Error, f.draw(ChartsStatistics));
    // The bar legends know no break: the calculation's breaks for a first break of 0.
    QCOMPARE(seriesLabels(*f.draw(ChartsLarge).chtLarge),
             QStringList({"3.1\" - 6\"", "6.1\" - 9\"", "9.1\" - 20\"", "20.1\"+"}));
}

void ChartContentTest::otherSetsDrawNothing()
{
    ChartFixture f;
    f.addPlots({1, 2, 3});
    ChartSwitches switches;
    switches.logLengths = true;
    // None of these numbers names a chart set. Drawing them must neither fail nor fill anything,
    // the visibility of the piece pie included.
    for (int set : {0, 6, -1}) {
        const ResultChartsContent content = f.draw(set, 1, 10, switches);
        QVERIFY(!content.chtFines && !content.chtLarge && !content.chtPlotPC && !content.chtLive);
        QVERIFY(!content.chtTotal && !content.chtPC && !content.chtPCVisible);
        QVERIFY(!content.chtStatA && !content.chtStatB && !content.chtStatC);
    }
}

void ChartContentTest::drawingLeavesTheCurrentPlot()
{
    ChartFixture f;
    f.addPlots({1, 2, 3, 4, 5, 6, 7});
    // Positions count from 0, so this is the fifth plot, number 5. Drawing reads through the plots
    // and has to put the recordset back afterwards.
    f.state.gRsPlot.setPosition(4);
    f.state.gRsInventoryArea.moveLast();
    // Counts through the sets as consecutive integers, so a set added between these two is covered
    // without a change here.
    for (int set = ChartsFines; set <= ChartsLive; ++set)
        f.draw(set);
    // The plot number is compared as well, because an equal position alone would not prove that
    // the same plot is current.
    QCOMPARE(f.state.gRsPlot.position(), 4);
    QCOMPARE(f.state.gRsPlot.value("PlotNumber").toInt(), 5);
}

void ChartContentTest::calculatedInventory()
{
    // A photo-series inventory whose plots carry photo loadings; the calculation stores
    // the area means and statistics that the summary and statistics charts show.
    ChartFixture f(InventoryKind::PhotoSeries);
    // One row per plot, with the columns going to TPABrk1 to TPABrk7 in order.
    const double plots[3][7] = {{1, 2, 3, 4, 5, 6, 7}, {2, 2, 5, 0, 1, 6, 9}, {0.5, 4, 1, 8, 5, 0, 2}};
    for (int p = 0; p < 3; ++p) {
        QVariantMap fields{{"PlotNumber", p + 1}, {"HerbTonsPerAcre", p}, {"woodyTonsPerAcre", 2 * p},
                           {"DuffDepthAvg", 1 + p}, {"FuelBedDepthAvg", 3 - p}};
        for (int c = 0; c < 7; ++c)
            fields.insert(QStringLiteral("TPABrk%1").arg(c + 1), plots[p][c]);
        f.addPlot(fields);
    }
    // The calculation has to finish before the charts are drawn: it fills the area row they read,
    // and here no area field is written by hand.
    QVERIFY(CalcInventoryLoadings(f.state, CalcInputs{}).done());

    const PieChartContent pie = *f.draw(ChartsTotals).chtTotal;
    for (int c = 0; c < 7; ++c) {
        // For the fourth class this is (4 + 0 + 8) / 3 = 4, so a plot with a loading of 0 still
        // counts in the mean.
        const double mean = (plots[0][c] + plots[1][c] + plots[2][c]) / 3;
        QVERIFY(pie.slices[1 + c].value);
        // A small tolerance, since the calculation may add and divide in another order than this
        // line. Slice 0 is the needles, hence 1 + c.
        QVERIFY2(std::abs(*pie.slices[1 + c].value - mean) < 1e-9, qPrintable(QStringLiteral("class %1").arg(c + 1)));
    }
    const ResultChartsContent statistics = f.draw(ChartsStatistics);
    for (const auto &chart : {statistics.chtStatA, statistics.chtStatB, statistics.chtStatC}) {
        QVERIFY(chart);
        QCOMPARE(chart->pointCount, 12);
        // Only the presence of a number is checked, not its size: with three plots none of the
        // twelve statistics may be left empty.
        for (int p = 0; p < chart->pointCount; ++p)
            QVERIFY2(chart->series[0].values[p], qPrintable(chart->header + " point " + chart->pointLabels[p]));
    }
}

// Runs with a core application and no display, which is enough because chart contents are plain
// data and no widget is created.
QTEST_GUILESS_MAIN(ChartContentTest)
#include "test_chart_content.moc"
