// The whole Calculate command (F5) against the calculation alone, at 1,000, 10,000 and
// 100,000 plots.
//
// Timed: CalculateCommand in the real main window (offscreen platform) on an opened
// inventory of the calculation benchmark's shape (CalcInventory.h): validation, the save,
// the calculation, the recordsets read again, the result charts' first pages drawn into
// their (hidden) views and the result tabs set, and the events that follow processed.
// Floor: the calculation alone, WriteInventoryLoadings on the same working copy with the
// inputs the window gives. Before each timed run every plot's slope changes (untimed, on
// both sides alike), so each run stores new results, as the first calculation after an
// edit does. Each round of a size runs in a process of its own that opens the inventory
// (untimed) and times both, the side that goes first alternating by round; the sizes run
// in turn after one untimed process each. Goals: the whole command at most 1.5x the
// calculation alone, and linear (its time per plot the same at every size). Every figure
// is min/median/max of the runs (at least five), ratios taken run by run.
//
//   calc_command_bench [--plots N[,N...]] [--runs R]
#include "CalcInventory.h"
#include "OpenProgram.h"
#include "ProcessMemory.h"
#include "ProgramFolderCopy.h"
#include "Spread.h"
#include "calc/CalcInputs.h"
#include "calc/CalcInventoryLoadings.h"
#include "inventory/AppState.h"
#include "inventory/SystemHelpers.h"
#include "mainwin/CommandsCalc.h"
#include "mainwin/MainCommands.h"
#include "mainwin/MainWindow.h"
#include "startup/ProgramWindows.h"
#include "startup/StartupDispatch.h"
#include "startup/StartupFolders.h"
#include "support/Error.h"
#include "support/ScriptedDialogs.h"
#include "support/SettingsStore.h"
#include "validate/ValidateData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brn;

namespace {

// One round in this process: prints "<whole command ms> <calculation ms> <peak MiB>".
int runOnce(const QString &programFolder, const QString &settingsFile, const QString &inventory, int round,
            bool calculationFirst)
{
    bench::OpenProgram program(programFolder, settingsFile, inventory);
    AppState &state = program.state;
    MainWindow &window = *program.window;
    const ScriptedDialogs &dialogs = program.dialogs;
    // A modal error list would stop the run: the inventory must pass validation.
    const QStringList errors = CollectValidationMessages(state, ReadAreaInputs(state));
    if (!errors.isEmpty())
        bench::fail(QStringLiteral("the inventory does not pass validation:\n") + errors.mid(0, 5).join(u'\n'));

    double wholeMs = 0, calculationMs = 0;
    auto changeInputs = [&](int value) {
        bench::changeSlopes(state.gConnInventory, value);
        state.gRsPlot.requery();
        SetNeedsCalc(state);
        QApplication::processEvents();
    };
    auto timeWhole = [&] {
        changeInputs(2 * round);
        QElapsedTimer timer;
        timer.start();
        const CalcLoadingOutcome outcome = CalculateCommand(state, *window.commands());
        QApplication::processEvents();
        wholeMs = timer.nsecsElapsed() / 1e6;
        if (outcome != CalcLoadingOutcome::Done)
            bench::fail(QStringLiteral("the Calculate command did not complete: ") + dialogs.lastMessage());
    };
    auto timeCalculation = [&] {
        changeInputs(2 * round + 1);
        const CalcInputs inputs = ReadCalcInputs(window);
        QElapsedTimer timer;
        timer.start();
        const CalcResult result = WriteInventoryLoadings(state, inputs);
        calculationMs = timer.nsecsElapsed() / 1e6;
        if (!result.done())
            bench::fail(result.error ? result.error->errorLine() : result.message);
        RefreshCalculatedRecordsets(state);
    };
    try {
        if (calculationFirst) {
            timeCalculation();
            timeWhole();
        } else {
            timeWhole();
            timeCalculation();
        }
    } catch (const Error &e) {
        bench::fail(e.errorLine());
    }
    std::printf("%.1f %.1f %.1f\n", wholeMs, calculationMs, bench::lifetimePeakMiB());
    std::fflush(stdout);
    return 0;
}

struct Size {
    int plots = 0;
    QString inventory;
    std::vector<double> whole, calculation, peak;
};

void runInChild(Size &size, const QString &programFolder, const QString &settingsFile, int round, bool counted)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--one"), programFolder, settingsFile, size.inventory, QString::number(round),
                 QString::number(round % 2)});
    if (!child.waitForFinished(1800000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        bench::fail(QStringLiteral("a round of %1 plots failed").arg(size.plots));
    const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(u' ');
    if (parts.size() != 3)
        bench::fail(QStringLiteral("a round of %1 plots printed no figures").arg(size.plots));
    if (!counted)
        return;
    size.whole.push_back(parts[0].toDouble());
    size.calculation.push_back(parts[1].toDouble());
    size.peak.push_back(parts[2].toDouble());
}

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--one"))
        return runOnce(args.value(1), args.value(2), args.value(3), args.value(4).toInt(), args.value(5) == "1");

    const qsizetype plotsAt = args.indexOf(QStringLiteral("--plots"));
    const QString sizesText = plotsAt >= 0 ? args.value(plotsAt + 1) : QStringLiteral("1000,10000,100000");
    const qsizetype runsAt = args.indexOf(QStringLiteral("--runs"));
    const int runs = runsAt >= 0 ? std::max(5, args.value(runsAt + 1).toInt()) : 5;

    QTemporaryDir dir;
    const bench::BuiltProgram built = bench::copyBuiltProgram(dir);
    const QString &example = built.example;
    const QString &programFolder = built.folder;
    const QString settingsFile = dir.filePath(QStringLiteral("settings.ini"));

    std::vector<Size> sizes;
    for (const QString &text : sizesText.split(u',')) {
        Size size;
        size.plots = text.toInt();
        if (size.plots < 1)
            bench::fail(QStringLiteral("--plots needs positive numbers separated by commas"));
        size.inventory = dir.filePath(QStringLiteral("calc%1.ki3").arg(size.plots));
        bench::buildCalcInventory(example, size.inventory, size.plots);
        sizes.push_back(size);
    }
    // One untimed round each, which also leaves the inventories known to the settings store.
    for (Size &size : sizes)
        runInChild(size, programFolder, settingsFile, 0, false);
    for (int round = 1; round <= runs; ++round)
        for (size_t k = 0; k < sizes.size(); ++k)
            runInChild(sizes[round % 2 ? k : sizes.size() - 1 - k], programFolder, settingsFile, round, true);

    std::printf("the Calculate command against the calculation alone; %d rounds, each in a process of its own,\n"
                "sizes in turn; milliseconds and MiB as min/median/max\n", runs);
    const Size &smallest = sizes.front();
    for (const Size &s : sizes) {
        std::vector<double> perPlot, growth;
        for (size_t r = 0; r < s.whole.size(); ++r) {
            perPlot.push_back(s.whole[r] / s.plots * 1000);
            growth.push_back(s.whole[r] / s.plots / (smallest.whole[r] / smallest.plots));
        }
        std::printf("%7d plots: command %s, calculation %s, peak %s MiB\n", s.plots, bench::text(s.whole, 0).c_str(),
                    bench::text(s.calculation, 0).c_str(), bench::text(s.peak, 0).c_str());
        std::printf("               command / calculation, run by run %s x (goal: at most 1.5x)\n",
                    bench::text(bench::ratios(s.whole, s.calculation), 2).c_str());
        std::printf("               command us per plot %s; per plot / at %d, run by run %s x (linear: about 1x)\n",
                    bench::text(perPlot, 1).c_str(), smallest.plots, bench::text(growth, 2).c_str());
    }
    return 0;
}
