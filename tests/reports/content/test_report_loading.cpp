// The planar-intercept loading report's plot table, species and piece-count tables.
#include "ReportContentFixture.h"
#include "inventory/Connection.h"
#include "reports/InputDataReport.h"
#include "reports/LoadingReport.h"
#include "support/FormatFixed.h"

#include <QtTest>

using namespace brn;

namespace {

// Three plots entered out of order, pieces of two species and one piece row without one.
void threePlots(ReportContentFixture &f)
{
    // The order 7, 2, 10 differs both from number order (2, 7, 10) and from text order (10, 2, 7),
    // so a wrong sort of the plot rows shows up.
    const qint64 p7 = f.addPlot({{"PlotNumber", 7}, {"TrnsSlope", 10}, {"ParticleCount0_25", 12}, {"ParticleCount1_3", 3},
                                 {"HerbTonsPerAcre", 0.5}, {"woodyTonsPerAcre", 0.25}, {"DuffDepth1", 1}});
    const qint64 p2 = f.addPlot({{"PlotNumber", 2}, {"ParticleCount25_1", 4}, {"HerbTonsPerAcre", 1.5}});
    const qint64 p10 = f.addPlot({{"PlotNumber", 10}, {"ParticleCount0_25", 30}});
    f.addPieces(p7, CalcFixture::speciesText(3), {5, 8}, {10, 20});
    f.addPieces(p2, CalcFixture::speciesText(3), {12}, {30});
    f.addPieces(p10, CalcFixture::speciesText(2), {25}, {40});
    f.addPieces(p10, QVariant(), {7}, {15});
}

}

// Compares printed cells with fields read back from the inventory database, and with fixed texts
// where layout or rounding matters. A test that needs results adds plots and pieces, runs
// calculated() to store the results, may then overwrite some with known numbers, and only then
// writes the report. Table 1 is the plot table and table 2 the species table; tables 3 and 4,
// present when log lengths are entered, hold the piece counts by plot and by species.
class TestReportLoading : public QObject {
    Q_OBJECT
private slots:
    // Every plot-table column against the stored fields it prints.
    void plotTableColumns_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("plotFields");   // summed
        QTest::addColumn<QStringList>("meanFields");
        QTest::addColumn<QString>("sdField");
        QTest::addColumn<QString>("percentField");
        // Classes 1 to 3 are the pieces up to 3 inches and 4 to 7 the larger ones, so mid(0, 3)
        // and mid(3) split the list at that size.
        const QStringList b{"TPABrk1", "TPABrk2", "TPABrk3", "TPABrk4", "TPABrk5", "TPABrk6", "TPABrk7"};
        QTest::newRow("0-.25") << 2 << QStringList{"TPABrk1"} << QStringList{"TPABrk1"} << "StdTPABrk1" << "PerrTPABrk1";
        QTest::newRow("total 0-3") << 5 << b.mid(0, 3) << b.mid(0, 3) << "stdtottpa0to3" << "Perrtottpa0to3";
        QTest::newRow("class 4") << 6 << QStringList{"TPABrk4"} << QStringList{"TPABrk4"} << "StdTPABrk4" << "PerrTPABrk4";
        QTest::newRow("class 7") << 9 << QStringList{"TPABrk7"} << QStringList{"TPABrk7"} << "StdTPABrk7" << "PerrTPABrk7";
        QTest::newRow("total 3.1+") << 10 << b.mid(3) << b.mid(3) << "stdtottpa3plus" << "Perrtottpa3plus";
        QTest::newRow("plot total") << 11 << b << b << "stdtottpaplot" << "Perrtottpaplot";
        QTest::newRow("shrub") << 13 << QStringList{"woodyTonsPerAcre"} << QStringList{"woodyTonsPerAcre"} << "stdwoodyTPA"
                               << "perrwoodyTPA";
        // The area mean is read from its own TotLive field, while a plot's figure is summed from
        // shrub and herb, such as 0.25 + 0.5 = 0.75 for plot 7.
        QTest::newRow("live total") << 14 << QStringList{"woodyTonsPerAcre", "HerbTonsPerAcre"} << QStringList{"TotLive"}
                                    << "stdtotlive" << "perrtotlive";
        QTest::newRow("fuel bed") << 16 << QStringList{"FuelBedDepthAvg"} << QStringList{"FuelBedDepthAvg"}
                                  << "StdFuelBedDepth" << "PerrFuelBedDepth";
    }

    void plotTableColumns()
    {
        QFETCH(int, column);
        QFETCH(QStringList, plotFields);
        QFETCH(QStringList, meanFields);
        QFETCH(QString, sdField);
        QFETCH(QString, percentField);
        ReportContentFixture f;
        threePlots(f);
        f.setLogLengths(true);
        f.calculated();
        WritePILoadingReport(f.state, f.frame);

        const ReportTable &plots = *f.tables().at(1);
        // Thirteen rows surround the plots: five of title and captions, one empty, four of
        // statistics and three for needles and totals. With three plots the empty row is 9, the
        // mean 10 and % Err 13.
        QCOMPARE(plots.rowCount, 3 + 13);
        QCOMPARE(plots.at(1, 1).text, QStringLiteral("Fuel Loading and Depth Results"));
        // Plots in ascending number from row 6, each from its own record.
        int r = 6;
        for (int number : {2, 7, 10}) {
            QCOMPARE(plots.at(r, 1).text, FormatFixed(number, 3, 0));
            double sum = 0;
            for (const QString &field : plotFields)
                sum += f.state.gConnInventory.scalar(QStringLiteral("SELECT %1 FROM Plot WHERE PlotNumber = ?").arg(field),
                                                     {number}).toDouble();
            QCOMPARE(plots.at(r, column).text, FormatFixed(sum, 4, 2));
            ++r;
        }
        QVERIFY(ReportContentFixture::row(plots, 9).join(QString()).isEmpty());
        double mean = 0;
        // Means of single classes add up to the mean of their total, so several fields may be
        // summed here. Deviations and percent errors do not add up, so each total has its own
        // stored field for them.
        for (const QString &field : meanFields)
            mean += f.number("InventoryArea", field);
        QCOMPARE(ReportContentFixture::row(plots, 10).at(0), QStringLiteral("Mean"));
        QCOMPARE(plots.at(10, column).text, FormatFixed(mean, 4, 2));
        QCOMPARE(plots.at(11, column).text, FormatFixed(f.number("InventoryArea", sdField), 4, 2));
        QCOMPARE(plots.at(13, 1).text, QStringLiteral("% Err"));
        QCOMPARE(plots.at(13, column).text, FormatFixed(f.number("InventoryArea", percentField), 4, 2));
    }

    void captionsAndTotals()
    {
        ReportContentFixture f;
        // 7.5 becomes an upper bound of 8 in one caption and a lower bound of 8.1 in the next,
        // while 9 and 20 are whole already.
        f.setArea({{"Lrgebrk1", 7.5}, {"Lrgebrk2", 9}, {"Lrgebrk3", 20}});
        f.addPlot({{"PlotNumber", 7}});
        // Must run before the area fields are set by hand, since the calculation stores its own
        // area results and could replace them.
        f.calculated();
        // A statistic without a value (none is stored for want of plots) prints blank.
        f.setAreaFields({{"tpatotal", 10}, {"tpaneedles", 1.25}, {"HerbTonsPerAcre", 0.5}, {"woodyTonsPerAcre", 0.25},
                         {"StdTPABrk1", QVariant()}});
        WritePILoadingReport(f.state, f.frame);

        const ReportTable &plots = *f.tables().at(1);
        QCOMPARE(plots.at(2, 2).text, QStringLiteral("Kavel Fuel Loading (Tons per Acre)"));
        // The calculation reads a break as a whole number of inches: the captions name its classes.
        QCOMPARE(plots.at(4, 6).text, QStringLiteral("3.1\"-\r8\""));
        QCOMPARE(plots.at(4, 7).text, QStringLiteral("8.1\"-\r9\""));
        QCOMPARE(plots.at(4, 9).text, QStringLiteral(" \r20.1\"+"));
        QCOMPARE(plots.at(4, 10).text, QStringLiteral("\r3.1\"+"));
        QCOMPARE(plots.at(2, 16).text, QStringLiteral("Avg.\rHigh Part.\rDepth\r(Inches)"));
        QCOMPARE(plots.at(6, 1).text, QStringLiteral("   7"));
        // Needle line and the two totals (1 plot: the statistics have no deviation).
        QCOMPARE(plots.at(12, 1).text, QStringLiteral(" Needle Loading (Tons Per Acre)"));
        QCOMPARE(plots.at(12, 11).text, QStringLiteral("   1.25"));
        // 11.25 is 10 plus the needles' 1.25; the row after it adds herb 0.5 and shrub 0.25 to
        // reach 12.00.
        QCOMPARE(plots.at(13, 11).text, QStringLiteral("11.25"));
        QCOMPARE(plots.at(14, 11).text, QStringLiteral("12.00"));
        QCOMPARE(plots.at(9, 1).text, QStringLiteral("S.D."));
        // A NULL deviation prints as seven blanks, the width of a value such as "   0.00", and not
        // as zero.
        QCOMPARE(plots.at(9, 2).text, QStringLiteral("       "));
    }

    void noPlots()
    {
        ReportContentFixture f;   // nothing to calculate without plots
        WritePILoadingReport(f.state, f.frame);
        const ReportTable &plots = *f.tables().at(1);
        QCOMPARE(plots.rowCount, 13);
        QCOMPARE(plots.at(7, 1).text, QStringLiteral("Mean"));
        QCOMPARE(plots.at(13, 1).text, QStringLiteral("  Total Needle, Kavel, Herb and Shrub Loading (Tons Per Acre)"));
        // No species rows: no page break before the species table, which still has its Total row.
        const ReportTable &species = *f.tables().at(2);
        QCOMPARE(ReportContentFixture::rowTexts(species),
                 QStringList({"Species Delineation|||||", "Species|Kavel Fuel Loading (Tons per Acre)||||",
                              "|3.1\"-6\"|6.1\"-9\"|9.1\"-20\"| 20.1\"+|Total", "|||||",
                              "Total|   0.00|   0.00|   0.00|   0.00|   0.00"}));
        for (const ReportDocument::Block &block : f.frame.vspView().blocks())
            QVERIFY(block.kind != ReportDocument::Block::PageBreak);
    }

    // Species sums by species; the Total row also holds the piece row without a species.
    void speciesDelineation()
    {
        ReportContentFixture f;
        threePlots(f);
        f.calculated();
        // Done after calculated() so that the value stays. The 1.5 gives the row without a species
        // a class 4 load above zero, so a Total that left it out would differ from the sum over
        // the table.
        f.state.gConnInventory.exec(QStringLiteral("UPDATE Material3Plus SET TPABkr4 = 1.5 WHERE species IS NULL"));
        WritePILoadingReport(f.state, f.frame);
        QCOMPARE(f.tables().size(), 3);   // log lengths not entered: no piece-count tables
        const ReportTable &species = *f.tables().at(2);
        QCOMPARE(species.rowCount, 2 + 4 + 1);

        auto sumOf = [&](const QString &where, const QVariantList &binds, int k) {
            return f.state.gConnInventory.scalar(QStringLiteral("SELECT SUM(TPABkr%1) FROM Material3Plus %2").arg(k).arg(where),
                                                 binds).toDouble();
        };
        // Sorted before the comparison, so this test does not depend on the order of the species
        // rows; the loop below looks up its sums by the printed name.
        QStringList names{species.at(4, 1).text, species.at(5, 1).text};
        names.sort();
        QCOMPARE(names, QStringList({CalcFixture::speciesText(2), CalcFixture::speciesText(3)}));
        for (int r : {4, 5}) {
            double total = 0;
            for (int k = 4; k <= 7; ++k) {
                const double sum = sumOf(QStringLiteral("WHERE species = ?"), {species.at(r, 1).text}, k);
                // Class k is in column k - 2: class 4 in column 2, class 7 in column 5, and column
                // 6 adds up the four.
                QCOMPARE(species.at(r, k - 2).text, FormatFixed(sum, 4, 2));
                total += sum;
            }
            QCOMPARE(species.at(r, 6).text, FormatFixed(total, 4, 2));
        }
        QVERIFY(ReportContentFixture::row(species, 6).join(QString()).isEmpty());
        QCOMPARE(species.at(7, 1).text, QStringLiteral("Total"));
        // Makes sure the next comparison can fail: with a zero here the Total would match even
        // without this row.
        QVERIFY(sumOf(QStringLiteral("WHERE species IS NULL"), {}, 4) > 0);
        QCOMPARE(species.at(7, 2).text, FormatFixed(sumOf(QString(), {}, 4), 4, 2));

        int pageBreaks = 0;
        // A true comparison counts as 1. With species rows present the species table gets its page
        // break, unlike in noPlots.
        for (const ReportDocument::Block &block : f.frame.vspView().blocks())
            pageBreaks += block.kind == ReportDocument::Block::PageBreak;
        QCOMPARE(pageBreaks, 1);
    }

    // A species is one row whatever blanks its stored text carries: the piece grid stores
    // the text and two blanks, the import the bare text, another tool may leave others. The
    // calculation weighs them as one species, both species tables add them up, the input
    // data report names them alike; the grid's "<No Species>" (two blanks) is in no row.
    void speciesWhateverItsBlanks_data()
    {
        QTest::addColumn<QStringList>("texts");   // two rows of species 3 beside its bare text
        QTest::newRow("grid and import") << QStringList{"Species 3  ", "Species 3  "};
        QTest::newRow("leading blanks") << QStringList{"  Species 3", " Species 3 "};
        // A trim that removes only ordinary blanks would leave the tab and the no-break space, and
        // so split one species into several rows.
        QTest::newRow("tab and no-break space") << QStringList{"Species 3\t", "\u00a0Species 3"};
    }

    void speciesWhateverItsBlanks()
    {
        QFETCH(QStringList, texts);
        ReportContentFixture f;
        const qint64 p1 = f.addPlot({{"PlotNumber", 1}});
        const qint64 p2 = f.addPlot({{"PlotNumber", 2}});
        const qint64 p3 = f.addPlot({{"PlotNumber", 3}});
        const QString bare = CalcFixture::speciesText(3);
        // The first three rows hold the same pieces and differ only in plot and species text, so
        // their results can be compared directly. The fourth adds 12 and 25 inches, which fill
        // classes 6 and 7 as well.
        const QList<qint64> species3{f.addPieces(p1, texts[0], {5, 8}, {10, 20}), f.addPieces(p2, texts[1], {5, 8}, {10, 20}),
                                     f.addPieces(p3, bare, {5, 8}, {10, 20}), f.addPieces(p3, bare, {12, 25}, {30, 40})};
        const qint64 species2 = f.addPieces(p1, CalcFixture::speciesText(2) + QStringLiteral("  "), {7}, {15});
        // Two blanks count as no species, so this row must not get a line in the species tables or
        // among the input rows.
        f.addPieces(p2, QStringLiteral("  "), {9}, {12});
        f.setLogLengths(true);
        f.calculated();
        for (int i : {0, 1})
            QCOMPARE(f.number("Material3Plus", "TPABkr4", species3[i]), f.number("Material3Plus", "TPABkr4", species3[2]));

        WritePILoadingReport(f.state, f.frame);
        QCOMPARE(f.tables().size(), 5);
        const struct { int table; const char *prefix; int decimals; } speciesTables[] = {{2, "TPABkr", 2}, {4, "pcBrk", 1}};
        for (const auto &t : speciesTables) {
            const ReportTable &table = *f.tables().at(t.table);
            // Adds one class over the given piece rows, found by the ids that addPieces returned,
            // so the expected sum does not depend on how species texts are compared.
            auto sumOf = [&](const QList<qint64> &rows, int k) {
                double sum = 0;
                for (qint64 row : rows)
                    sum += f.number(QStringLiteral("Material3Plus"), QString::fromLatin1(t.prefix) + QString::number(k), row);
                return sum;
            };
            QCOMPARE(table.rowCount, 1 + 2 + 2 + 2);   // title, captions, two species, empty row, Total
            QCOMPARE(table.at(4, 1).text, CalcFixture::speciesText(2));
            QCOMPARE(table.at(5, 1).text, bare);
            for (int k = 4; k <= 7; ++k) {
                QCOMPARE(table.at(4, k - 2).text, FormatFixed(sumOf({species2}, k), 4, t.decimals));
                QCOMPARE(table.at(5, k - 2).text, FormatFixed(sumOf(species3, k), 4, t.decimals));
            }
            QVERIFY(sumOf(species3, 4) > 0);
        }

        QStringList named;
        // These rows are not merged by species: there are four of species 3, one of species 2, and
        // none for the two blanks.
        for (const QStringList &row : PIInputPieceRows(f.state.gConnInventory, false, {}))
            named << row.at(1);
        named.sort();
        QCOMPARE(named, QStringList({CalcFixture::speciesText(2), bare, bare, bare, bare}));
    }

    void pieceCountTables()
    {
        ReportContentFixture f;
        threePlots(f);
        f.addPlot({{"PlotNumber", 12}});
        f.setLogLengths(true);
        f.calculated();
        // Known pieces per acre: species 3 sums 100 over four plots.
        f.state.gConnInventory.exec(QStringLiteral("UPDATE Material3Plus SET pcBrk4 = 60, pcBrk5 = 0, pcBrk6 = 0, pcBrk7 = 0.25 WHERE species = ? AND PlotID = (SELECT ID FROM Plot WHERE PlotNumber = 7)"),
                                    {CalcFixture::speciesText(3)});
        f.state.gConnInventory.exec(QStringLiteral("UPDATE Material3Plus SET pcBrk4 = 40, pcBrk5 = 0, pcBrk6 = 0, pcBrk7 = 0 WHERE species = ? AND PlotID = (SELECT ID FROM Plot WHERE PlotNumber = 2)"),
                                    {CalcFixture::speciesText(3)});
        f.state.gConnInventory.exec(QStringLiteral("UPDATE Plot SET pcBrk4 = 12.345 WHERE PlotNumber = 2"));
        // The UPDATE statements bypass the open recordset, so it is requeried to pick up 12.345
        // for plot 2.
        f.state.gRsPlot.requery();
        WritePILoadingReport(f.state, f.frame);

        QCOMPARE(f.tables().size(), 5);
        const ReportTable &count = *f.tables().at(3);
        // Nine rows besides the plots: four above them, an empty one and four of statistics. The
        // plots fill rows 5 to 8 and the mean is row 10.
        QCOMPARE(count.rowCount, 4 + 9);
        QCOMPARE(count.at(1, 1).text, QStringLiteral("Piece Count"));
        QCOMPARE(count.at(2, 2).text, QStringLiteral("Pieces per Acre"));
        QCOMPARE(count.at(3, 6).text, QStringLiteral("Total\r3.1\"+"));
        QCOMPARE(count.at(5, 1).text, QStringLiteral("   2"));
        QCOMPARE(count.at(5, 2).text, QStringLiteral("  12.3"));
        QCOMPARE(count.at(10, 1).text, QStringLiteral("Mean:"));
        // The mean comes from the stored area record, so changing plot 2 by hand after the
        // calculation does not move it.
        QCOMPARE(count.at(10, 2).text, FormatFixed(f.number("InventoryArea", "pcBrk4"), 4, 1));
        QCOMPARE(count.at(13, 1).text, QStringLiteral("% ERR:"));
        QCOMPARE(count.at(13, 6).text, FormatFixed(f.number("InventoryArea", "Perrpctot"), 4, 1));

        // The piece rows are per plot already: the species rows add up to the area mean.
        const ReportTable &bySpecies = *f.tables().at(4);
        QCOMPARE(bySpecies.at(1, 1).text, QStringLiteral("Piece Count Species Delineation"));
        QCOMPARE(bySpecies.at(2, 2).text, QStringLiteral("Pieces Per Acre"));
        const int r = bySpecies.at(4, 1).text == CalcFixture::speciesText(3) ? 4 : 5;
        // 60 from plot 7 and 40 from plot 2 make 100, and the 0.25 in class 7 brings the species
        // total to 100.25. The rows are added, not averaged over the four plots.
        QCOMPARE(bySpecies.at(r, 2).text, QStringLiteral(" 100.0"));
        QCOMPARE(bySpecies.at(r, 6).text, QStringLiteral(" 100.25"));   // species total: two decimals
        const double areaClass4 = f.state.gConnInventory.scalar(QStringLiteral("SELECT SUM(pcBrk4) FROM Material3Plus")).toDouble();
        QCOMPARE(bySpecies.at(bySpecies.rowCount, 1).text, QStringLiteral("Total"));
        QCOMPARE(bySpecies.at(bySpecies.rowCount, 2).text, FormatFixed(areaClass4, 4, 1));
        // Six characters are four places, the point and one decimal, as in " 100.0"; two decimals
        // would make seven.
        QCOMPARE(bySpecies.at(bySpecies.rowCount, 6).text.size(), 6);   // Total row: one decimal

        // The piece-count page starts with an empty line.
        const QList<ReportDocument::Block> &blocks = f.frame.vspView().blocks();
        int at = 0;
        // The blocks and tables() refer to the same table objects, so comparing addresses finds
        // the position of the piece-count table in the document.
        while (blocks[at].table.get() != f.tables().at(3))
            ++at;
        QCOMPARE(blocks[at - 1].kind, ReportDocument::Block::Paragraph);
        QCOMPARE(blocks[at - 1].text, QString());
        QCOMPARE(blocks[at - 2].kind, ReportDocument::Block::PageBreak);
    }

    // A plot table over several pages repeats its title and captions; the species table does not.
    void longPlotTableRepeatsItsHeader()
    {
        ReportContentFixture f;
        f.state.gConnInventory.exec(QStringLiteral("BEGIN"));
        for (int i = 1; i <= 90; ++i)
            f.addPlot({{"PlotNumber", i}});
        f.state.gConnInventory.exec(QStringLiteral("COMMIT"));
        f.calculated();
        WritePILoadingReport(f.state, f.frame);
        const ReportTable &plots = *f.tables().at(1);
        QVERIFY(plots.rowCount > 90 + 13);
        // Each repeated header adds five rows, title and captions, to the 90 plots and 13 fixed
        // rows: 108 rows would mean one repeat and two titles.
        QCOMPARE((plots.rowCount - 90 - 13) % 5, 0);
        int titles = 0;
        for (int r = 1; r <= plots.rowCount; ++r)
            titles += plots.at(r, 1).text == QLatin1String("Fuel Loading and Depth Results");
        QCOMPARE(titles, 1 + (plots.rowCount - 90 - 13) / 5);
        QCOMPARE(f.tables().at(2)->rowCount, 5);
    }

    void printShowsThePreview()
    {
        ReportContentFixture f;
        PrintPILoadingReport(f.state, f.frame);
        // The fixture's host records the preview requests: exactly one is expected, with the value
        // true, and the report file must also exist on disk.
        QCOMPARE(f.host.previews, QList<bool>{true});
        QVERIFY(QFile::exists(f.folder.file(QStringLiteral("tmp_BRN3.rtf"))));
    }
};

QTEST_GUILESS_MAIN(TestReportLoading)
#include "test_report_loading.moc"
