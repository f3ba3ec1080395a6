// A result that is no finite number is never stored: the run writes nothing and names the plot.
#include "CalcFixture.h"
#include "calc/CalcInventoryLoadings.h"
#include "inventory/Connection.h"

#include <QtTest>
#include <functional>

using namespace brn;

namespace {

using Build = std::function<void(CalcFixture &)>;

}

// Needed so that addColumn and QFETCH can carry these types in the test table; the macro has to
// stand at global scope.
Q_DECLARE_METATYPE(Build)
Q_DECLARE_METATYPE(brn::InventoryKind)

class TestCalcFinite : public QObject {
    Q_OBJECT
private slots:
    // Each builder enters finite values whose calculation passes the largest double, about
    // 1.8e308.
    void nonFiniteResultWritesNothing_data()
    {
        QTest::addColumn<InventoryKind>("kind");
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("expected");   // the message names the field and the plot

        // 1e160 squared is 1e320, which overflows. The harmless plot 4 comes first, so the message
        // has to name the plot that owns the piece, not just the first one.
        QTest::newRow("huge piece diameter") << InventoryKind::PlanarIntercept << Build([](CalcFixture &f) {
            f.addPlot({{"PlotNumber", 4}});
            f.addPieces(f.addPlot({{"PlotNumber", 7}}), CalcFixture::speciesText(3), {8, 1e160});
        }) << "TPABkr7 of plot 7 ";
        // The slope enters the loading as a square, and 1e200 squared is far beyond the range.
        QTest::newRow("huge slope") << InventoryKind::PlanarIntercept << Build([](CalcFixture &f) {
            f.addPlot({{"PlotNumber", 3}, {"TrnsSlope", 1e200}, {"ParticleCount0_25", 5}});
        }) << "TPABrk1 of plot 3 ";
        // Either loading fits, but their sum 2e308 does not.
        QTest::newRow("huge live loadings") << InventoryKind::PlanarIntercept << Build([](CalcFixture &f) {
            f.addPlot({{"PlotNumber", 2}, {"HerbTonsPerAcre", 1e308}, {"WoodyTonsPerAcre", 1e308}});
        }) << "TotLive of plot 2 ";
        // Each plot is finite; their sum is not.
        QTest::newRow("area sum overflows") << InventoryKind::PlanarIntercept << Build([](CalcFixture &f) {
            // 1e308 + 1.5e308 = 2.5e308, so the overflow appears first in the area's sum and the
            // message speaks of the area.
            f.addPlot({{"PlotNumber", 1}, {"HerbTonsPerAcre", 1e308}});
            f.addPlot({{"PlotNumber", 5}, {"HerbTonsPerAcre", 1.5e308}});
        }) << "of the area is not a finite number: no result was stored. Check the values of plot 5,";
        QTest::newRow("photo totals overflow") << InventoryKind::PhotoSeries << Build([](CalcFixture &f) {
            f.addPlot({{"PlotNumber", 9}, {"TPABrk1", 1e308}, {"TPABrk2", 1e308}});
        }) << "TotTPA0to3 of plot 9 ";
        // Squares of the deviations overflow although every mean is finite.
        QTest::newRow("photo statistics overflow") << InventoryKind::PhotoSeries << Build([](CalcFixture &f) {
            // The mean is 3e200 / 3 = 1e200; the deviations are 0, -2e200 and 2e200, and their
            // squares reach 4e400.
            f.addPlot({{"PlotNumber", 1}, {"TPABrk4", 1e200}});
            f.addPlot({{"PlotNumber", 2}, {"TPABrk4", -1e200}});
            f.addPlot({{"PlotNumber", 3}, {"TPABrk4", 3e200}});
        }) << "of the area is not a finite number: no result was stored. Check the values of plot 3,";
    }

    // The snapshot is taken after the build and before the run, so a single field written by the
    // failed run makes the last comparison fail.
    void nonFiniteResultWritesNothing()
    {
        QFETCH(InventoryKind, kind);
        QFETCH(Build, build);
        QFETCH(QString, expected);
        CalcFixture f(kind);
        build(f);
        const QList<QVariantList> before = f.snapshot();
        const CalcResult result = f.calculate();
        QCOMPARE(result.outcome, CalcResult::Outcome::Failed);
        // Stops the test here if there is no error object, since the next lines dereference it.
        QVERIFY(result.error);
        QCOMPARE(result.error->number(), int(ErrorNumber::Overflow));
        QVERIFY2(result.error->description().contains(expected), qPrintable(result.error->description()));
        QCOMPARE(f.snapshot(), before);
    }

    // Large but representable results are stored as they are.
    void largeFiniteResultsAreStored()
    {
        // Even the square, 1e300, is representable, so the statistics stay finite too.
        CalcFixture f(InventoryKind::PhotoSeries);
        f.addPlot({{"TPABrk1", 1e150}});
        QVERIFY(f.calculate().done());
        COMPARE_NEAR(f.number("InventoryArea", "tpatotal"), 1e150);
    }
};

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCalcFinite)
#include "test_calc_finite.moc"
