// The photo-series loading report's plot table, totals and notes.
#include "ReportContentFixture.h"
#include "inventory/Connection.h"
#include "reports/PhotoSeriesReport.h"
#include "support/FormatFixed.h"

#include <QtTest>

using namespace brn;

class TestReportPhotoSeries : public QObject {
    Q_OBJECT
private slots:
    void plotTable()
    {
        ReportContentFixture f(InventoryKind::PhotoSeries);
        f.setArea({{"Lrgebrk1", 9}, {"Lrgebrk2", 20}, {"Lrgebrk3", 0}, {"InventoryType", "SB"}, {"Notes", "Windy day"}});
        f.addPlot({{"PlotNumber", 7}, {"BookLabel", "GTR-1"}, {"PhotoLabel", "1a*"}, {"TPABrk1", 1.5}, {"TPABrk2", 0},
                   {"TPABrk3", 2}, {"TPABrk4", 1}, {"TPABrk5", 2}, {"TPABrk6", 3}, {"TPABrk7", 100},
                   {"HerbTonsPerAcre", 0.2}, {"woodyTonsPerAcre", 0.3}, {"DuffDepthAvg", 1}, {"FuelBedDepthAvg", 2}});
        f.addPlot({{"PlotNumber", 3}, {"BookLabel", "GTR-1"}, {"TPABrk1", 0.5}});
        f.calculated();
        f.setAreaFields({{"tpatotal", 10}, {"tpaneedles", 1.25}});
        WritePSLoadingReport(f.state, f.frame);

        const ReportTable &plots = *f.tables().at(1);
        QCOMPARE(plots.rowCount, 2 + 14);
        QCOMPARE(plots.at(2, 1).text, QStringLiteral("Plot No."));
        QCOMPARE(plots.at(2, 2).text, QStringLiteral("Photo Series\r(0\" to 3\" / 3.1\"+ / Live / Depths)"));
        QCOMPARE(plots.at(2, 16).text, QStringLiteral("Avg. High\rPart. Depth\r(Inches)"));
        QCOMPARE(plots.at(4, 7).text, QStringLiteral("3.1\"-\r9\""));
        QCOMPARE(plots.at(4, 8).text, QStringLiteral("9.1\"-\r20\""));
        QCOMPARE(plots.at(4, 9).text, QStringLiteral("20.1\"+"));
        QCOMPARE(plots.colWidths.at(6), 700);   // single book: class columns shown

        QCOMPARE(ReportContentFixture::row(plots, 6).mid(0, 2), QStringList({"   3", "GTR-1 "}));
        // TPABrk7 is neither printed nor summed.
        QCOMPARE(ReportContentFixture::row(plots, 7),
                 QStringList({"   7", "GTR-1 1a*", "   1.50", "   0.00", "   2.00", "   3.50", "   1.00", "   2.00",
                              "   3.00", "   6.00", "   9.50", "   0.20", "   0.30", "   0.50", "   1.00", "   2.00"}));
        QVERIFY(ReportContentFixture::row(plots, 8).join(QString()).isEmpty());
        QCOMPARE(ReportContentFixture::row(plots, 9).mid(0, 3),
                 QStringList({"", "Mean:", FormatFixed(f.number("InventoryArea", "TPABrk1"), 4, 2)}));
        QCOMPARE(plots.at(12, 2).text, QStringLiteral("% Err:"));
        QCOMPARE(plots.at(13, 1).text, QStringLiteral(" Needle Loading (Tons Per Acre):"));
        QCOMPARE(plots.at(13, 11).text, QStringLiteral("   1.25"));
        QCOMPARE(plots.at(14, 11).text, QStringLiteral("  11.25"));
        QVERIFY(ReportContentFixture::row(plots, 15).join(QString()).isEmpty());

        const QStringList lines = f.paragraphs();
        QCOMPARE(lines.mid(lines.size() - 3), QStringList({" ", "Notes:", " "}));
        QCOMPARE(f.tables().last()->at(1, 1).text, QStringLiteral("Windy day"));
    }

    void bookModeHidesClassColumns_data()
    {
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
        f.setArea({{"InventoryType", mode}, {"Notes", QVariant()}});
        f.addPlot({{"PlotNumber", 1}});
        f.calculated();
        WritePSLoadingReport(f.state, f.frame);
        const ReportTable &plots = *f.tables().at(1);
        QCOMPARE(plots.rowCount, 15);
        QCOMPARE(plots.at(8, 2).text, QStringLiteral("Mean:"));
        for (int c = 7; c <= 9; ++c)
            QCOMPARE(plots.colWidths.at(c - 1), width);
        QCOMPARE(plots.colWidths.at(9), 700);
        QCOMPARE(f.tables().last()->at(1, 1).text, QString());
    }
};

QTEST_GUILESS_MAIN(TestReportPhotoSeries)
#include "test_report_photoseries.moc"
