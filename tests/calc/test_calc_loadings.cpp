// The planar-intercept loadings, and the worked values of both calculations.
#include "CalcFixture.h"
#include "calc/CalcInventoryLoadings.h"
#include "inventory/Connection.h"

#include <QtTest>
#include <functional>

using namespace brn;

namespace {

// Inputs with the log lengths ticked. The default text "50" equals the fixture's stored 3.1+
// transect, so loadings and counts then use the same length; pieceCounts() passes other texts to
// show that the counts follow the text.
CalcInputs logLengths(const QString &transectText = QStringLiteral("50"))
{
    CalcInputs inputs;
    inputs.logLengthsCheckValue = 1;
    inputs.threePlusTransectText = transectText;
    return inputs;
}

// Two plots; the first has one piece row of species row 3 (class-4 gravity 0.4) with
// diameters 5 and 8 and lengths 10 and 20 feet; 3.1+ transect 50 feet, flat ground.
void buildPieceRow(CalcFixture &f)
{
    // Replaces the fixture's 0.034 so that the products come out short: 25 × 0.4 is 10.
    f.setSpecies(3, QStringLiteral("SpGravitySizeCls_4"), 0.4);
    const qint64 plot = f.addPlot({});
    // The plot without pieces makes the plot count 2, so a result that is divided by the number of
    // plots differs from one that isn't.
    f.addPlot({});
    f.addPieces(plot, CalcFixture::speciesText(3), {5, 8}, {10, 20});
}

// One plot per value, with the plot numbers 1, 2, 3 and so on given by addPlot().
void buildPhotoPlots(CalcFixture &f, const QList<QVariant> &tpaBrk1)
{
    for (const QVariant &v : tpaBrk1)
        f.addPlot({{QStringLiteral("TPABrk1"), v}});
}

// Everything needed to repeat a calculation. The kind is kept apart from the builder because the
// fixture takes it in its constructor, before the builder can run.
struct Scenario {
    InventoryKind kind;
    std::function<void(CalcFixture &)> build;
    CalcInputs inputs;
};

// Finds a scenario by the name used in workedValues_data(), so both places must spell it alike. An
// unknown name ends the program in qFatal, which is why no return follows it.
Scenario scenario(const QString &name)
{
    if (name == QLatin1String("piece row"))
        return {InventoryKind::PlanarIntercept, buildPieceRow, logLengths()};
    if (name == QLatin1String("spread 0.5 0.5 2"))
        return {InventoryKind::PhotoSeries, [](CalcFixture &f) { buildPhotoPlots(f, {0.5, 0.5, 2.0}); }, {}};
    if (name == QLatin1String("spread 1 2 3 4"))
        return {InventoryKind::PhotoSeries, [](CalcFixture &f) { buildPhotoPlots(f, {1, 2, 3, 4}); }, {}};
    if (name == QLatin1String("needles"))
        return {InventoryKind::PhotoSeries,
                [](CalcFixture &f) {
                    // The other foliage columns of row 4 hold 1.04, 2.04 and so on, so the small
                    // expected result can only come from FlgeClass5, the column that a DBH of 8
                    // has to select.
                    f.setSpecies(4, QStringLiteral("FlgeClass5"), 0.2);
                    f.setArea({{"Species1", CalcFixture::speciesCode(4)}, {"SpeciesPercent1", 30}, {"Species1DBH", 8},
                               {"NeedlesRetainedPercent", 50}});
                    f.addPlot({{"TPABrk1", 1}, {"TPABrk2", 2}, {"TPABrk3", 3}});
                },
                {}};
    if (name == QLatin1String("photo totals"))
        return {InventoryKind::PhotoSeries,
                [](CalcFixture &f) {
                    // Class k gets the loading k, so the totals show which classes were added: 1 +
                    // 2 + 3 = 6 and 4 + 5 + 6 + 7 = 22.
                    QVariantMap plot;
                    for (int k = 1; k <= 7; ++k)
                        plot.insert(QStringLiteral("TPABrk%1").arg(k), k);
                    f.addPlot(plot);
                },
                {}};
    qFatal("no scenario %s", qPrintable(name));
}

}

// Each slot builds a fixture of its own, so no test sees another's data. A slot whose name ends in
// _data supplies the table rows for the slot of the same name.
class TestCalcLoadings : public QObject {
    Q_OBJECT
private slots:
    // One row checks one stored field. Rows that share a scenario build and calculate it anew each
    // time, so they don't depend on their order.
    void workedValues_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<qint64>("row");
        QTest::addColumn<double>("expected");
        // Converts the literals to QString, because the type streamed into a row has to match the
        // type its column was declared with.
        auto add = [](const char *scenario, const char *table, const char *field, qint64 row, double expected) {
            QTest::addRow("%s: %s.%s", scenario, table, field)
                << QString::fromLatin1(scenario) << QString::fromLatin1(table) << QString::fromLatin1(field) << row << expected;
        };
        // Loadings 25 × 0.4 × 11.64 ÷ 50 and 64 × 0.4 × 11.64 ÷ 50; the row holds them ÷ 2 plots.
        add("piece row", "Plot", "TPABrk4", 1, 2.328);
        // Under the default breaks the diameter 5 falls in class 4 and 8 in class 5: 25 × 0.4 ×
        // 11.64 ÷ 50 = 2.328 and 64 × 0.4 × 11.64 ÷ 50 = 5.95968.
        add("piece row", "Plot", "TPABrk5", 1, 5.95968);
        add("piece row", "Plot", "TPABrk6", 1, 0);
        add("piece row", "Plot", "TotTPA3Plus", 1, 2.328 + 5.95968);
        // Mind the spelling: the piece table's loading columns are TPABkr4 and so on, while its
        // volume columns, and the loading columns of the plot and area tables, are written with
        // Brk.
        add("piece row", "Material3Plus", "TPABkr4", 1, 2.328 / 2);
        add("piece row", "Material3Plus", "TPABkr5", 1, 5.95968 / 2);
        // The volume is the loading × 32.05 ÷ gravity: 2.328 × 32.05 ÷ 0.4 = 186.531 for the plot,
        // and half of it, 93.2655, in the piece row because there are two plots.
        add("piece row", "Material3Plus", "CFPABrk4", 1, 2.328 * 32.05 / 0.4 / 2);
        add("piece row", "Material3Plus", "CFPABrk5", 1, 5.95968 * 32.05 / 0.4 / 2);
        add("piece row", "Plot", "CFPABrk5", 1, 5.95968 * 32.05 / 0.4);
        add("piece row", "InventoryArea", "TPABrk4", 1, 2.328 / 2);
        // Pieces per acre (68424 ÷ 50) × 1/10 and × 1/20.
        add("piece row", "Plot", "pcBrk4", 1, 136.848);
        // 68424 ÷ 50 = 1368.48; divided by the lengths 10 and 20 it gives 136.848 and 68.424.
        add("piece row", "Plot", "pcBrk5", 1, 68.424);
        add("piece row", "Plot", "Totpc", 1, 136.848 + 68.424);
        add("piece row", "Material3Plus", "pcBrk4", 1, 68.424);
        add("piece row", "Material3Plus", "pcBrk5", 1, 34.212);
        add("piece row", "Material3Plus", "Totpc", 1, 68.424 + 34.212);
        // The second plot has no pieces and must hold 0, not the counts of the plot calculated
        // before it.
        add("piece row", "Plot", "pcBrk4", 2, 0);
        add("piece row", "InventoryArea", "pcBrk4", 1, 68.424);
        add("piece row", "InventoryArea", "Totpc", 1, (136.848 + 68.424) / 2);
        // The mean is 1 and the squared deviations are 0.25, 0.25 and 1. Their sum 1.5 is divided
        // by n - 1 = 2, giving 0.75 under the root; the standard error is √0.75 ÷ √3 = 0.5, which
        // is 50 percent of the mean.
        add("spread 0.5 0.5 2", "InventoryArea", "TPABrk1", 1, 1.0);
        add("spread 0.5 0.5 2", "InventoryArea", "StdTPABrk1", 1, std::sqrt(0.75));
        add("spread 0.5 0.5 2", "InventoryArea", "SerrTPABrk1", 1, 0.5);
        add("spread 0.5 0.5 2", "InventoryArea", "PerrTPABrk1", 1, 50.00);
        // The mean is 2.5 and the squared deviations add up to 5, divided by n - 1 = 3.
        add("spread 1 2 3 4", "InventoryArea", "StdTPABrk1", 1, std::sqrt(5.0 / 3));
        add("spread 1 2 3 4", "InventoryArea", "SerrTPABrk1", 1, std::sqrt(5.0 / 3) / 2);
        // 0.645497 ÷ 2.5 is 25.8199 percent; the stored figure is rounded to two decimals, so an
        // unrounded result would fail here.
        add("spread 1 2 3 4", "InventoryArea", "PerrTPABrk1", 1, 25.82);
        // The plot's total 6 × 30 percent × foliage 0.2 × 50 percent retained = 0.18.
        add("needles", "InventoryArea", "tpaneedles", 1, 0.18);
        add("photo totals", "Plot", "TotTPA0to3", 1, 6);
        add("photo totals", "Plot", "TotTPA3Plus", 1, 22);
        add("photo totals", "Plot", "TotTPAPlot", 1, 28);
        add("photo totals", "InventoryArea", "tpatotal", 1, 28);
    }

    // The fixture is made with the scenario's kind, then filled, calculated and read back.
    void workedValues()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(qint64, row);
        QFETCH(double, expected);
        // The leading :: is needed because the QString fetched above has the same name and hides
        // the function.
        const Scenario s = ::scenario(scenario);
        CalcFixture f(s.kind);
        s.build(f);
        QVERIFY(f.calculate(s.inputs).done());
        COMPARE_NEAR(f.number(table, field, row), expected);
    }

    // One diameter in one piece row: the loading class it adds to and the count class it is
    // counted in (0: none), by the class breaks.
    void sizeClassBoundaries_data()
    {
        // Loadings and counts don't share their class limits, so each diameter has two expected
        // classes.
        QTest::addColumn<double>("diameter");
        QTest::addColumn<QVariantList>("breaks");
        QTest::addColumn<int>("loadingClass");
        QTest::addColumn<int>("countClass");
        const QVariantList standard{6, 9, 20};
        // A piece below 4 still adds to the loading of class 4 but is not counted; counting starts
        // at exactly 4.
        QTest::newRow("3.9") << 3.9 << standard << 4 << 0;
        QTest::newRow("4") << 4.0 << standard << 4 << 4;
        QTest::newRow("6") << 6.0 << standard << 4 << 4;
        // Loading class 5 begins right above 6, count class 5 only at 6.1, so 6.05 is loaded but
        // counted nowhere. The row for 9.05 shows the same gap before class 6.
        QTest::newRow("6.05") << 6.05 << standard << 5 << 0;
        QTest::newRow("6.1") << 6.1 << standard << 5 << 5;
        QTest::newRow("9") << 9.0 << standard << 5 << 5;
        QTest::newRow("9.05") << 9.05 << standard << 6 << 0;
        QTest::newRow("9.5") << 9.5 << standard << 6 << 6;
        QTest::newRow("20") << 20.0 << standard << 6 << 6;
        // There is no such gap at the last break: 20.05 is already counted in class 7.
        QTest::newRow("20.05") << 20.05 << standard << 7 << 7;
        QTest::newRow("20.1") << 20.1 << standard << 7 << 7;
        // A first break of 0 discards the other two as well. With 12 kept as the second break, a
        // diameter of 10 could not reach class 6; with 6, 9 and 20 it does.
        QTest::newRow("first break 0: 6, 9, 20") << 10.0 << QVariantList{0, 12, 30} << 6 << 6;
        // With a second break of 0 the loading classes end at 5, so 15 and 35 both load class 5.
        // The counts still go on to the later classes, 6 for 15 and 7 for 35.
        QTest::newRow("10, 0, 30: above 10 is class 5") << 15.0 << QVariantList{10, 0, 30} << 5 << 6;
        QTest::newRow("10, 0, 30: above 30") << 35.0 << QVariantList{10, 0, 30} << 5 << 7;
        QTest::newRow("6, 9, 0: 25") << 25.0 << QVariantList{6, 9, 0} << 6 << 7;
        // With a last break of 0 even 3.9 lies above it and is counted in class 7, although under
        // the standard breaks it is not counted at all. Its loading stays in class 4.
        QTest::newRow("6, 9, 0: 3.9") << 3.9 << QVariantList{6, 9, 0} << 4 << 7;
        // Two breaks of 0: the loading stops at class 5, while the count goes to class 7.
        QTest::newRow("8, 0, 0") << 10.0 << QVariantList{8, 0, 0} << 5 << 7;
    }

    // A single piece of 10 feet, so at most one loading class and one count class may be filled.
    void sizeClassBoundaries()
    {
        QFETCH(double, diameter);
        QFETCH(QVariantList, breaks);
        QFETCH(int, loadingClass);
        QFETCH(int, countClass);
        CalcFixture f;
        f.setArea({{"Lrgebrk1", breaks[0]}, {"Lrgebrk2", breaks[1]}, {"Lrgebrk3", breaks[2]}});
        const qint64 plot = f.addPlot({});
        f.addPieces(plot, CalcFixture::speciesText(3), {diameter}, {10});
        QVERIFY(f.calculate(logLengths()).done());
        // The area keeps the fixture's 3.1+ transect of 50 feet, and gravity(3, 4) is 0.034.
        const double loading = diameter * diameter * CalcFixture::gravity(3, 4) * 11.64 / 50;
        // Checks the four classes each time, so a piece that also lands in a neighboring class
        // fails the test. A counted piece gives 68424 ÷ 50 ÷ 10 = 136.848.
        for (int j = 4; j <= 7; ++j) {
            COMPARE_NEAR(f.number("Plot", QStringLiteral("TPABrk%1").arg(j), plot), j == loadingClass ? loading : 0.0);
            COMPARE_NEAR(f.number("Plot", QStringLiteral("pcBrk%1").arg(j), plot), j == countClass ? 68424.0 / 50 / 10 : 0.0);
        }
    }

    // One plot with 10 intercepts of every fine class over 10 feet on flat ground, so each
    // fine loading is the class's correction factor times its weighted coefficient. The
    // fixture's coefficient of class k in row r is 100k + r (Slash) or 100k + 50 + r (NonSlash).
    void composition_data()
    {
        // The columns up to useChinkapin are input; weights, slash and factors describe the
        // expected result, which composition() works out from them.
        QTest::addColumn<QStringList>("codeOfRow");   // "row=code" changes to the lookup table
        QTest::addColumn<QStringList>("species");     // Species1..3
        QTest::addColumn<QVariantList>("percents");   // SpeciesPercent1..3
        QTest::addColumn<int>("ageClass");            // stored; nothing selected in the list
        QTest::addColumn<bool>("useChinkapin");
        QTest::addColumn<QVariantList>("weights");    // percent, row, percent, row, ...
        QTest::addColumn<bool>("slash");
        QTest::addColumn<QVariantList>("factors");
        // Unused species slots hold a single blank, as in the fixture's default area.
        const QStringList none{" ", " ", " "};
        const QVariantList noPercent{0, 0, 0};
        // The factors for classes 1 to 3 that the rows with age class 1 or 0 expect, whichever
        // species is entered.
        const QVariantList natural{1.13, 1.13, 1.13};
        const QString code5 = CalcFixture::speciesCode(5);
        const QString code8 = CalcFixture::speciesCode(8);
        // Without percents the full weight of 100 goes to one row: 20 with chinkapin, 25 without.
        QTest::newRow("no percent, chinkapin") << QStringList() << none << noPercent << 1 << true
                                               << QVariantList{100, 20} << true << natural;
        QTest::newRow("no percent, mixed") << QStringList() << none << noPercent << 1 << false
                                           << QVariantList{100, 25} << true << natural;
        // Code 122 is given to row 7 but has no percent, so row 20 takes the whole weight and the
        // factors are those of age 2 without a dominant 122.
        QTest::newRow("no percent, 122 never dominant") << QStringList{"7=122"} << QStringList{"122", " ", " "}
                                                        << noPercent << 2 << true << QVariantList{100, 20} << false
                                                        << QVariantList{1.4, 1.13, 1.1};
        // Exactly 50 percent is not enough for 122 to be dominant; the next row, at 51, gets the
        // other set of factors. The remainder of 0 for row 20 adds nothing.
        QTest::newRow("122 at 50 percent, age 2") << QStringList{"7=122"} << QStringList{"122", code5, " "}
                                                  << QVariantList{50, 50, 0} << 2 << true
                                                  << QVariantList{50, 7, 50, 5, 0, 20} << false << QVariantList{1.4, 1.13, 1.1};
        QTest::newRow("122 at 51 percent, age 2") << QStringList{"7=122"} << QStringList{"122", code5, " "}
                                                  << QVariantList{51, 49, 0} << 2 << true
                                                  << QVariantList{51, 7, 49, 5, 0, 20} << false << QVariantList{1.25, 1.25, 1.22};
        // At age class 1 a dominant 122 changes nothing: Slash coefficients and natural factors
        // apply, and the missing 49 percent goes to row 20.
        QTest::newRow("122 at 51 percent, age 1") << QStringList{"7=122"} << QStringList{"122", " ", " "}
                                                  << QVariantList{51, 0, 0} << 1 << true
                                                  << QVariantList{51, 7, 49, 20} << true << natural;
        // A dominant 122 has the same factors at age 3 as at age 2.
        QTest::newRow("122 at 60 percent, age 3") << QStringList{"7=122"} << QStringList{"122", " ", " "}
                                                  << QVariantList{60, 0, 0} << 3 << true
                                                  << QVariantList{60, 7, 40, 20} << false << QVariantList{1.25, 1.25, 1.22};
        // Without a dominant 122 the first factor is 1.15 here, against 1.4 at age 2.
        QTest::newRow("age 4 as age 3") << QStringList() << QStringList{code5, " ", " "} << QVariantList{60, 0, 0} << 4
                                        << true << QVariantList{60, 5, 40, 20} << false << QVariantList{1.15, 1.13, 1.1};
        // The two slots of 122 are not added up for the dominance test: together they hold 60
        // percent, but the largest single slot is the other species with 40.
        QTest::newRow("122 twice at 30, other at 40") << QStringList{"7=122"} << QStringList{"122", "122", code5}
                                                      << QVariantList{30, 30, 40} << 2 << true
                                                      << QVariantList{30, 7, 30, 7, 40, 5} << false
                                                      << QVariantList{1.4, 1.13, 1.1};
        // 122 has 60 percent but stands second, so the equal first slot stays dominant. The
        // percents add up to 120, which leaves row 20 a weight of -20.
        QTest::newRow("a tie keeps the earlier slot") << QStringList{"7=122"} << QStringList{code5, "122", " "}
                                                     << QVariantList{60, 60, 0} << 2 << true
                                                     << QVariantList{60, 5, 60, 7, -20, 20} << false
                                                     << QVariantList{1.4, 1.13, 1.1};
        QTest::newRow("remainder 0") << QStringList() << QStringList{code5, code8, CalcFixture::speciesCode(9)}
                                     << QVariantList{50, 30, 20} << 1 << true << QVariantList{50, 5, 30, 8, 20, 9}
                                     << true << natural;
        // A negative remainder is calculated, not cut off at 0. For class 1: (40 × 105 + 40 × 108
        // + 40 × 109 - 20 × 120) ÷ 100 = 104.8, times 1.13 = 118.424.
        QTest::newRow("remainder -20") << QStringList() << QStringList{code5, code8, CalcFixture::speciesCode(9)}
                                       << QVariantList{40, 40, 40} << 1 << true
                                       << QVariantList{40, 5, 40, 8, 40, 9, -20, 20} << true << natural;
        // Rows 5 and 12 now both hold the code; the search doesn't stop at the first match.
        QTest::newRow("last matching row wins") << QStringList{"12=" + code5} << QStringList{code5, " ", " "}
                                                << QVariantList{100, 0, 0} << 1 << true << QVariantList{100, 12}
                                                << true << natural;
        // Rows 5 and 22 both match. The later one wins and is then replaced by row 20, so the
        // result is neither row's own coefficient.
        QTest::newRow("rows 21 to 25 become 20") << QStringList{"22=" + code5} << QStringList{code5, " ", " "}
                                                 << QVariantList{100, 0, 0} << 1 << true << QVariantList{100, 20}
                                                 << true << natural;
        QTest::newRow("row 21 alone becomes 20") << QStringList() << QStringList{CalcFixture::speciesCode(21), " ", " "}
                                                 << QVariantList{100, 0, 0} << 1 << true << QVariantList{100, 20}
                                                 << true << natural;
        // The code isn't found although the row is loaded, and the 100 percent falls to row 20.
        // The piece rows, which search by text, do find row 26, as pieceRowSpecies_data() shows.
        QTest::newRow("row 26 is not searched") << QStringList() << QStringList{CalcFixture::speciesCode(26), " ", " "}
                                                << QVariantList{100, 0, 0} << 1 << true << QVariantList{100, 20}
                                                << true << natural;
        QTest::newRow("code only in row 27") << QStringList() << QStringList{CalcFixture::speciesCode(27), " ", " "}
                                             << QVariantList{100, 0, 0} << 1 << true << QVariantList{100, 20}
                                             << true << natural;
        // "015" and "15" differ as text; a text comparison would miss row 5 and end at row 20.
        QTest::newRow("codes compared as numbers") << QStringList{"5=015"} << QStringList{"15", " ", " "}
                                                   << QVariantList{100, 0, 0} << 1 << true << QVariantList{100, 5}
                                                   << true << natural;
        // The remainder is taken from the whole number: 100 - 50 = 50 for row 20, not 49.5.
        QTest::newRow("percent 50.5 read as 50") << QStringList() << QStringList{code5, " ", " "}
                                                 << QVariantList{50.5, 0, 0} << 1 << true
                                                 << QVariantList{50, 5, 50, 20} << true << natural;
        // Age class 0 is accepted, unlike -1 in ageClassOutOfRangeWritesNothing_data(), and pairs
        // NonSlash coefficients with factors that otherwise go with Slash.
        QTest::newRow("age class 0: NonSlash, natural factors") << QStringList() << QStringList{code5, " ", " "}
                                                                << QVariantList{100, 0, 0} << 0 << true
                                                                << QVariantList{100, 5} << false << natural;
    }

    // Recalculates each loading from the row's weights instead of holding expected numbers, so the
    // table says which species row has to be used.
    void composition()
    {
        QFETCH(QStringList, codeOfRow);
        QFETCH(QStringList, species);
        QFETCH(QVariantList, percents);
        QFETCH(int, ageClass);
        QFETCH(bool, useChinkapin);
        QFETCH(QVariantList, weights);
        QFETCH(bool, slash);
        QFETCH(QVariantList, factors);
        // Thirty rows, so that codes in rows 26 and 27 exist in the table and are missed by the
        // search, not by their absence.
        CalcFixture f(InventoryKind::PlanarIntercept, 30);
        // "7=122" is split at the equals sign: row 7 gets the code 122.
        for (const QString &change : codeOfRow)
            f.setSpecies(change.section(u'=', 0, 0).toInt(), QStringLiteral("SpeciesCode"), change.section(u'=', 1));
        f.setArea({{"Species1", species[0]}, {"Species2", species[1]}, {"Species3", species[2]},
                   {"SpeciesPercent1", percents[0]}, {"SpeciesPercent2", percents[1]}, {"SpeciesPercent3", percents[2]},
                   {"AgeClass", ageClass}});
        // Ten intercepts over 10 feet cancel out, which leaves factor × coefficient.
        const qint64 plot = f.addPlot({{"ParticleCount0_25", 10}, {"ParticleCount25_1", 10}, {"ParticleCount1_3", 10}});
        CalcInputs inputs;
        inputs.useChinkapin = useChinkapin;
        QVERIFY(f.calculate(inputs).done());
        // For "no percent, chinkapin" and class 1: weight 100 × coefficient 120 ÷ 100 = 120, times
        // 1.13 = 135.6.
        for (int k = 1; k <= 3; ++k) {
            double weighted = 0;
            for (int i = 0; i < weights.size(); i += 2) {
                const int row = weights[i + 1].toInt();
                weighted += weights[i].toDouble()
                          * (slash ? CalcFixture::slashCoefficient(row, k) : CalcFixture::nonSlashCoefficient(row, k));
            }
            COMPARE_NEAR(f.number("Plot", QStringLiteral("TPABrk%1").arg(k), plot), factors[k - 1].toDouble() * weighted / 100);
        }
    }

    // The list's selection, read as an integer, stands before the stored age class.
    void ageClassSource_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("listPosition");   // 0: nothing selected
        QTest::addColumn<bool>("slash");
        QTest::addColumn<double>("factor1");
        // In each row the stored class and the expected result are chosen so that taking the wrong
        // source gives another coefficient or factor.
        QTest::newRow("list wins") << 1 << 2 << false << 1.4;
        QTest::newRow("nothing selected: stored") << 2 << 0 << false << 1.4;
        QTest::newRow("list 1 over stored 3") << 3 << 1 << true << 1.13;
    }

    void ageClassSource()
    {
        QFETCH(int, stored);
        QFETCH(int, listPosition);
        QFETCH(bool, slash);
        QFETCH(double, factor1);
        CalcFixture f;
        f.setArea({{"AgeClass", stored}});
        const qint64 plot = f.addPlot({{"ParticleCount0_25", 10}});
        CalcInputs inputs;
        // Position 0 stands for no selection, so the input is left at its default instead of being
        // set to 0.
        if (listPosition)
            inputs.ageClassPosition = listPosition;
        QVERIFY(f.calculate(inputs).done());
        // No species is entered, so row 20 applies: 120 for Slash, 170 for NonSlash. The row "list
        // wins" therefore expects 1.4 × 170 = 238.
        const double coefficient = slash ? CalcFixture::slashCoefficient(20, 1) : CalcFixture::nonSlashCoefficient(20, 1);
        COMPARE_NEAR(f.number("Plot", "TPABrk1", plot), factor1 * coefficient);
    }

    // Fine loading of class 1 with no composition (row 20's Slash coefficient, factor 1.13).
    void fineLoading_data()
    {
        QTest::addColumn<QVariant>("slope");
        QTest::addColumn<QVariant>("transect");
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<double>("expected");
        // 1.13 × 120 = 135.6, the loading at 10 intercepts over 10 feet on flat ground.
        const double base = 1.13 * CalcFixture::slashCoefficient(20, 1);
        QTest::newRow("flat") << QVariant(0) << QVariant(10) << QVariant(10) << base;
        // The slope factor is √(1 + (slope ÷ 100)²): √2 at 100 percent, and √1.5625 = 1.25 at 75
        // percent.
        QTest::newRow("slope 100 percent") << QVariant(100) << QVariant(10) << QVariant(10) << base * std::sqrt(2.0);
        QTest::newRow("slope 75 percent") << QVariant(75) << QVariant(10) << QVariant(10) << base * 1.25;
        // Halves go to the even number: 10.5 becomes 10 but 11.5 becomes 12. In both rows the
        // count equals the rounded length, so the loading stays at the base value.
        QTest::newRow("transect 10.5 is 10") << QVariant(0) << QVariant(10.5) << QVariant(10) << base;
        QTest::newRow("transect 11.5 is 12") << QVariant(0) << QVariant(11.5) << QVariant(12) << base;
        // A transect that rounds to 0 gives a loading of 0, not a division by zero.
        QTest::newRow("transect 0.4 is 0") << QVariant(0) << QVariant(0.4) << QVariant(10) << 0.0;
        QTest::newRow("count 0") << QVariant(30) << QVariant(10) << QVariant(0) << 0.0;
        QTest::newRow("count 10.5 is 10") << QVariant(0) << QVariant(10) << QVariant(10.5) << base;
        // An invalid QVariant is stored as a database null, so this row and the next one test
        // empty fields, not zeros.
        QTest::newRow("empty count is 0") << QVariant(0) << QVariant(10) << QVariant() << 0.0;
        QTest::newRow("empty slope is flat") << QVariant() << QVariant(10) << QVariant(10) << base;
    }

    void fineLoading()
    {
        QFETCH(QVariant, slope);
        QFETCH(QVariant, transect);
        QFETCH(QVariant, count);
        QFETCH(double, expected);
        CalcFixture f;
        // The class 1 transect is an area field, so it applies to the steep first plot as well.
        f.setArea({{"TrnsLen0_25", transect}});
        // A steep plot with many intercepts first: nothing of it may reach the next plot.
        f.addPlot({{"TrnsSlope", 200}, {"ParticleCount0_25", 99}});
        const qint64 plot = f.addPlot({{"TrnsSlope", slope}, {"ParticleCount0_25", count}});
        QVERIFY(f.calculate().done());
        COMPARE_NEAR(f.number("Plot", "TPABrk1", plot), expected);
        // The volume uses the class 1 gravity of the same row 20, which is 0.201.
        COMPARE_NEAR(f.number("Plot", "CFPABrk1", plot), expected * 32.05 / CalcFixture::gravity(20, 1));
    }

    // Follows two unlike plots from their own results to the area's means, to show which values
    // are added up, averaged or left out.
    void plotResultsAndAreaMeans()
    {
        CalcFixture f;
        // Ten feet instead of the fixture's 50, so the piece loadings below are divided by 10.
        f.setArea({{"TrnsLen3", 10}});
        // Plot 2 first in the table: plots are visited by number, the area sums don't care.
        const qint64 second = f.addPlot({{"PlotNumber", 2}, {"DuffDepth1", 1}, {"DuffDepth2", 2},
                                         {"FuelBedDepth1", 1}, {"FuelBedDepth2", 2}, {"FuelBedDepth3", 6},
                                         {"HerbTonsPerAcre", 0.5}, {"woodyTonsPerAcre", 0.25}, {"tpaneedles", 0.5},
                                         {"ParticleCount1_3", 3}});
        const qint64 first = f.addPlot({{"PlotNumber", 1}, {"HerbTonsPerAcre", 1.5}, {"woodyTonsPerAcre", QVariant()}});
        // Two species: the rows' own loadings add up, the plot's volume takes the gravity of
        // the row read last.
        f.addPieces(second, CalcFixture::speciesText(2), {5});
        f.addPieces(second, CalcFixture::speciesText(9), {5});
        QVERIFY(f.calculate().done());

        // w2 = 25 × 0.024 × 11.64 ÷ 10 = 0.6984 and w9 = 25 × 0.094 × 11.64 ÷ 10 = 2.7354.
        const double w2 = 25 * CalcFixture::gravity(2, 4) * 11.64 / 10;
        const double w9 = 25 * CalcFixture::gravity(9, 4) * 11.64 / 10;
        COMPARE_NEAR(f.number("Plot", "TPABrk4", second), w2 + w9);
        COMPARE_NEAR(f.number("Plot", "CFPABrk4", second), (w2 + w9) * 32.05 / CalcFixture::gravity(9, 4));
        // The first piece row keeps its own species' gravity, unlike the plot's volume above, and
        // is divided by the two plots.
        COMPARE_NEAR(f.number("Material3Plus", "CFPABrk4", 1), w2 * 32.05 / CalcFixture::gravity(2, 4) / 2);
        // Duff is averaged over two depths, (1 + 2) ÷ 2 = 1.5, the fuel bed over three, (1 + 2 +
        // 6) ÷ 3 = 3.
        COMPARE_NEAR(f.number("Plot", "DuffDepthAvg", second), 1.5);
        COMPARE_NEAR(f.number("Plot", "FuelBedDepthAvg", second), 3);
        COMPARE_NEAR(f.number("Plot", "TotLive", second), 0.75);
        // 3 intercepts × 1.13 × 320 ÷ 10 feet = 108.48.
        const double fine3 = 3 * 1.13 * CalcFixture::slashCoefficient(20, 3) / 10;
        COMPARE_NEAR(f.number("Plot", "TotTPA0to3", second), fine3);
        COMPARE_NEAR(f.number("Plot", "TotTPAPlot", second), fine3 + w2 + w9);
        // A plot without pieces: nothing in the 3.1+ classes, its total is its fine total.
        COMPARE_NEAR(f.number("Plot", "TPABrk4", first), 0);
        COMPARE_NEAR(f.number("Plot", "CFPABrk4", first), 0);
        COMPARE_NEAR(f.number("Plot", "TotTPAPlot", first), 0);
        // An empty shrub loading counts as 0 in the totals and means.
        COMPARE_NEAR(f.number("Plot", "TotLive", first), 1.5);
        // Means are divided by both plots even where one value is empty: herbs (0.5 + 1.5) ÷ 2 =
        // 1, shrubs 0.25 ÷ 2 = 0.125.
        COMPARE_NEAR(f.number("InventoryArea", "HerbTonsPerAcre"), 1.0);
        COMPARE_NEAR(f.number("InventoryArea", "woodyTonsPerAcre"), 0.125);
        COMPARE_NEAR(f.number("InventoryArea", "TotLive"), 1.125);
        COMPARE_NEAR(f.number("InventoryArea", "TPABrk4"), (w2 + w9) / 2);
        COMPARE_NEAR(f.number("InventoryArea", "CFPABrk4"), (w2 + w9) * 32.05 / CalcFixture::gravity(9, 4) / 2);
        COMPARE_NEAR(f.number("InventoryArea", "TotTPA3Plus"), (w2 + w9) / 2);
        // The area total adds the plots' needle loadings.
        COMPARE_NEAR(f.number("InventoryArea", "tpatotal"), (fine3 + w2 + w9 + 0.5) / 2);
        COMPARE_NEAR(f.number("InventoryArea", "DuffDepthAvg"), 0.75);
        // The shrub deviation is taken over the one plot that has a value.
        QVERIFY(!f.value("InventoryArea", "stdwoodyTPA").isValid());
        COMPARE_NEAR(f.number("InventoryArea", "stdherbTPA"), std::sqrt(0.5));
    }

    void pieceRowSpecies_data()
    {
        QTest::addColumn<int>("speciesRows");
        QTest::addColumn<QVariant>("species");
        QTest::addColumn<int>("gravityRow");    // 0: no loading
        QTest::newRow("exact text") << 26 << QVariant(CalcFixture::speciesText(9)) << 9;
        // Blanks at both ends are ignored, but letter case is not, as the next row shows.
        QTest::newRow("blanks around the text") << 26 << QVariant("  " + CalcFixture::speciesText(9) + "  ") << 9;
        QTest::newRow("other letter case: row 1") << 26 << QVariant(CalcFixture::speciesText(9).toUpper()) << 1;
        // A text that matches nothing doesn't drop the piece: it is calculated with the gravity of
        // row 1.
        QTest::newRow("unknown text: row 1") << 26 << QVariant("Oak") << 1;
        QTest::newRow("row 26 by text") << 26 << QVariant(CalcFixture::speciesText(26)) << 26;
        // The text stands in the table's row 27, but loading stops at 26, so it counts as unknown.
        QTest::newRow("row 27 is not loaded: row 1") << 30 << QVariant(CalcFixture::speciesText(27)) << 1;
        // The same blank text has two outcomes. With 26 rows loaded nothing matches it and row 1
        // is used; with 20 it meets an unloaded row, and the piece gets no loading.
        QTest::newRow("blanks: row 1 of a full table") << 26 << QVariant("  ") << 1;
        QTest::newRow("blanks: an unloaded row, no loading") << 20 << QVariant("  ") << 0;
    }

    void pieceRowSpecies()
    {
        QFETCH(int, speciesRows);
        QFETCH(QVariant, species);
        QFETCH(int, gravityRow);
        CalcFixture f(InventoryKind::PlanarIntercept, speciesRows);
        const qint64 plot = f.addPlot({});
        f.addPieces(plot, species, {5});
        QVERIFY(f.calculate().done());
        // For row 9 this is 25 × 0.094 × 11.64 ÷ 50 = 0.54708. A gravityRow of 0 also avoids
        // dividing by a gravity that doesn't exist.
        const double loading = gravityRow ? 25 * CalcFixture::gravity(gravityRow, 4) * 11.64 / 50 : 0.0;
        COMPARE_NEAR(f.number("Material3Plus", "TPABkr4"), loading);
        COMPARE_NEAR(f.number("Material3Plus", "CFPABrk4"), gravityRow ? loading * 32.05 / CalcFixture::gravity(gravityRow, 4) : 0.0);
    }

    void rowWithoutSpeciesOnlyLosesItsCounts()
    {
        CalcFixture f;
        const qint64 plot = f.addPlot({});
        const qint64 row = f.addPieces(plot, QVariant(), {5}, {10});
        // The nines mark old results: whatever still reads 9 afterwards was not written by the
        // run.
        f.state.gConnInventory.exec(QStringLiteral("UPDATE Material3Plus SET TPABkr4 = 9, pcBrk4 = 9, Totpc = 9"));
        QVERIFY(f.calculate(logLengths()).done());
        // With a null species the row's old loading stays, its counts are set to 0, and neither
        // the piece nor the stale 9 reaches the plot.
        COMPARE_NEAR(f.number("Material3Plus", "TPABkr4", row), 9);
        COMPARE_NEAR(f.number("Material3Plus", "pcBrk4", row), 0);
        COMPARE_NEAR(f.number("Material3Plus", "Totpc", row), 0);
        COMPARE_NEAR(f.number("Plot", "TPABrk4", plot), 0);
    }

    void pieceCounts_data()
    {
        QTest::addColumn<int>("checkValue");
        QTest::addColumn<QString>("transectText");
        QTest::addColumn<QList<double>>("lengths");
        QTest::addColumn<double>("expectedClass4");
        // Each piece adds the inverse of its length: 1368.48 × (1/10 + 1/10) = 273.696.
        QTest::newRow("ticked") << 1 << "50" << QList<double>{10, 10} << 68424.0 / 50 * 0.2;
        QTest::newRow("not ticked") << 0 << "50" << QList<double>{10, 10} << 0.0;
        // Just the value 1 turns the counts on; the grayed state 2 acts like unticked.
        QTest::newRow("grayed") << 2 << "50" << QList<double>{10, 10} << 0.0;
        // An empty box gives counts of 0 without a division by zero or a failed run.
        QTest::newRow("empty transect box") << 1 << "" << QList<double>{10, 10} << 0.0;
        // The leading number is read and the rest ignored: 68424 ÷ 40 × 0.2 = 342.12.
        QTest::newRow("text after the number") << 1 << " 40 ft" << QList<double>{10, 10} << 68424.0 / 40 * 0.2;
        // Unlike the stored transect lengths, which are rounded to whole feet, the text keeps its
        // fraction.
        QTest::newRow("box not rounded") << 1 << "12.5" << QList<double>{10, 10} << 68424.0 / 12.5 * 0.2;
        // A length of 0 has no inverse, so that piece is left out of the sum and the other one
        // still counts.
        QTest::newRow("length 0 not counted") << 1 << "50" << QList<double>{10, 0} << 68424.0 / 50 * 0.1;
        QTest::newRow("all lengths 0") << 1 << "50" << QList<double>{0, 0} << 0.0;
    }

    void pieceCounts()
    {
        QFETCH(int, checkValue);
        QFETCH(QString, transectText);
        QFETCH(QList<double>, lengths);
        QFETCH(double, expectedClass4);
        CalcFixture f;
        const qint64 plot = f.addPlot({});
        // Diameters 5 and 6 are both in class 4, so one field holds the whole count and must equal
        // the row's total.
        const qint64 row = f.addPieces(plot, CalcFixture::speciesText(3), {5, 6}, lengths);
        // Counts of an earlier calculation must not survive.
        f.state.gConnInventory.exec(QStringLiteral("UPDATE Material3Plus SET pcBrk4 = 7, Totpc = 7"));
        CalcInputs inputs = logLengths(transectText);
        // Overrides the tick that logLengths() sets.
        inputs.logLengthsCheckValue = checkValue;
        QVERIFY(f.calculate(inputs).done());
        // With a single plot there is nothing to divide, so piece row, plot and area hold the same
        // count.
        COMPARE_NEAR(f.number("Material3Plus", "pcBrk4", row), expectedClass4);
        COMPARE_NEAR(f.number("Material3Plus", "Totpc", row), expectedClass4);
        COMPARE_NEAR(f.number("Plot", "pcBrk4", plot), expectedClass4);
        COMPARE_NEAR(f.number("InventoryArea", "Totpc"), expectedClass4);
        // The loadings don't depend on the counts.
        COMPARE_NEAR(f.number("Plot", "TPABrk4", plot), 61 * CalcFixture::gravity(3, 4) * 11.64 / 50);
    }

    // With one plot the area's means must equal the plot's own values, and no spread can be
    // calculated.
    void onePlot()
    {
        CalcFixture f;
        f.setArea({{"TrnsLen3", 10}});
        const qint64 plot = f.addPlot({{"ParticleCount0_25", 4}, {"DuffDepth1", 2}, {"HerbTonsPerAcre", 0.3}});
        // A diameter of 12 falls in class 6 under the default breaks, hence the class 6 fields
        // below.
        f.addPieces(plot, CalcFixture::speciesText(5), {12}, {8});
        QVERIFY(f.calculate(logLengths()).done());
        for (const char *field : {"TPABrk1", "TPABrk6", "CFPABrk1", "CFPABrk6", "DuffDepthAvg", "HerbTonsPerAcre",
                                  "TotLive", "pcBrk6", "Totpc", "TotTPA0to3", "TotTPA3Plus"})
            COMPARE_NEAR(f.number("InventoryArea", field), f.number("Plot", field, plot));
        // These two agree because the plot has no needle loading; otherwise the area total would
        // be larger.
        COMPARE_NEAR(f.number("InventoryArea", "tpatotal"), f.number("Plot", "TotTPAPlot", plot));
        for (const char *quantity : {"TPABrk1", "TPABrk6", "DuffDepth"}) {
            // The deviation is empty because n - 1 is 0, while the standard error and the percent
            // error are stored as 0.
            QVERIFY(!f.value("InventoryArea", QStringLiteral("Std%1").arg(quantity)).isValid());
            COMPARE_NEAR(f.number("InventoryArea", QStringLiteral("Serr%1").arg(quantity)), 0);
            COMPARE_NEAR(f.number("InventoryArea", QStringLiteral("Perr%1").arg(quantity)), 0);
        }
        QVERIFY(!f.value("InventoryArea", "stdpctot").isValid());
        COMPARE_NEAR(f.number("InventoryArea", "serrpctot"), 0);
    }

    // The second run starts from fields the first one filled, so a result that is read as input or
    // added to its old value shows up as a difference.
    void runningTwiceGivesTheSameResults()
    {
        CalcFixture f;
        f.setArea({{"Species1", CalcFixture::speciesCode(4)}, {"SpeciesPercent1", 60}, {"Species1DBH", 9},
                   {"NeedlesRetainedPercent", 40}});
        for (int p = 0; p < 3; ++p) {
            const qint64 plot = f.addPlot({{"TrnsSlope", 10 * p}, {"ParticleCount0_25", 5 + p}, {"ParticleCount1_3", p},
                                           {"HerbTonsPerAcre", 0.1 * p}, {"DuffDepth1", p}});
            // In the first plot the diameters 4, 7, 12.5 and 25 reach the four classes 4 to 7
            // under the default breaks.
            f.addPieces(plot, CalcFixture::speciesText(3 + p), {4 + p, 7, 12.5, 25}, {3, 4, 5, 6});
        }
        QVERIFY(f.calculate(logLengths()).done());
        const QList<QVariantList> first = f.snapshot();
        QVERIFY(f.calculate(logLengths()).done());
        QCOMPARE(f.snapshot(), first);
    }

    // Species rows of an earlier run are gone once the lookup table has fewer rows.
    void earlierRunsLeaveNoSpeciesRows()
    {
        CalcFixture f;
        const qint64 plot = f.addPlot({});
        // Row 22 is loaded in the first run and gone in the second, which makes leftovers visible.
        const qint64 row = f.addPieces(plot, CalcFixture::speciesText(22), {5});
        QVERIFY(f.calculate().done());
        COMPARE_NEAR(f.number("Material3Plus", "TPABkr4", row), 25 * CalcFixture::gravity(22, 4) * 11.64 / 50);
        f.state.gConnLookup.exec(QStringLiteral("DELETE FROM Species WHERE rowid > 20"));
        QVERIFY(f.calculate().done());
        // The text is unknown now, so row 1 applies: the gravity is 0.014 instead of 0.224.
        COMPARE_NEAR(f.number("Material3Plus", "TPABkr4", row), 25 * CalcFixture::gravity(1, 4) * 11.64 / 50);
    }

    void recordsetsShowTheResults()
    {
        CalcFixture f;
        f.addPlot({{"ParticleCount0_25", 1}});
        const qint64 second = f.addPlot({{"ParticleCount0_25", 2}});
        // The plots were inserted through the connection, so the recordset has to be reread before
        // it can be positioned on the second one, at position 1.
        f.state.gRsPlot.requery();
        f.state.gRsPlot.setPosition(1);
        // An edit still pending in the grid's recordset is stored, then calculated.
        f.state.gRsPlot.setValue(QStringLiteral("ParticleCount0_25"), 3);
        QVERIFY(f.calculate().done());
        // The run refreshes the recordset but must leave it on the same plot; checking the row id
        // as well makes sure that the position still means that record.
        QCOMPARE(f.state.gRsPlot.position(), 1);
        QCOMPARE(f.state.gRsPlot.currentRowId(), second);
        // 3 × 1.13 × 120 ÷ 10 = 40.68, calculated from the pending 3 and not from the stored 2.
        COMPARE_NEAR(f.state.gRsPlot.value(QStringLiteral("TPABrk1")).toDouble(),
                     3 * 1.13 * CalcFixture::slashCoefficient(20, 1) / 10);
        COMPARE_NEAR(f.state.gRsInventoryArea.value(QStringLiteral("TPABrk1")).toDouble(),
                     f.number("InventoryArea", "TPABrk1"));
    }

    void ageClassOutOfRangeWritesNothing_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("listPosition");
        // The stored class 1 is valid here, so the refusal comes from the list. The limits are 0
        // and 4, both accepted in composition_data().
        QTest::newRow("list 5") << 1 << 5;
        QTest::newRow("stored 5, nothing selected") << 5 << 0;
        QTest::newRow("stored -1, nothing selected") << -1 << 0;
    }

    void ageClassOutOfRangeWritesNothing()
    {
        QFETCH(int, stored);
        QFETCH(int, listPosition);
        CalcFixture f;
        f.setArea({{"AgeClass", stored}});
        // The plot and its piece would give results under a valid age class, so an unchanged
        // snapshot means that the run stopped before writing.
        const qint64 plot = f.addPlot({{"ParticleCount0_25", 3}});
        f.addPieces(plot, CalcFixture::speciesText(3), {5});
        const QList<QVariantList> before = f.snapshot();
        CalcInputs inputs;
        if (listPosition)
            inputs.ageClassPosition = listPosition;
        const CalcResult result = f.calculate(inputs);
        // This has an outcome of its own, apart from Failed. The message is compared exactly,
        // including the double blank and the one at the end.
        QCOMPARE(result.outcome, CalcResult::Outcome::AgeClassOutOfRange);
        QCOMPARE(result.message, QStringLiteral("Error:  Slash age is outside the allowable range - stopped "));
        QCOMPARE(f.snapshot(), before);
    }

    // A plot ID that does not fit 16 bits (65543 is 7 in 16 bits) keeps its own pieces.
    void plotIdBeyond16BitsGetsItsOwnPieces()
    {
        CalcFixture f;
        // Inserted directly to fix the ids: 65543 = 65536 + 7, so an id cut to 16 bits would mix
        // up the two plots.
        f.state.gConnInventory.exec(QStringLiteral("INSERT INTO Plot (ID, PlotNumber) VALUES (7, 1), (65543, 2)"));
        f.addPieces(7, CalcFixture::speciesText(3), {5});
        f.addPieces(65543, CalcFixture::speciesText(3), {10});
        QVERIFY(f.calculate().done());
        COMPARE_NEAR(f.number("Plot", "TPABrk4", 7), 25 * CalcFixture::gravity(3, 4) * 11.64 / 50);
        // The diameter 10 is in class 6 and 5 is in class 4, so each plot's pieces are recognized
        // by class.
        COMPARE_NEAR(f.number("Plot", "TPABrk6", 65543), 100 * CalcFixture::gravity(3, 4) * 11.64 / 50);
        COMPARE_NEAR(f.number("Plot", "TPABrk4", 65543), 0);
    }

    // A value that cannot be read counts as 0, never as the previous plot's value.
    void emptyValuesAreZeroNotThePreviousPlots()
    {
        CalcFixture f;
        // Steep, deep and counted, so that any value carried over to the next plot would change
        // its results.
        const qint64 first = f.addPlot({{"TrnsSlope", 100}, {"DuffDepth1", 4}, {"DuffDepth2", 4}, {"ParticleCount0_25", 5}});
        f.addPieces(first, CalcFixture::speciesText(3), {5, 7}, {2, 2});
        // The count 40000 exceeds the 16-bit maximum of 32767; it is taken as 0 and doesn't fail
        // the run.
        const qint64 second = f.addPlot({{"TrnsSlope", QVariant()}, {"DuffDepth1", QVariant()}, {"DuffDepth2", 2},
                                         {"ParticleCount0_25", 40000}});
        const qint64 row = f.addPieces(second, CalcFixture::speciesText(3), {5});
        // Written as explicit nulls, so the test doesn't depend on the defaults that the insert
        // left in these columns.
        f.state.gConnInventory.exec(QStringLiteral("UPDATE Material3Plus SET Dia2 = NULL, Len1 = NULL WHERE rowid = ?"), {row});
        QVERIFY(f.calculate(logLengths()).done());
        // (0 + 2) ÷ 2 = 1: the empty depth still takes part in the average.
        COMPARE_NEAR(f.number("Plot", "DuffDepthAvg", second), 1);
        COMPARE_NEAR(f.number("Plot", "TPABrk1", second), 0);
        COMPARE_NEAR(f.number("Plot", "TPABrk4", second), 25 * CalcFixture::gravity(3, 4) * 11.64 / 50);
        // The piece has a diameter but no length, so it is loaded and not counted.
        COMPARE_NEAR(f.number("Plot", "pcBrk4", second), 0);
    }

    void noPlotsWritesNothing()
    {
        CalcFixture f;
        // Recognizable old results: a run without plots must fail and leave them alone instead of
        // clearing them.
        f.state.gConnInventory.exec(QStringLiteral("UPDATE InventoryArea SET TPABrk1 = 5, TotLive = 6"));
        const QList<QVariantList> before = f.snapshot();
        const CalcResult result = f.calculate();
        QCOMPARE(result.outcome, CalcResult::Outcome::Failed);
        QVERIFY(result.error);
        QCOMPARE(f.snapshot(), before);
    }

    // A failure after some plots were written leaves the whole inventory as it was.
    void failureHalfwayWritesNothing()
    {
        CalcFixture f;
        for (int p = 1; p <= 3; ++p)
            f.addPlot({{"ParticleCount0_25", p}});
        // Plots are visited by number, so plots 1 and 2 are already updated when the trigger
        // refuses plot 3. Only a rollback can bring the first snapshot back.
        f.state.gConnInventory.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON Plot WHEN old.PlotNumber = 3 "
            "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
        const QList<QVariantList> before = f.snapshot();
        const CalcResult result = f.calculate();
        QCOMPARE(result.outcome, CalcResult::Outcome::Failed);
        // The database's own text has to reach the caller inside the error description.
        QVERIFY(result.error->description().contains(QStringLiteral("disk trouble")));
        QCOMPARE(f.snapshot(), before);
    }

    void speciesTableFailuresWriteNothing_data()
    {
        QTest::addColumn<QString>("change");
        // -1 means that the number isn't compared, just that the run fails.
        QTest::addColumn<int>("errorNumber");
        QTest::newRow("no rows") << "DELETE FROM Species" << 3021;
        QTest::newRow("code is no number") << "UPDATE Species SET SpeciesCode = 'x' WHERE rowid = 2" << 13;
        // Row 26 is the last one that is read, so this checks the far end of the range.
        QTest::newRow("empty gravity") << "UPDATE Species SET SpGravitySizeCls_2 = NULL WHERE rowid = 26" << 94;
        QTest::newRow("missing column") << "ALTER TABLE Species DROP COLUMN FlgeClass12" << -1;
        QTest::newRow("missing table") << "DROP TABLE Species" << -1;
    }

    void speciesTableFailuresWriteNothing()
    {
        QFETCH(QString, change);
        QFETCH(int, errorNumber);
        CalcFixture f;
        f.addPlot({{"ParticleCount0_25", 3}});
        // Closed first so that the recordset isn't open on a table that is about to be altered or
        // dropped.
        f.state.gRsSpecies.close();
        f.state.gConnLookup.exec(change);
        const QList<QVariantList> before = f.snapshot();
        const CalcResult result = f.calculate();
        QCOMPARE(result.outcome, CalcResult::Outcome::Failed);
        // The first three changes have a fixed number for the caller; the others come from SQL
        // that cannot run.
        if (errorNumber >= 0)
            QCOMPARE(result.error->number(), errorNumber);
        QCOMPARE(f.snapshot(), before);
    }

    // Rows past the 26th are never read, so their values don't matter.
    void rowsPast26AreNotRead()
    {
        // Rows 27 to 30 get the same kinds of bad values that make a run fail within the first 26.
        CalcFixture f(InventoryKind::PlanarIntercept, 30);
        f.state.gConnLookup.exec(QStringLiteral("UPDATE Species SET SpGravitySizeCls_1 = NULL, SpeciesCode = 'x' WHERE rowid > 26"));
        f.addPlot({{"ParticleCount0_25", 3}});
        QVERIFY(f.calculate().done());
    }
};

QTEST_GUILESS_MAIN(TestCalcLoadings)
#include "test_calc_loadings.moc"
