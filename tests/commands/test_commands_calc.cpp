/*
 * Checks when the calculation runs and what it leaves behind, whether it is started by
 * CalcLoading, CalculateCommand, ResultsTabSwitch, CalculateIfPending or SaveDB. A typical case
 * builds a CommandFixture, which starts with a calculation pending and no file written, runs a
 * command and reads the outcome, gNeedsCalc and the calls recorded by the fake window. A run that
 * completes saves the file, stores the plot totals, asks for the five chart sets and clears
 * gNeedsCalc. One that stops or cannot save leaves gNeedsCalc set, so the calculation can be tried
 * again.
 */
#include "CommandFixture.h"
#include "calc/CalcResult.h"
#include "mainwin/CommandsCalc.h"
#include "mainwin/CommandsFile.h"

#include <QtTest>

using namespace brn;

namespace {

// Each entry is the set, first plot and last plot as FakeCommandWindow records them. The lists are
// compared whole, so the order of the sets counts too.
const QList<QList<int>> FirstPageOfEveryChartSet{{1, 1, 10}, {2, 1, 10}, {3, 1, 10}, {4, 1, 10}, {5, 1, 10}};

double storedPlotTotal(AppState &s, int plotNumber)
{
    // A null total converts to 0.0, so a plot without a result reads as 0 and any positive number
    // means that it was calculated.
    return s.gConnInventory.scalar(QStringLiteral("SELECT TotTPAPlot FROM Plot WHERE PlotNumber = ?"), {plotNumber}).toDouble();
}

}

class TestCommandsCalc : public QObject {
    Q_OBJECT
private slots:
    void nothingPendingDoesNothing()
    {
        CommandFixture x;
        // The fixture starts with a calculation pending, so the flag has to be cleared by hand for
        // this case.
        x.state().gNeedsCalc = false;
        QCOMPARE(CalcLoading(x.state(), x.w), CalcLoadingOutcome::NotPending);
        QVERIFY(!x.fileWritten());
        QVERIFY(x.w.charts.isEmpty());
        QVERIFY(x.w.tabs.isEmpty());
    }

    void failedSaveLeavesTheCalculationPending()
    {
        CommandFixture x;
        x.makeSavesFail();
        QCOMPARE(CalcLoading(x.state(), x.w), CalcLoadingOutcome::SaveFailed);
        QVERIFY(x.state().gNeedsCalc);
        QVERIFY(x.window().calcEnabled());
        QVERIFY(x.w.charts.isEmpty());
        // Still 0, which shows that a failed save ends the run before any total is stored.
        QCOMPARE(storedPlotTotal(x.state(), 1), 0.0);
        QVERIFY(x.f.dialogs.lastMessage().startsWith("Error while saving file: "));
    }

    void calculationSavesFirstThenMarksCalculated()
    {
        CommandFixture x;
        QCOMPARE(CalcLoading(x.state(), x.w), CalcLoadingOutcome::Done);
        QVERIFY(x.fileWritten());
        QVERIFY(!x.state().gNeedsCalc);
        QVERIFY(!x.window().calcEnabled());
        QCOMPARE(x.w.pagingResets, 1);
        QCOMPARE(x.w.charts, FirstPageOfEveryChartSet);
        QVERIFY(storedPlotTotal(x.state(), 2) > 0.0);
        QVERIFY(x.window().statusText.isEmpty());
        QVERIFY(!x.window().busy_);
    }

    void chartFailureStillCompletesTheCalculation()
    {
        CommandFixture x;
        // Set 2 throws after its call is recorded, yet the sets 3 to 5 must still be asked for.
        // The failure costs one message and neither the results nor the enabled tab 4.
        x.w.failingChartSet = 2;
        QCOMPARE(CalcLoading(x.state(), x.w), CalcLoadingOutcome::Done);
        QCOMPARE(x.w.charts, FirstPageOfEveryChartSet);
        QVERIFY(!x.state().gNeedsCalc);
        QVERIFY(!x.window().calcEnabled());
        QVERIFY(x.w.tabs.value(4));
        QCOMPARE(x.f.dialogs.messages(),
                 QStringList{"Error while drawing the result charts:\rError: 3021 No current record."});
    }

    // Tab 3 is expected only for a planar intercept inventory with the lengths box at 1; the
    // greyed value 2 does not count as ticked. Tab 4 is on in every row, and tabs 5 to 7 need at
    // least two plots.
    void resultTabs_data()
    {
        QTest::addColumn<InventoryKind>("type");
        QTest::addColumn<int>("plots");
        QTest::addColumn<QString>("logLengths");
        QTest::addColumn<QList<bool>>("expected");   // tabs 3 to 7
        QTest::newRow("planar intercept, one plot, lengths") << InventoryKind::PlanarIntercept << 1 << "1"
                                                             << QList<bool>{true, true, false, false, false};
        QTest::newRow("planar intercept, two plots, no lengths") << InventoryKind::PlanarIntercept << 2 << "0"
                                                                 << QList<bool>{false, true, true, true, true};
        QTest::newRow("planar intercept, grayed lengths box") << InventoryKind::PlanarIntercept << 2 << "2"
                                                              << QList<bool>{false, true, true, true, true};
        QTest::newRow("photo series, lengths box ticked") << InventoryKind::PhotoSeries << 3 << "1"
                                                          << QList<bool>{false, true, true, true, true};
        QTest::newRow("photo series, one plot") << InventoryKind::PhotoSeries << 1 << "0"
                                                << QList<bool>{false, true, false, false, false};
    }
    void resultTabs()
    {
        QFETCH(InventoryKind, type);
        QFETCH(int, plots);
        QFETCH(QString, logLengths);
        QFETCH(QList<bool>, expected);
        CommandFixture x(type, plots);
        x.window().texts[AreaControl::ThreePlusLens] = logLengths;
        // Starts tabs 0 to 2 as on, off, on and the rest as on. The mixed pattern reveals any
        // change to the first three, and the others have to be switched off actively where a row
        // expects false.
        for (int tab = 0; tab < 8; ++tab)
            x.w.setResultTabEnabled(tab, tab < 3 ? tab != 1 : true);
        QCOMPARE(CalcLoading(x.state(), x.w), CalcLoadingOutcome::Done);
        QList<bool> states;
        for (int tab = 3; tab <= 7; ++tab)
            states << x.w.tabs.value(tab);
        QCOMPARE(states, expected);
        // Tabs 0 to 2 are left as they were.
        QCOMPARE(x.w.tabs.value(0), true);
        QCOMPARE(x.w.tabs.value(1), false);
        QCOMPARE(x.w.tabs.value(2), true);
    }

    void ageClassOutOfRangeStopsAndStaysPending()
    {
        CommandFixture x;
        x.window().ageClassPosition_ = 7;
        QCOMPARE(CalcLoading(x.state(), x.w), CalcLoadingOutcome::Stopped);
        QCOMPARE(x.f.dialogs.lastMessage(), QString::fromLatin1(AgeClassOutOfRangeMessage));
        QVERIFY(x.state().gNeedsCalc);
        QVERIFY(x.window().calcEnabled());
        QVERIFY(x.w.charts.isEmpty());
        // The early stop has to end the busy state too, or the window would stay marked as busy
        // with no calculation running.
        QVERIFY(!x.window().busy_);
    }

    void calculateStopsOnDataErrors()
    {
        CommandFixture x;
        x.breakParameterBlock();
        QCOMPARE(CalculateCommand(x.state(), x.w), CalcLoadingOutcome::Stopped);
        QCOMPARE(x.w.errorLists, QStringList{"- One or more transect lengths is zero\r"});
        QVERIFY(!x.fileWritten());
        QVERIFY(x.state().gNeedsCalc);
        QVERIFY(x.state().gSuppressChange);   // until the window is activated again
    }

    void calculateRunsAndClearsTheFlag()
    {
        CommandFixture x;
        QCOMPARE(CalculateCommand(x.state(), x.w), CalcLoadingOutcome::Done);
        QVERIFY(x.w.errorLists.isEmpty());
        QVERIFY(!x.state().gSuppressChange);
        QVERIFY(!x.state().gNeedsCalc);
    }

    // goesAhead is the expected return value, whether the switch may take place; calculated says
    // whether a calculation ran on the way. Data errors hold the switch back only on the way to
    // tab 1 with a calculation pending.
    void resultsTabSwitch_data()
    {
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("dataErrors");
        QTest::addColumn<bool>("goesAhead");
        QTest::addColumn<bool>("calculated");
        QTest::newRow("back to data entry") << 0 << true << true << true << false;
        QTest::newRow("results, nothing pending") << 1 << false << true << true << false;
        QTest::newRow("results, data errors") << 1 << true << true << false << false;
        QTest::newRow("results, pending") << 1 << true << false << true << true;
    }
    void resultsTabSwitch()
    {
        QFETCH(int, to);
        QFETCH(bool, pending);
        QFETCH(bool, dataErrors);
        QFETCH(bool, goesAhead);
        QFETCH(bool, calculated);
        CommandFixture x;
        x.state().gNeedsCalc = pending;
        if (dataErrors)
            x.breakParameterBlock();
        QCOMPARE(ResultsTabSwitch(x.state(), x.w, to), goesAhead);
        // Without both conditions the data is not validated, so the rows with data errors but no
        // such need expect no error list.
        const bool validated = to == 1 && pending;
        QCOMPARE(x.w.errorLists.size(), validated && dataErrors ? 1 : 0);
        QCOMPARE(x.fileWritten(), calculated);
        QCOMPARE(x.w.charts.isEmpty(), !calculated);
        if (calculated) {
            QCOMPARE(x.w.selectedPage, 0);
            // The order matters: the total chart is hidden first and shown again afterwards.
            QCOMPARE(x.w.totalChartVisible, (QList<bool>{false, true}));
            QVERIFY(!x.state().gNeedsCalc);
        }
    }

    void calculateIfPending()
    {
        CommandFixture x;
        x.breakParameterBlock();
        QVERIFY(!CalculateIfPending(x.state(), x.w));
        QVERIFY(!x.fileWritten());
        // A stop here leaves the flag off, unlike a stop in CalculateCommand, which keeps it set.
        QVERIFY(!x.state().gSuppressChange);

        CommandFixture y;
        QVERIFY(CalculateIfPending(y.state(), y.w));
        QVERIFY(!y.state().gNeedsCalc);
        y.breakParameterBlock();
        QVERIFY(CalculateIfPending(y.state(), y.w));   // nothing pending: no validation
        QVERIFY(y.w.errorLists.isEmpty());
    }

    void saveDbCalculatesBeforeSaving()
    {
        CommandFixture x;
        // SaveDB asks its questions while it runs, so the answers have to be queued before the
        // call.
        x.f.dialogs.queueAnswer(MsgAnswer::Yes);
        x.f.dialogs.queueAnswer(MsgAnswer::Yes);
        QCOMPARE(SaveDB(x.state(), x.w, 0), 0);
        QVERIFY(!x.state().gNeedsCalc);
        QVERIFY(!x.state().gSuppressChange);
        // The results are in the file, not only in the working copy.
        x.state().gConnInventory.close();
        Connection saved;
        saved.open(x.fileName());
        QVERIFY(saved.scalar(QStringLiteral("SELECT TotTPAPlot FROM Plot WHERE PlotNumber = 2")).toDouble() > 0.0);
    }
};

// The windows and dialogs are fakes without widgets, so the tests run without a GUI application
// object.
QTEST_GUILESS_MAIN(TestCommandsCalc)
#include "test_commands_calc.moc"
