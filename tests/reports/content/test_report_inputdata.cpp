// The planar-intercept input-data report: plot data rows and the 3.1+ pieces.
#include "ReportContentFixture.h"
#include "inventory/Connection.h"
#include "reports/InputDataReport.h"

#include <QtTest>

using namespace brn;

// Builds a small inventory for each test, writes the report into the fixture's frame and checks
// the tables left there. Rows and columns of a table count from 1, but the list from tables()
// counts from 0: table 1 is the plot data, and table 2 holds the pieces, or the notes when there
// are no pieces. The data must be in place before WritePIInputReport is called, and plots are
// entered out of order so that the sorting by number shows.
class TestReportInputData : public QObject {
    Q_OBJECT
private slots:
    void plotRows()
    {
        ReportContentFixture f;
        f.addPlot({{"PlotNumber", 4}, {"TrnsSlope", 35}, {"FuelBedDepth1", 2}, {"DuffDepth1", 2.5}, {"DuffDepth2", 0},
                   {"ParticleCount0_25", 120}, {"HerbTonsPerAcre", 1.236}, {"WoodyTonsPerAcre", 12}});
        f.addPlot({{"PlotNumber", 1}});
        f.state.gRsPlot.requery();
        WritePIInputReport(f.state, f.frame);

        const ReportTable &plots = *f.tables().at(1);
        QCOMPARE(plots.rowCount, 2 + 3);
        QCOMPARE(ReportContentFixture::row(plots, 1).at(0), QStringLiteral("Plot Data"));
        QCOMPARE(ReportContentFixture::row(plots, 2),
                 QStringList({"Plot", "Slope", "Fuel Bed Depth (Inches)", "", "", "Duff Depth (Inches)", "",
                              "Particle Count", "", "", "Herb\r(t/ac)", "Shrub\r(t/ac)"}));
        QCOMPARE(ReportContentFixture::row(plots, 3),
                 QStringList({"", "", "1", "2", "3", "1", "2", "0-.25\"", ".26-1\"", "1.1-3\"", "", ""}));
        // Plot 1 was added last but comes first after the title and two caption rows, so rows 4
        // and 5 hold plots 1 and 4.
        QCOMPARE(plots.at(4, 1).text, QStringLiteral("   1"));
        // Depths and counts that were not set print as 0. Decimals differ by column: duff depth
        // has one, herb 1.236 has three and shrub 12 has two.
        QCOMPARE(ReportContentFixture::row(plots, 5),
                 QStringList({"   4", "  35", "   2", "   0", "   0", "  2.5", "  0.0", " 120", "   0", "   0",
                              "   1.236", "   12.00"}));
    }

    void pieces_data()
    {
        QTest::addColumn<bool>("lengths");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("empty");
        QTest::newRow("diameters") << false << "Diameters (in)" << "12" << "0";
        QTest::newRow("with lengths") << true << "Diameters and Lengths (in/ft)" << "12/30" << "0/0";
    }

    void pieces()
    {
        QFETCH(bool, lengths);
        QFETCH(QString, caption);
        QFETCH(QString, first);
        QFETCH(QString, empty);
        ReportContentFixture f;
        f.setLogLengths(lengths);
        const qint64 p9 = f.addPlot({{"PlotNumber", 9}});
        const qint64 p2 = f.addPlot({{"PlotNumber", 2}});
        QList<double> twenty;
        for (int i = 1; i <= 20; ++i)
            twenty << 4 + i;
        f.addPieces(p9, QStringLiteral("Douglas-fir"), twenty, twenty);
        f.addPieces(p2, QStringLiteral("Ponderosa pine"), {12, 4.5}, {30, 8});
        // Pieces with a NULL or empty species get no row, so diameters 40 and 41 leave the table
        // at two heading rows plus two piece rows.
        f.addPieces(p2, QVariant(), {40}, {10});
        f.addPieces(p2, QString(), {41}, {10});
        f.state.gRsPlot.requery();
        WritePIInputReport(f.state, f.frame);

        const ReportTable &pieces = *f.tables().at(2);
        QCOMPARE(pieces.colCount, 22);
        QCOMPARE(pieces.rowCount, 4);
        QCOMPARE(pieces.at(1, 1).text, QStringLiteral("3.1\"+ Material"));
        QCOMPARE(pieces.at(2, 3).text, caption);
        QCOMPARE(ReportContentFixture::row(pieces, 3).mid(0, 5),
                 QStringList({"2", "Ponderosa pine", first, lengths ? "4.5/8" : "4.5", empty}));
        QCOMPARE(pieces.at(4, 1).text, QStringLiteral("9"));
        // Column 22 is the twentieth piece after plot and species: 4 + 20 = 24, and the same list
        // serves as lengths.
        QCOMPARE(pieces.at(4, 22).text, lengths ? QStringLiteral("24/24") : QStringLiteral("24"));
        QCOMPARE(pieces.at(3, 1).fontSize, 6.0);
    }

    void noPiecesAndNoPlots()
    {
        ReportContentFixture f;
        f.setAreaFields({{"Notes", QVariant()}});
        WritePIInputReport(f.state, f.frame);
        QCOMPARE(f.tables().size(), 3);   // parameters, plot data, notes
        // Without plots the title and two caption rows remain. Without pieces a paragraph stands
        // in for their table, so index 2 is the notes.
        QCOMPARE(f.tables().at(1)->rowCount, 3);
        QVERIFY(f.paragraphs().contains(QStringLiteral("   No 3 inch plus material")));
        QCOMPARE(f.tables().at(2)->at(1, 1).text, QString());
        QCOMPARE(f.tables().at(2)->colWidths.at(0), 7920);
    }
};

QTEST_GUILESS_MAIN(TestReportInputData)
#include "test_report_inputdata.moc"
