// The 3.1"+ class texts of the result charts and summary pies in the main window, and of
// the graph sheets printed from them, name the classes the results were computed for: a
// planar intercept whose first break is 0 is calculated with breaks 6, 9 and 20; a photo
// series's break of 0 leaves out the classes above it.
#include "ChartFixture.h"
#include "charts/ResultChartSet.h"
#include "charts/ResultChartView.h"
#include "charts/ResultChartsPanel.h"
#include "charts/SizeClassTexts.h"
#include "mainwin/MainCommands.h"
#include "mainwin/MainWindow.h"
#include "reports/GraphSheetPrinting.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPreviewHost.h"

#include <QtTest>

using namespace brn;

namespace {

class SheetHost : public ReportPreviewHost {
public:
    void showPreview(ReportDocument &, bool) override {}
    QString printerName() const override { return QStringLiteral("Test printer"); }
    bool printDocument(ReportDocument &, const LayOutForPaper &, QString *) override { return true; }
    void printerSetupDialog() override {}
};

// What the window shows after a calculation of plots 1 to 12, and the pictures of the
// three graph sheets.
struct DrawnCharts {
    QMap<ResultChart, BarChartContent> bars;
    QMap<ResultChart, PieChartContent> pies;
    QList<QImage> sheetPictures;
};

DrawnCharts drawn(InventoryKind kind, const QList<int> &breaks)
{
    DrawnCharts out;
    ChartFixture f(kind);
    f.setArea({{"Lrgebrk1", breaks[0]}, {"Lrgebrk2", breaks[1]}, {"Lrgebrk3", breaks[2]}});
    f.state.gLargeClassCount = kind == InventoryKind::PlanarIntercept ? 4 : LargeClassCount(breaks[0], breaks[1], breaks[2]);
    f.addPlots({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    MainWindow window(f.state);
    f.state.mainWindow->setControlText(AreaControl::ThreePlusLens, QStringLiteral("1"));
    for (int set = ChartsFines; set <= ChartsLive; ++set)
        window.commands()->drawResultCharts(set, 1, 10);
    ResultChartsPanel *panel = ResultChartsPanel::of(&window);
    for (ResultChart chart : {ResultChart::chtLarge, ResultChart::chtPlotPC, ResultChart::chtStatA, ResultChart::chtStatB,
                              ResultChart::chtStatC})
        if (panel->view(chart)->bars())
            out.bars.insert(chart, *panel->view(chart)->bars());
    for (ResultChart chart : {ResultChart::chtTotal, ResultChart::chtPC})
        if (panel->view(chart)->pie())
            out.pies.insert(chart, *panel->view(chart)->pie());

    SheetHost host;
    ReportFrame frame(f.state, &host);
    for (GraphSheet sheet : {GraphSheet::Loading, GraphSheet::PieceCount, GraphSheet::Statistical}) {
        QString error;
        if (!PrintGraphSheet(frame, window, sheet, &error))
            qWarning() << error;
        for (const ReportPage &page : frame.vspView().pages())
            for (const PagePiece &piece : page.pieces)
                if (piece.kind == PagePiece::Picture)
                    out.sheetPictures << *piece.picture;
    }
    return out;
}

// The class text a pie slice's legend begins with.
QString sliceClass(const PieSlice &slice)
{
    return slice.legend.left(12).trimmed();
}

const QStringList Bars = {"3.1\" - 6\"", "6.1\" - 9\"", "9.1\" - 20\"", "20.1\"+"};

}

class TestChartClassCaptions : public QObject {
    Q_OBJECT
private slots:
    void planarChartsNameTheComputedClasses_data()
    {
        QTest::addColumn<QList<int>>("breaks");
        QTest::newRow("6 9 20") << QList<int>{6, 9, 20};
        QTest::newRow("0 0 0") << QList<int>{0, 0, 0};
        QTest::newRow("0 9 20") << QList<int>{0, 9, 20};
    }
    void planarChartsNameTheComputedClasses()
    {
        QFETCH(QList<int>, breaks);
        const DrawnCharts charts = drawn(InventoryKind::PlanarIntercept, breaks);

        QCOMPARE(seriesLabels(charts.bars.value(ResultChart::chtLarge)), Bars);
        QCOMPARE(seriesLabels(charts.bars.value(ResultChart::chtPlotPC)), Bars);
        for (ResultChart chart : {ResultChart::chtStatA, ResultChart::chtStatB, ResultChart::chtStatC})
            QCOMPARE(charts.bars.value(chart).pointLabels.mid(3, 4), Bars);
        QStringList tons, pieces;
        for (const PieSlice &slice : charts.pies.value(ResultChart::chtTotal).slices.mid(4))
            tons << sliceClass(slice);
        for (const PieSlice &slice : charts.pies.value(ResultChart::chtPC).slices)
            pieces << sliceClass(slice);
        QCOMPARE(tons, (QStringList{"3.1\" - 6\"", "6.1\" - 9\"", "9.1\" - 20\"", "20.1+\""}));
        QCOMPARE(pieces, Bars);

        // The graph sheets picture these charts: the same drawings as with breaks 6, 9, 20.
        QCOMPARE(charts.sheetPictures.size(), 3 + 2 + 3);
        const DrawnCharts reference = drawn(InventoryKind::PlanarIntercept, {6, 9, 20});
        for (int i = 0; i < charts.sheetPictures.size(); ++i) {
            QVERIFY(!charts.sheetPictures[i].isNull());
            QVERIFY2(charts.sheetPictures[i] == reference.sheetPictures[i], qPrintable(QString::number(i)));
        }
    }

    // A photo series with all breaks 0 has one 3.1"+ class.
    void photoSeriesKeepsItsOwnRule()
    {
        const DrawnCharts charts = drawn(InventoryKind::PhotoSeries, {0, 0, 0});
        QCOMPARE(seriesLabels(charts.bars.value(ResultChart::chtLarge)), (QStringList{"3.1\"+", "", "", ""}));
        QCOMPARE(sliceClass(charts.pies.value(ResultChart::chtTotal).slices.at(4)), QStringLiteral("3.1\"+"));
        QCOMPARE(charts.pies.value(ResultChart::chtTotal).slices.size(), 5);
        QVERIFY(charts.bars.value(ResultChart::chtStatA).pointLabels.contains(QStringLiteral("3.1\"+")));
        QVERIFY(!charts.bars.value(ResultChart::chtStatA).pointLabels.contains(Bars[0]));
        // Its loading sheet pictures that one class, not a planar intercept's four.
        const DrawnCharts planar = drawn(InventoryKind::PlanarIntercept, {6, 9, 20});
        QCOMPARE(charts.sheetPictures.size(), planar.sheetPictures.size());
        QVERIFY(charts.sheetPictures[2] != planar.sheetPictures[2]);   // chtLarge
    }
};

QTEST_MAIN(TestChartClassCaptions)
#include "test_chart_class_captions.moc"
