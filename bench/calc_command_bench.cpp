// The whole Calculate command (F5) against the calculation alone, at 1,000, 10,000 and
// 100,000 plots, in the main window on the offscreen platform and, when there is an X
// display (run it under xvfb-run -a), also in a real window on it.
//
// Timed: CalculateCommand in the real main window on an opened inventory of the
// calculation benchmark's shape (CalcInventory.h): validation, the save, the calculation,
// the recordsets read again, the result charts' first pages drawn into their (hidden)
// views and the result tabs set, the status line, and the events that follow processed.
// The part each step takes comes from the calls the command makes of the window
// (CalcCommandSteps.h). Floor: the calculation alone, WriteInventoryLoadings on the same
// working copy with the inputs the window gives. Before each timed run every plot's slope
// changes (untimed, on both sides alike), so each run stores new results, as the first
// calculation after an edit does. Each round of a size and window runs in a process of its
// own that opens the inventory (untimed) and times both, the side that goes first
// alternating by round; sizes and windows run in turn after one untimed process each.
// Goals: the whole command at most 2.5x the calculation alone below 10,000 plots and at
// most 1.5x from 10,000 on, by wall and by CPU time, in either window; and linear (its
// time per plot the same at every size). Every figure is min/median/max of the runs (at
// least five), ratios taken run by run. Other programs running shift wall time most: the
// load average is printed; CPU time counts this process only (not the X server).
//
//   [xvfb-run -a] calc_command_bench [--plots N[,N...]] [--runs R] [--dir DIR]
// --dir works in DIR (its program/, settings.ini and calc*.ki3 replaced) and keeps them
// there; one round can then be run alone
// (under callgrind, say) as
//   calc_command_bench --one offscreen|xcb DIR/program DIR/settings.ini DIR/calcN.ki3 1 0
// (timedCommand() holds the timed part).
#include "CalcCommandSteps.h"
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
#include "support/Error.h"
#include "support/ScriptedDialogs.h"
#include "validate/ValidateData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace brn;

namespace {

// What one round prints, in this order.
struct Round {
    bench::Moment whole, calculation;
    double peakMiB = 0;
    std::array<bench::Moment, bench::StepCount> steps{};
};
constexpr int RoundFigures = 2 + 2 + 1 + 2 * bench::StepCount;

double goalFor(int plots)
{
    return plots < 10000 ? 2.5 : 1.5;
}

// The window shown and drawn on its platform before anything is timed.
void waitUntilShown(MainWindow &window)
{
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window.windowHandle() || !window.windowHandle()->isExposed())
        bench::fail(QStringLiteral("the main window was not shown"));
    const qint64 exposed = waited.elapsed();
    while (waited.elapsed() < exposed + 300)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The command and the events that follow it; the window's interfaces pass through `steps`
// meanwhile. A function of its own, so a profiler can be told to count it alone
// (valgrind --tool=callgrind --toggle-collect='*timedCommand*').
[[gnu::noinline]] CalcLoadingOutcome timedCommand(AppState &state, MainWindow &window, bench::CommandSteps &steps,
                                                  bench::Moment &took)
{
    bench::TimedWindowServices services(window, steps);
    bench::TimedCommandWindow commands(*window.commands(), steps);
    state.mainWindow = &services;
    const bench::Stopwatch clock;
    const bench::Moment start = clock.now();
    steps.start();
    CalcLoadingOutcome outcome = CalcLoadingOutcome::Stopped;
    try {
        outcome = CalculateCommand(state, commands);
    } catch (...) {
        state.mainWindow = &window;
        throw;
    }
    QApplication::processEvents();
    steps.switchTo(bench::After);
    const bench::Moment end = clock.now();
    state.mainWindow = &window;
    took = {end.wallMs - start.wallMs, end.cpuMs - start.cpuMs};
    return outcome;
}

// One round in this process: prints its Round on one line.
int runOnce(const QString &programFolder, const QString &settingsFile, const QString &inventory, int round,
            bool calculationFirst)
{
    bench::OpenProgram program(programFolder, settingsFile, inventory);
    AppState &state = program.state;
    MainWindow &window = *program.window;
    const ScriptedDialogs &dialogs = program.dialogs;
    waitUntilShown(window);
    // A modal error list would stop the run: the inventory must pass validation.
    const QStringList errors = CollectValidationMessages(state, ReadAreaInputs(state));
    if (!errors.isEmpty())
        bench::fail(QStringLiteral("the inventory does not pass validation:\n") + errors.mid(0, 5).join(u'\n'));

    Round figures;
    bench::Stopwatch clock;
    auto changeInputs = [&](int value) {
        bench::changeSlopes(state.gConnInventory, value);
        state.gRsPlot.requery();
        SetNeedsCalc(state);
        QApplication::processEvents();
    };
    auto timeWhole = [&] {
        changeInputs(2 * round);
        bench::CommandSteps steps;
        const CalcLoadingOutcome outcome = timedCommand(state, window, steps, figures.whole);
        figures.steps = steps.parts;
        if (outcome != CalcLoadingOutcome::Done)
            bench::fail(QStringLiteral("the Calculate command did not complete: ") + dialogs.lastMessage());
    };
    auto timeCalculation = [&] {
        changeInputs(2 * round + 1);
        const CalcInputs inputs = ReadCalcInputs(window);
        const bench::Moment start = clock.now();
        const CalcResult result = WriteInventoryLoadings(state, inputs);
        const bench::Moment end = clock.now();
        figures.calculation = {end.wallMs - start.wallMs, end.cpuMs - start.cpuMs};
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
    figures.peakMiB = bench::lifetimePeakMiB();
    std::printf("%.3f %.3f %.3f %.3f %.1f", figures.whole.wallMs, figures.whole.cpuMs, figures.calculation.wallMs,
                figures.calculation.cpuMs, figures.peakMiB);
    for (const bench::Moment &step : figures.steps)
        std::printf(" %.3f %.3f", step.wallMs, step.cpuMs);
    std::printf("\n");
    std::fflush(stdout);
    return 0;
}

struct Series {
    std::vector<double> wall, cpu;
    void add(const bench::Moment &m)
    {
        wall.push_back(m.wallMs);
        cpu.push_back(m.cpuMs);
    }
};

struct Case {
    int plots = 0;
    QString platform;   // offscreen or xcb
    QString inventory;
    Series whole, calculation;
    std::array<Series, bench::StepCount> steps;
    std::vector<double> peak;
};

void runInChild(Case &c, const QString &programFolder, const QString &settingsFile, int round, bool counted)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--one"), c.platform, programFolder, settingsFile, c.inventory, QString::number(round),
                 QString::number(round % 2)});
    if (!child.waitForFinished(1800000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        bench::fail(QStringLiteral("a round of %1 plots (%2) failed").arg(c.plots).arg(c.platform));
    const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(u' ');
    if (parts.size() != RoundFigures)
        bench::fail(QStringLiteral("a round of %1 plots (%2) printed no figures").arg(c.plots).arg(c.platform));
    if (!counted)
        return;
    auto moment = [&](int at) { return bench::Moment{parts[at].toDouble(), parts[at + 1].toDouble()}; };
    c.whole.add(moment(0));
    c.calculation.add(moment(2));
    c.peak.push_back(parts[4].toDouble());
    for (int s = 0; s < bench::StepCount; ++s)
        c.steps[s].add(moment(5 + 2 * s));
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readLine()).section(u' ', 0, 2);
}

void printCase(const Case &c, const Case &smallest)
{
    const char *window = c.platform == QLatin1String("xcb") ? "real window (xcb)" : "offscreen";
    std::printf("%7d plots, %s: command %s, calculation %s ms, peak %s MiB\n", c.plots, window,
                bench::text(c.whole.wall, 0).c_str(), bench::text(c.calculation.wall, 0).c_str(),
                bench::text(c.peak, 0).c_str());
    // Each step in ms, and (in brackets) its median part of the whole command, run by run.
    for (const bool cpu : {false, true}) {
        std::printf("    steps, ms of %s time:", cpu ? "CPU" : "wall");
        for (int s = 0; s < bench::StepCount; ++s) {
            const std::vector<double> &step = cpu ? c.steps[s].cpu : c.steps[s].wall;
            const double part = bench::spreadOf(bench::ratios(step, cpu ? c.whole.cpu : c.whole.wall)).median;
            std::printf(" %s %s (%.0f%%)%s", bench::StepNames[s], bench::text(step, 1).c_str(), 100 * part,
                        s + 1 < bench::StepCount ? "," : "\n");
        }
    }
    const double goal = goalFor(c.plots);
    for (const bool cpu : {false, true}) {
        const std::vector<double> ratio = cpu ? bench::ratios(c.whole.cpu, c.calculation.cpu)
                                              : bench::ratios(c.whole.wall, c.calculation.wall);
        const double median = bench::spreadOf(ratio).median;
        std::printf("    command / calculation by %s time, run by run %s x (goal: at most %.1fx; %s)\n",
                    cpu ? "CPU" : "wall", bench::text(ratio, 2).c_str(), goal, median <= goal ? "met" : "NOT MET");
    }
    std::vector<double> perPlot, growth;
    for (size_t r = 0; r < c.whole.wall.size() && r < smallest.whole.wall.size(); ++r) {
        perPlot.push_back(c.whole.wall[r] / c.plots * 1000);
        growth.push_back(c.whole.wall[r] / c.plots / (smallest.whole.wall[r] / smallest.plots));
    }
    std::printf("    command us per plot %s; per plot / at %d, run by run %s x (linear: about 1x)\n",
                bench::text(perPlot, 1).c_str(), smallest.plots, bench::text(growth, 2).c_str());
}

}

int main(int argc, char **argv)
{
    // A round runs on the platform it is given; the rounds' driver needs no window.
    const bool one = argc > 2 && std::strcmp(argv[1], "--one") == 0;
    qputenv("QT_QPA_PLATFORM", one ? argv[2] : "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (one)
        return runOnce(args.value(2), args.value(3), args.value(4), args.value(5).toInt(), args.value(6) == "1");

    const qsizetype plotsAt = args.indexOf(QStringLiteral("--plots"));
    const QString sizesText = plotsAt >= 0 ? args.value(plotsAt + 1) : QStringLiteral("1000,10000,100000");
    const qsizetype runsAt = args.indexOf(QStringLiteral("--runs"));
    const int runs = runsAt >= 0 ? std::max(5, args.value(runsAt + 1).toInt()) : 5;
    const qsizetype dirAt = args.indexOf(QStringLiteral("--dir"));

    QTemporaryDir temporary;
    const QString dirPath = dirAt >= 0 ? QDir(args.value(dirAt + 1)).absolutePath() : temporary.path();
    if (dirPath.isEmpty() || !QDir().mkpath(dirPath))
        bench::fail(QStringLiteral("no folder to work in"));
    const QDir dir(dirPath);
    QFile::remove(dir.filePath(QStringLiteral("settings.ini")));
    QDir(dir.filePath(QStringLiteral("program"))).removeRecursively();
    const bench::BuiltProgram built = bench::copyBuiltProgram(dir);
    const QString &programFolder = built.folder;
    const QString settingsFile = dir.filePath(QStringLiteral("settings.ini"));

    QStringList platforms{QStringLiteral("offscreen")};
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms << QStringLiteral("xcb");
    std::vector<Case> cases;
    for (const QString &text : sizesText.split(u',')) {
        const int plots = text.toInt();
        if (plots < 1)
            bench::fail(QStringLiteral("--plots needs positive numbers separated by commas"));
        const QString inventory = dir.filePath(QStringLiteral("calc%1.ki3").arg(plots));
        bench::buildCalcInventory(built.example, inventory, plots);
        for (const QString &platform : platforms) {
            Case c;
            c.plots = plots;
            c.platform = platform;
            c.inventory = inventory;
            cases.push_back(c);
        }
    }
    const QString loadBefore = loadAverage();
    // One untimed round each, which also leaves the inventories known to the settings store.
    for (Case &c : cases)
        runInChild(c, programFolder, settingsFile, 0, false);
    for (int round = 1; round <= runs; ++round)
        for (size_t k = 0; k < cases.size(); ++k)
            runInChild(cases[round % 2 ? k : cases.size() - 1 - k], programFolder, settingsFile, round, true);

    std::printf("the Calculate command against the calculation alone; %d rounds, each in a process of its own,\n"
                "sizes and windows in turn; milliseconds and MiB as min/median/max; load average %s before, %s after\n",
                runs, qPrintable(loadBefore), qPrintable(loadAverage()));
    if (platforms.size() == 1)
        std::printf("no X display: offscreen only (run under xvfb-run -a for the real window too)\n");
    std::printf("goals: command / calculation at most 2.5x below 10,000 plots, at most 1.5x from 10,000 on,\n"
                "by wall and by CPU time, in either window; command time per plot the same at every size\n");
    for (const Case &c : cases) {
        const auto smallest = std::find_if(cases.begin(), cases.end(),
                                           [&](const Case &s) { return s.platform == c.platform; });
        printCase(c, *smallest);
    }
    return 0;
}
