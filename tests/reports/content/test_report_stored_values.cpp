// What the user entered or imported prints as stored: in the input-data report's plot
// rows and in the photo-series report's plot rows, on our PDF and in LibreOffice's PDF of
// the RTF, a value with more decimals than its column's shows them all (a depth of 2.5
// is not 3, 0.2 is not 0) and a whole value prints as it always has.
#include "ReportExamples.h"
#include "reports/InputDataReport.h"
#include "reports/PhotoSeriesReport.h"
#include "reports/ReportDocumentPainter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

namespace {

// The lines of a PDF's text whose numbers are exactly `numbers`, in order.
int linesWithNumbers(const QString &text, const QStringList &numbers)
{
    int found = 0;
    for (const QString &line : text.split(u'\n'))
        found += numberTokens(line) == numbers;
    return found;
}

// The numbers of the table rows of a PDF's text, a line each, to show what was printed.
QString rowNumbers(const QString &text)
{
    QStringList rows;
    for (const QString &line : text.split(u'\n'))
        if (numberTokens(line).size() >= 5)
            rows << numberTokens(line).join(u' ');
    return rows.join(u'\n');
}

}

class TestReportStoredValues : public QObject {
    Q_OBJECT
private slots:
    void inputsPrintAsStored_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariantMap>("plot");
        QTest::addColumn<QString>("row");   // the plot's row as printed, its numbers apart
        const int pi = int(InventoryKind::PlanarIntercept), ps = int(InventoryKind::PhotoSeries);
        // Every column of the input-data report: plot, slope, three fuel-bed depths, two
        // duff depths, three particle counts, herb and shrub loadings.
        QTest::newRow("input data, decimals")
                << pi
                << QVariantMap{{"PlotNumber", 1}, {"TrnsSlope", 12.5}, {"FuelBedDepth1", 2.5}, {"FuelBedDepth2", 3},
                               {"FuelBedDepth3", 0.2}, {"DuffDepth1", 2.25}, {"DuffDepth2", 0.125},
                               {"ParticleCount0_25", 7.5}, {"ParticleCount25_1", 12}, {"ParticleCount1_3", 0},
                               {"HerbTonsPerAcre", 1.236}, {"WoodyTonsPerAcre", 0.125}}
                << "1 12.5 2.5 3 0.2 2.25 0.125 7.5 12 0 1.236 0.125";
        QTest::newRow("input data, whole and few decimals")
                << pi
                << QVariantMap{{"PlotNumber", 2}, {"TrnsSlope", 35}, {"FuelBedDepth1", 2}, {"FuelBedDepth2", 0},
                               {"FuelBedDepth3", 12}, {"DuffDepth1", 1}, {"DuffDepth2", 10.5},
                               {"ParticleCount0_25", 120}, {"ParticleCount25_1", 0}, {"ParticleCount1_3", 4},
                               {"HerbTonsPerAcre", 1.5}, {"WoodyTonsPerAcre", 12}}
                << "2 35 2 0 12 1.0 10.5 120 0 4 1.50 12.00";
        // The photo-series plot: its loadings and depths as entered; the totals, which
        // the report forms, are rounded.
        QTest::newRow("photo series, decimals")
                << ps
                << QVariantMap{{"PlotNumber", 3}, {"BookLabel", "GTR-1"}, {"PhotoLabel", "Xa*"}, {"TPABrk1", 0.126},
                               {"TPABrk2", 1.5}, {"TPABrk3", 2}, {"TPABrk4", 0.333}, {"TPABrk5", 0}, {"TPABrk6", 3.25},
                               {"TPABrk7", 0}, {"HerbTonsPerAcre", 0.05}, {"woodyTonsPerAcre", 1.126},
                               {"DuffDepthAvg", 1.2}, {"FuelBedDepthAvg", 0.3125}}
                << "3 0.126 1.50 2.00 3.63 0.333 0.00 3.25 0.00 3.58 7.21 0.05 1.126 1.18 1.20 0.3125";
    }
    void inputsPrintAsStored()
    {
        QFETCH(int, kind);
        QFETCH(QVariantMap, plot);
        QFETCH(QString, row);
        const QStringList numbers = row.split(u' ');
        ReportContentFixture f{InventoryKind(kind)};
        f.setAreaFields({{"InventoryType", "SB"}});
        f.addPlot(plot);
        if (kind == int(InventoryKind::PhotoSeries)) {
            f.calculated();
            WritePSLoadingReport(f.state, f.frame);
        } else {
            f.state.gRsPlot.requery();
            WritePIInputReport(f.state, f.frame);
        }
        ReportDocument &doc = f.frame.vspView();
        doc.endDocument();

        QTemporaryDir dir;
        QString error;
        const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
        QVERIFY2(writeReportPdf(doc, ours, &error), qPrintable(error));
        QVERIFY2(linesWithNumbers(pdfText(ours), numbers) == 1, qPrintable(rowNumbers(pdfText(ours))));

        if (officeProgram().isEmpty())
            QSKIP("LibreOffice is not installed (scripts/setup.sh installs it)");
        const QString rtf = dir.filePath(QStringLiteral("report.rtf"));
        QVERIFY(QFile::copy(doc.exportFile, rtf));
        QVERIFY2(officeToPdf({rtf}, dir.path(), &error), qPrintable(error));
        const QString office = pdfText(dir.filePath(QStringLiteral("report.pdf")));
        QVERIFY2(linesWithNumbers(office, numbers) == 1, qPrintable(rowNumbers(office)));
    }
};

QTEST_MAIN(TestReportStoredValues)
#include "test_report_stored_values.moc"
