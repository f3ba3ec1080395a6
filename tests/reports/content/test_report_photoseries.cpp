// The photo-series loading report's plot table, totals and notes.
#include "ReportContentFixture.h"
#include "inventory/Connection.h"
#include "reports/PhotoSeriesReport.h"
#include "support/FakeMainWindow.h"
#include "support/FormatFixed.h"

#include <QtTest>

using namespace brn;

// Runs the photo-series loading report on small inventories built in memory and checks the tables
// it produces, without drawing a page. Each test follows one order: area and plots are set,
// calculated() stores the statistics, WritePSLoadingReport fills the frame, and the tables are
// then read back. Table 0 is the parameter block, table 1 the plot table and the last one holds
// the notes. ReportTable::at counts rows and columns from 1, while the lists from row() and
// colWidths count from 0, hence the many "- 1" offsets.
class TestReportPhotoSeries : public QObject {
    Q_OBJECT
private slots:
    void plotTable()
    {
        ReportContentFixture f(InventoryKind::PhotoSeries);
        f.setArea({{"Lrgebrk1", 6}, {"Lrgebrk2", 9}, {"Lrgebrk3", 20}, {"InventoryType", "SB"}, {"Notes", "Windy day"}});
        // Every class has its own loading, so the sums can be traced: 1.5 + 0 + 2 = 3.50 up to 3",
        // 1 + 2 + 3 + 100 = 106.00 above it, 109.50 together, and 0.2 + 0.3 = 0.50 live.
        f.addPlot({{"PlotNumber", 7}, {"BookLabel", "GTR-1"}, {"PhotoLabel", "1a*"}, {"TPABrk1", 1.5}, {"TPABrk2", 0},
                   {"TPABrk3", 2}, {"TPABrk4", 1}, {"TPABrk5", 2}, {"TPABrk6", 3}, {"TPABrk7", 100},
                   {"HerbTonsPerAcre", 0.2}, {"woodyTonsPerAcre", 0.3}, {"DuffDepthAvg", 1}, {"FuelBedDepthAvg", 2}});
        // Added after plot 7 but expected before it, which shows that rows follow the plot number
        // and not the order of entry. It has no photo label, and its printed name keeps the
        // separating space, "GTR-1 ".
        f.addPlot({{"PlotNumber", 3}, {"BookLabel", "GTR-1"}, {"TPABrk1", 0.5}});
        f.calculated();
        // Set after calculated(), which stores a tpatotal of its own, and before the report reads
        // it. The 10 is deliberately unlike the plots' mean of (109.5 + 0.5) / 2 = 55, so the
        // 11.25 expected below can only be the stored total plus the needles, 10 + 1.25.
        f.setAreaFields({{"tpatotal", 10}, {"tpaneedles", 1.25}});
        WritePSLoadingReport(f.state, f.frame);

        const ReportTable &plots = *f.tables().at(1);
        QCOMPARE(plots.colCount, 17);
        // Besides one row per plot there are 14 fixed rows: five of headings, then a blank row,
        // four of statistics and the closing rows. With n plots the mean is therefore in row n +
        // 7, here 9.
        QCOMPARE(plots.rowCount, 2 + 14);
        QCOMPARE(plots.at(2, 1).text, QStringLiteral("Plot No."));
        QCOMPARE(plots.at(2, 2).text, QStringLiteral("Photo Series\r(0\" to 3\" / 3.1\"+ / Live / Depths)"));
        QCOMPARE(plots.at(2, 3).colSpan, 10);
        QCOMPARE(plots.at(2, 17).text, QStringLiteral("Avg. High\rPart. Depth\r(Inches)"));
        // Every class the breaks define, as in the planar-intercept report.
        QCOMPARE(plots.at(4, 7).text, QStringLiteral("3.1\"-\r6\""));
        QCOMPARE(plots.at(4, 8).text, QStringLiteral("6.1\"-\r9\""));
        QCOMPARE(plots.at(4, 9).text, QStringLiteral("9.1\"-\r20\""));
        // The open class has no upper bound, so a blank first line keeps its caption two lines
        // high like its neighbours.
        QCOMPARE(plots.at(4, 10).text, QStringLiteral(" \r20.1\"+"));
        QCOMPARE(plots.at(4, 11).text, QStringLiteral("Total\r3.1\"+"));
        QCOMPARE(plots.colWidths.at(6), 700);   // single book: class columns shown

        QCOMPARE(ReportContentFixture::row(plots, 6).mid(0, 2), QStringList({"   3", "GTR-1 "}));
        QCOMPARE(ReportContentFixture::row(plots, 7),
                 QStringList({"   7", "GTR-1 1a*", "   1.50", "   0.00", "   2.00", "   3.50", "   1.00", "   2.00",
                              "   3.00", " 100.00", " 106.00", " 109.50", "   0.20", "   0.30", "   0.50", "   1.00",
                              "   2.00"}));
        QVERIFY(ReportContentFixture::row(plots, 8).join(QString()).isEmpty());
        QCOMPARE(ReportContentFixture::row(plots, 9).mid(0, 3),
                 QStringList({"", "Mean:", FormatFixed(f.number("InventoryArea", "TPABrk1"), 4, 2)}));
        QCOMPARE(plots.at(12, 2).text, QStringLiteral("% Err:"));
        QCOMPARE(plots.at(13, 1).text, QStringLiteral(" Needle Loading (Tons Per Acre):"));
        // The label spans columns 1 to 11, which puts the needle loading and the total below it in
        // column 12, under the plot totals.
        QCOMPARE(plots.at(13, 1).colSpan, 11);
        QCOMPARE(plots.at(13, 12).text, QStringLiteral("   1.25"));
        QCOMPARE(plots.at(14, 12).text, QStringLiteral("  11.25"));
        QVERIFY(ReportContentFixture::row(plots, 15).join(QString()).isEmpty());

        const QStringList lines = f.paragraphs();
        QCOMPARE(lines.mid(lines.size() - 3), QStringList({" ", "Notes:", " "}));
        QCOMPARE(f.tables().last()->at(1, 1).text, QStringLiteral("Windy day"));
    }

    // The class columns of the plot table are headed as the parameter block on the same
    // page names the classes: a break of 0 ends them, the class above the last break is
    // the open one, and the columns after it keep their values under no caption.
    void classCaptionsAgreeWithParameterBlock_data()
    {
        QTest::addColumn<QVariantList>("breaks");
        QTest::addColumn<QStringList>("captions");   // plot table columns 7 to 10
        QTest::addColumn<QStringList>("blockRows");  // parameter block rows 4 to 6, columns 1 to 3
        QTest::newRow("book of two breaks") << QVariantList{5.5, 10.5, 0}
                                           << QStringList{"3.1\"-\r5.5\"", "5.6\"-\r10.5\"", " \r10.6\"+", "\r"}
                                           << QStringList{"3.1\"|-|5.5\"", "5.6\"|-|10.5\"", "10.6\"+||"};
        // A single break leaves two classes: 3.1" to 9", and an open one starting a tenth above
        // the break at 9.1". Columns 9 and 10 then have only the empty two-line caption.
        QTest::newRow("book of one break") << QVariantList{9, 0, 0} << QStringList{"3.1\"-\r9\"", " \r9.1\"+", "\r", "\r"}
                                          << QStringList{"3.1\"|-|9\"", "9.1\"+||", "||"};
        // The block has three class rows, so with three breaks the open class, 20.1"+, appears in
        // the plot table alone.
        QTest::newRow("book of three breaks") << QVariantList{6, 9, 20}
                                             << QStringList{"3.1\"-\r6\"", "6.1\"-\r9\"", "9.1\"-\r20\"", " \r20.1\"+"}
                                             << QStringList{"3.1\"|-|6\"", "6.1\"|-|9\"", "9.1\"|-|20\""};
    }
    void classCaptionsAgreeWithParameterBlock()
    {
        QFETCH(QVariantList, breaks);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, blockRows);
        ReportContentFixture f(InventoryKind::PhotoSeries);
        // The breaks go into the stored area here and into the window's boxes below. Both must
        // hold the same values, or the two tables could differ for a reason this test is not
        // about.
        f.setArea({{"Lrgebrk1", breaks[0]}, {"Lrgebrk2", breaks[1]}, {"Lrgebrk3", breaks[2]}, {"InventoryType", "SB"}});
        // The main window shows the stored breaks in its boxes.
        f.folder.window->texts[AreaControl::LrgeWdyBp1] = breaks[0].toString();
        f.folder.window->texts[AreaControl::LrgeWdyBp2] = breaks[1].toString();
        f.folder.window->texts[AreaControl::LrgeWdyBp3] = breaks[2].toString();
        // Four different loadings, so that a value moved to another column, or dropped where the
        // caption is empty, is noticed.
        f.addPlot({{"PlotNumber", 1}, {"BookLabel", "GTR-1"}, {"TPABrk4", 1}, {"TPABrk5", 2}, {"TPABrk6", 3}, {"TPABrk7", 4}});
        f.calculated();
        WritePSLoadingReport(f.state, f.frame);

        const ReportTable &block = *f.tables().at(0);
        QStringList rows;
        for (int r = 4; r <= 6; ++r)
            rows << block.at(r, 1).text + "|" + block.at(r, 2).text + "|" + block.at(r, 3).text;
        QCOMPARE(rows, blockRows);
        const ReportTable &plots = *f.tables().at(1);
        QCOMPARE(ReportContentFixture::row(plots, 4).mid(6, 4), captions);
        QCOMPARE(ReportContentFixture::row(plots, 6).mid(6, 4), QStringList({"   1.00", "   2.00", "   3.00", "   4.00"}));
        // A break of 0 used as a number would start a class at 0 + 0.1 = 0.1". The pattern
        // includes the separator before it because a proper caption such as 20.1"+ also ends in
        // 0.1"+.
        for (const ReportTable *table : f.tables())
            for (const QString &text : ReportContentFixture::rowTexts(*table))
                QVERIFY2(!text.contains(QStringLiteral("-0\"")) && !text.contains(QStringLiteral("|0.1\"+"))
                             && !text.contains(QStringLiteral("\r0.1\"+")),
                         qPrintable(text));
    }

    // Every total of the report equals what the calculation stored, plot by plot and for
    // the area, whatever class the loadings fall in.
    void totalsEqualTheResults()
    {
        ReportContentFixture f(InventoryKind::PhotoSeries);
        f.setArea({{"Lrgebrk1", 6}, {"Lrgebrk2", 9}, {"Lrgebrk3", 20}, {"InventoryType", "SB"}});
        // One row per plot, one column per class. The plots cover nothing above 3" (the first),
        // only the last class above 3" (the third), and loadings in all seven classes (the second
        // and fourth).
        const double loads[][7] = {{1.2, 0.8, 1.5, 0, 0, 0, 0},     {2.4, 1.9, 3.2, 1.1, 2.4, 1.9, 3.2},
                                   {0.5, 0, 0, 0, 0, 0, 2.5},         {3.1, 2.6, 4.8, 2.4, 3.1, 2.6, 4.8},
                                   {4.4, 3.5, 5.1, 3.3, 0.1, 0, 7.25}};
        for (int p = 0; p < 5; ++p) {
            QVariantMap plot{{"PlotNumber", p + 1}, {"BookLabel", "Demo"}, {"PhotoLabel", "D0" + QString::number(p + 1)},
                             {"HerbTonsPerAcre", 0.1 * p}, {"woodyTonsPerAcre", 0.25 * p}};
            for (int k = 0; k < 7; ++k)
                plot.insert(QStringLiteral("TPABrk%1").arg(k + 1), loads[p][k]);
            f.addPlot(plot);
        }
        f.calculated();
        WritePSLoadingReport(f.state, f.frame);
        const ReportTable &plots = *f.tables().at(1);
        auto fixed = [](double value) { return FormatFixed(value, 4, 2); };
        // Columns are numbered from 1. Column 12 is the exception for the area: its mean is stored
        // as tpatotal, not under the plot's field name.
        const struct { int column; const char *field; } totals[] = {
            {6, "TotTPA0to3"}, {11, "TotTPA3Plus"}, {12, "TotTPAPlot"}, {15, "TotLive"}};
        for (int p = 1; p <= 5; ++p) {
            // Five heading rows come first, so plot p is in row 5 + p.
            const QStringList row = ReportContentFixture::row(plots, 5 + p);
            for (const auto &t : totals)
                QCOMPARE(row.at(t.column - 1), fixed(f.number("Plot", QString::fromLatin1(t.field), p)));
            // Column 6 holds the 0 to 3" subtotal and splits the classes: 1 to 3 go to columns 3
            // to 5, 4 to 7 to columns 7 to 10. Class 4, for example, is in column 4 + 3 = 7, index
            // 6.
            for (int k = 1; k <= 7; ++k)   // each class in the column its break gives it
                QCOMPARE(row.at(k + (k <= 3 ? 2 : 3) - 1), fixed(loads[p - 1][k - 1]));
        }
        // Five heading rows, five plots and a blank row put the mean in row 12 and the S.D. in row
        // 13.
        const QStringList mean = ReportContentFixture::row(plots, 5 + 5 + 2);
        QCOMPARE(mean.at(1), QStringLiteral("Mean:"));
        for (const auto &t : totals)   // the area's plot total is its tpatotal
            QCOMPARE(mean.at(t.column - 1),
                     fixed(f.number("InventoryArea", t.column == 12 ? QStringLiteral("tpatotal") : QString::fromLatin1(t.field))));
        // Indexes 9 and 10 are columns 10 and 11, the last class and the total above 3".
        const QStringList sd = ReportContentFixture::row(plots, 5 + 5 + 3);
        QCOMPARE(sd.at(9), fixed(f.number("InventoryArea", "StdTPABrk7")));
        QCOMPARE(sd.at(10), fixed(f.number("InventoryArea", "stdtottpa3plus")));
    }

    void bookModeHidesClassColumns_data()
    {
        // Only the exact text "MB" hides the columns; a null mode and "mb" are both treated as a
        // single book.
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<int>("width");
        QTest::newRow("several books") << QVariant("MB") << 0;
        QTest::newRow("single book") << QVariant("SB") << 700;
        QTest::newRow("no mode") << QVariant() << 700;
        QTest::newRow("lower case") << QVariant("mb") << 700;
    }

    void bookModeHidesClassColumns()
    {
        QFETCH(QVariant, mode);
        QFETCH(int, width);
        ReportContentFixture f(InventoryKind::PhotoSeries);
        // The null notes must still produce the notes table, with an empty cell, as the last check
        // expects.
        f.setArea({{"InventoryType", mode}, {"Notes", QVariant()}});
        f.addPlot({{"PlotNumber", 1}});
        f.calculated();
        WritePSLoadingReport(f.state, f.frame);
        const ReportTable &plots = *f.tables().at(1);
        QCOMPARE(plots.rowCount, 15);
        QCOMPARE(plots.at(8, 2).text, QStringLiteral("Mean:"));
        // Hidden columns stay in the table with width 0, so the column numbers after them do not
        // shift.
        for (int c = 7; c <= 10; ++c)
            QCOMPARE(plots.colWidths.at(c - 1), width);
        QCOMPARE(plots.colWidths.at(10), 700);   // the 3.1"+ total stays
        QCOMPARE(f.tables().last()->at(1, 1).text, QString());
    }
};

// Runs under a QCoreApplication, so tests added here cannot paint pages or use fonts.
QTEST_GUILESS_MAIN(TestReportPhotoSeries)
#include "test_report_photoseries.moc"
