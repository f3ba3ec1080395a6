// Where a statistic has no standard deviation (one plot, or a column with a value in one
// plot only), its S.E. and % Err print blank like its S.D. rather than 0.00, which would
// read as perfect precision: in the loading tables and the piece-count table, on our PDF
// and in LibreOffice's PDF of the RTF. The stored values stay as they are.
#include "ReportExamples.h"
#include "reports/LoadingReport.h"
#include "reports/PhotoSeriesReport.h"
#include "reports/ReportDocumentPainter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

namespace {

// Each statistic row of a PDF's text with the count of its numbers, in order:
// "S.D. 15|S.E. 15|% Err 15".
QString statisticRows(const QString &text)
{
    static const QRegularExpression label(QStringLiteral("^\\s*(S\\.D\\.:?|S\\.E\\.:?|% Err:?|% ERR:)(\\s|$)"));
    QStringList rows;
    for (const QString &line : text.split(u'\n')) {
        const auto m = label.match(line);
        if (m.hasMatch())
            rows << m.captured(1) + u' ' + QString::number(numberTokens(line.mid(m.capturedEnd(1))).size());
    }
    return rows.join(u'|');
}

void addPlanarPlot(ReportContentFixture &f, int number, int count)
{
    const qint64 id = f.addPlot({{"PlotNumber", number}, {"TrnsSlope", 5 * number}, {"ParticleCount0_25", count},
                                 {"ParticleCount25_1", count / 2}, {"ParticleCount1_3", number},
                                 {"HerbTonsPerAcre", 0.5 * number}, {"woodyTonsPerAcre", 0.25 + number},
                                 {"DuffDepth1", number}, {"FuelBedDepth1", 2 * number}});
    f.addPieces(id, CalcFixture::speciesText(2), {5, 8.0 + number, 23}, {10, 20, 6.0 * number});
}

void addPhotoPlot(ReportContentFixture &f, int number, const QVariant &duff)
{
    f.addPlot({{"PlotNumber", number}, {"BookLabel", "GTR-1"}, {"PhotoLabel", "A"}, {"TPABrk1", 0.1 * number},
               {"TPABrk2", 1.5}, {"TPABrk3", 2 + number}, {"TPABrk4", 0.5}, {"TPABrk5", 1.0 * number},
               {"TPABrk6", 3.25}, {"TPABrk7", 0.5 * number}, {"HerbTonsPerAcre", 0.05 * number},
               {"woodyTonsPerAcre", 1.25}, {"DuffDepthAvg", duff}, {"FuelBedDepthAvg", 0.5 + number}});
}

}

class TestReportOnePlot : public QObject {
    Q_OBJECT
private slots:
    void errorTermsWithoutDeviationPrintBlank_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("plots");
        QTest::addColumn<QString>("rows");   // what statisticRows finds
        const int pi = int(InventoryKind::PlanarIntercept), ps = int(InventoryKind::PhotoSeries);
        // The loading table, then the piece-count table.
        QTest::newRow("planar intercept, one plot") << pi << 1 << "S.D. 0|S.E. 0|% Err 0|S.D.: 0|S.E.: 0|% ERR: 0";
        QTest::newRow("planar intercept, two plots") << pi << 2 << "S.D. 15|S.E. 15|% Err 15|S.D.: 5|S.E.: 5|% ERR: 5";
        QTest::newRow("photo series, one plot") << ps << 1 << "S.D.: 0|S.E.: 0|% Err: 0";
        // The duff depth of the second plot only: no deviation in that column alone.
        QTest::newRow("photo series, duff depth in one of two plots") << ps << 2 << "S.D.: 14|S.E.: 14|% Err: 14";
    }
    void errorTermsWithoutDeviationPrintBlank()
    {
        QFETCH(int, kind);
        QFETCH(int, plots);
        QFETCH(QString, rows);
        ReportContentFixture f{InventoryKind(kind)};
        if (kind == int(InventoryKind::PhotoSeries)) {
            f.setAreaFields({{"InventoryType", "SB"}});
            for (int p = 1; p <= plots; ++p)
                addPhotoPlot(f, p, p == 2 || plots == 1 ? QVariant(1.5) : QVariant());
            f.calculated();
            WritePSLoadingReport(f.state, f.frame);
        } else {
            f.setLogLengths(true);
            for (int p = 1; p <= plots; ++p)
                addPlanarPlot(f, p, 10 + 7 * p);
            f.calculated();
            WritePILoadingReport(f.state, f.frame);
        }
        // The calculation's stored values are not what changes.
        if (plots == 1) {
            QVERIFY(f.value("InventoryArea", "StdTPABrk1").isNull());
            QCOMPARE(f.number("InventoryArea", "SerrTPABrk1"), 0.0);
            QCOMPARE(f.number("InventoryArea", "PerrTPABrk1"), 0.0);
        }
        ReportDocument &doc = f.frame.vspView();
        doc.endDocument();

        QTemporaryDir dir;
        QString error;
        const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
        QVERIFY2(writeReportPdf(doc, ours, &error), qPrintable(error));
        QCOMPARE(statisticRows(pdfText(ours)), rows);

        if (officeProgram().isEmpty())
            QSKIP("LibreOffice is not installed (scripts/setup.sh installs it)");
        const QString rtf = dir.filePath(QStringLiteral("report.rtf"));
        QVERIFY(QFile::copy(doc.exportFile, rtf));
        QVERIFY2(officeToPdf({rtf}, dir.path(), &error), qPrintable(error));
        QCOMPARE(statisticRows(pdfText(dir.filePath(QStringLiteral("report.pdf")))), rows);
    }
};

QTEST_MAIN(TestReportOnePlot)
#include "test_report_one_plot.moc"
