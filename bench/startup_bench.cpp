// Start-up of the program on the 5-plot example and on two inventories of 100,000 plots, from
// the splash's hand-over to the main window shown: the start-up dispatch opens the
// inventory named on the command line and the main window shows it. The two large files:
// a thin one (one piece row per four plots, some 13 MB) and one of the calculation
// benchmark's shape (CalcInventory.h: four piece rows a plot, some 170 MB). Each start runs
// in a process of its own, so that its peak memory is its own, on a temporary copy of the
// built program folder (a start writes Data/ and the working copy there). Each inventory is
// started two ways: never opened here before (Open reads it through for damage), and opened
// in an earlier session (the settings store remembers it, unchanged).
// Floor: Open copies the whole file to the working copy, so a large file's start costs at
// least a copy of it above the example's start; the floor is a plain copy of the file
// flushed to disk, timed in the same round. Goal, for a file opened in an earlier session:
// the start-up time above the example's (large start - example start, run by run) at most
// 1.5x the flushed copy of the file. A file never opened here is also read through for
// damage; its figures are printed beside, without a goal.
// The starts and copies run in turn, after one start of each inventory that leaves it
// known; every figure is min/median/max of the runs (at least five), ratios run by run.
// A start also clears what killed runs left, in the program folder and in the temporary
// folder (TMPDIR, an empty folder of the benchmark's own for the figures above). Whole
// starts of the example, from the process's beginning to the main window shown, with a
// temporary folder of 10,000 entries of other programs' and with an empty one: CPU time of
// each start, in turn, and where valgrind is installed the instructions of one start of
// each (callgrind). Goal: the full temporary folder costs at most 5 % over the empty one.
// Usage: startup_bench [plots] [--runs R] [--temp-folder-only]
//   (default 100000 plots, 5 runs; offscreen platform; --temp-folder-only runs the last
//   comparison alone)
#include "CalcInventory.h"
#include "ProgramFolderCopy.h"
#include "ProcessMemory.h"
#include "Spread.h"
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "inventory/SqlStatement.h"
#include "mainwin/MainWindow.h"
#include "startup/ProgramWindows.h"
#include "startup/SaveLeftovers.h"
#include "startup/StartupDispatch.h"
#include "startup/StartupFolders.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <string>
#include <vector>

using namespace brn;

namespace {

// CPU time of this process since it began, milliseconds.
double processCpuMs()
{
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6;
}

// One start in this process: prints "<ms> <peak MiB> <CPU ms of the whole process>".
// settingsFile: the settings store, or empty for one of its own that knows nothing.
int startOnce(const QString &programFolder, const QString &inventory, const QString &settingsFile)
{
    ScriptedDialogs dialogs;
    QTemporaryDir settingsDir;
    SettingsStore settings(settingsFile.isEmpty() ? settingsDir.filePath(QStringLiteral("settings.ini")) : settingsFile);
    AppState state;
    state.dialogs = &dialogs;
    state.settings = &settings;
    state.useProgramFolder(programFolder);
    PrepareStartupFolders(state.folder);
    // The main window is loaded while the splash shows.
    MainWindow window(state);
    state.mainWindow = &window;
    window.loadWindow();
    QApplication::processEvents();
    // What the program clears once its splash shows, before the hand-over.
    RemoveRunLeftovers(programFolder);

    QElapsedTimer timer;
    timer.start();
    if (DispatchStartup(state, QStringLiteral("KI3 ") + inventory) != StartupOutcome::ShowMainWindow) {
        std::fprintf(stderr, "the inventory did not open: %s\n", qPrintable(dialogs.lastMessage()));
        return 1;
    }
    ShowMainWindow(state);
    QApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!window.isVisible()) {
        std::fprintf(stderr, "the main window is not shown\n");
        return 1;
    }
    std::printf("%.1f %.1f %.2f\n", ms, bench::highWaterMiB(), processCpuMs());
    std::fflush(stdout);
    state.knownFiles.save();   // as the program does when it ends
    state.mainWindow = nullptr;
    return 0;
}

// The example with plots added up to `plots`, every fourth with a piece row.
void buildLargeInventory(const QString &example, const QString &path, int plots)
{
    QFile::copy(example, path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Connection c;
    c.open(path);
    Transaction t(c);
    const int first = c.scalar(QStringLiteral("SELECT count(*) FROM Plot")).toInt() + 1;
    const int firstNumber = c.scalar(QStringLiteral("SELECT max(PlotNumber) FROM Plot")).toInt() + 1;
    SqlStatement plot(c, QStringLiteral("INSERT INTO Plot (PlotNumber, TrnsSlope, FuelBedDepth1, DuffDepth1, "
                                        "ParticleCount0_25, ParticleCount25_1, ParticleCount1_3, BookLabel, PhotoLabel) "
                                        "VALUES (?,?,?,?,?,?,?,?,?)"));
    SqlStatement piece(c, QStringLiteral("INSERT INTO Material3Plus (PlotID, species, SpeciesCode, Dia1, Dia2, Len1) "
                                         "VALUES (?, 'Grand fir  ', 17, 6.5, 11, 12)"));
    for (int i = first, number = firstNumber; i <= plots; ++i, ++number) {
        const QVariantList values = {number, i % 40, 1.5, 0.4, i % 23, i % 11, i % 5, QStringLiteral(" "),
                                     QStringLiteral(" ")};
        for (int v = 0; v < values.size(); ++v)
            plot.bind(v, values[v]);
        plot.run();
        if (i % 4 == 0) {
            piece.bind(0, c.scalar(QStringLiteral("SELECT last_insert_rowid()")));
            piece.run();
        }
    }
    t.commit();
}

// A plain copy whose content is on the disk when it returns; milliseconds.
double flushedCopyMs(const QString &from, const QString &to)
{
    QFile::remove(to);
    QElapsedTimer timer;
    timer.start();
    QFile::copy(from, to);
    QFile out(to);
    if (!out.open(QIODevice::ReadWrite) || ::fdatasync(out.handle()) != 0) {
        std::fprintf(stderr, "cannot flush %s\n", qPrintable(to));
        std::exit(1);
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    out.close();
    QFile::remove(to);
    return ms;
}

struct Start {
    double ms = 0;
    double peak = 0;
    double cpuMs = 0;   // the whole process's
};

// The benchmark's own temporary folder for its starts (TMPDIR), empty but for what they make.
QString s_tempFolder;

Start startInChild(const QString &programFolder, const QString &inventory, const QString &settingsFile = {},
                   const QString &tempFolder = s_tempFolder)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), tempFolder);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--one"), programFolder, inventory, settingsFile});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        std::fprintf(stderr, "a start failed\n");
        std::exit(1);
    }
    const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(u' ');
    return {parts.value(0).toDouble(), parts.value(1).toDouble(), parts.value(2).toDouble()};
}

// The instructions of one start under callgrind; 0 when it cannot be counted.
double instructionsOfStart(const QString &valgrind, const QString &programFolder, const QString &inventory,
                           const QString &tempFolder, const QString &outFile)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), tempFolder);
    child.setProcessEnvironment(environment);
    child.start(valgrind, {QStringLiteral("--tool=callgrind"), QStringLiteral("--quiet"),
                           QStringLiteral("--callgrind-out-file=") + outFile, QCoreApplication::applicationFilePath(),
                           QStringLiteral("--one"), programFolder, inventory, QString()});
    if (!child.waitForFinished(1800000) || child.exitCode() != 0)
        return 0;
    QFile out(outFile);
    if (!out.open(QIODevice::ReadOnly))
        return 0;
    while (!out.atEnd()) {
        const QByteArray line = out.readLine().trimmed();
        if (line.startsWith("summary:") || line.startsWith("totals:"))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// A temporary folder as a desktop's may be: 10,000 files and folders of other programs'.
void fillTemporaryFolder(const QString &folder)
{
    QDir().mkpath(folder);
    for (int i = 0; i < 10000; ++i) {
        const QString name = QStringLiteral("%1-%2").arg(i % 10 == 0 ? QStringLiteral("session") : QStringLiteral("scratch")).arg(i, 5, 10, QLatin1Char('0'));
        if (i % 10 == 0)
            QDir(folder).mkdir(name);
        else
            QFile(QDir(folder).filePath(name)).open(QIODevice::WriteOnly);
    }
}

// Whole starts of the example with the full temporary folder and with the empty one.
void compareTemporaryFolders(const QTemporaryDir &dir, const QString &programFolder, const QString &example, int runs)
{
    const QString empty = dir.filePath(QStringLiteral("tmp-empty"));
    const QString full = dir.filePath(QStringLiteral("tmp-full"));
    QDir().mkpath(empty);
    fillTemporaryFolder(full);
    // The first start of each prepares Data/ and the working copy, as every later one finds them.
    startInChild(programFolder, example, {}, empty);
    startInChild(programFolder, example, {}, full);
    std::vector<double> cpu[2];   // [empty, full]
    for (int run = 0; run < runs; ++run)
        for (const int k : {0, 1}) {
            const int side = run % 2 ? 1 - k : k;
            cpu[side].push_back(startInChild(programFolder, example, {}, side ? full : empty).cpuMs);
        }
    std::printf("whole start of the example, the temporary folder empty and with 10,000 entries of other programs'\n"
                "(process CPU ms as min/median/max of %d runs in turn):\n", runs);
    std::printf("  empty                      %s\n", bench::text(cpu[0], 1).c_str());
    std::printf("  10,000 entries             %s\n", bench::text(cpu[1], 1).c_str());
    std::printf("  10,000 / empty             %s x (goal: at most 1.05x)\n", bench::text(bench::ratios(cpu[1], cpu[0]), 3).c_str());
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) {
        std::printf("  instructions: valgrind is not installed\n");
        return;
    }
    const double emptyCount = instructionsOfStart(valgrind, programFolder, example, empty, dir.filePath(QStringLiteral("cg.empty")));
    const double fullCount = instructionsOfStart(valgrind, programFolder, example, full, dir.filePath(QStringLiteral("cg.full")));
    if (emptyCount <= 0 || fullCount <= 0) {
        std::printf("  instructions: callgrind could not count them\n");
        return;
    }
    std::printf("  instructions (callgrind, one start each): empty %.0f, 10,000 entries %.0f: %.3f x (goal: at most 1.05x)\n",
                emptyCount, fullCount, fullCount / emptyCount);
}

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--one"))
        return startOnce(args.value(1), args.value(2), args.value(3));

    const qsizetype runsAt = args.indexOf(QStringLiteral("--runs"));
    const int runs = runsAt >= 0 ? std::max(5, args.value(runsAt + 1).toInt()) : 5;
    if (runsAt >= 0)
        args.remove(runsAt, std::min<qsizetype>(2, args.size() - runsAt));
    const bool tempFolderOnly = args.removeAll(QStringLiteral("--temp-folder-only")) > 0;
    const int plots = args.isEmpty() ? 100000 : std::max(6, args.value(0).toInt());
    QTemporaryDir dir;
    const bench::BuiltProgram built = bench::copyBuiltProgram(dir);
    const QString &example = built.example;
    const QString &programFolder = built.folder;
    const QString small = dir.filePath(QStringLiteral("example.ki3"));
    QFile::copy(example, small);
    QFile(small).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    s_tempFolder = dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(s_tempFolder);
    if (tempFolderOnly) {
        compareTemporaryFolders(dir, programFolder, small, runs);
        return 0;
    }
    constexpr int Files = 3;   // the example, the thin file, the calculation-shaped file
    const QString files[Files] = {small, dir.filePath(QStringLiteral("thin.ki3")), dir.filePath(QStringLiteral("calc.ki3"))};
    buildLargeInventory(example, files[1], plots);
    bench::buildCalcInventory(example, files[2], plots);
    const char *const names[Files] = {"5-plot example", "thin", "calculation-shaped"};
    const QString scratch = dir.filePath(QStringLiteral("copy.ki3"));

    // The earlier session: one start that leaves every inventory known to the store.
    const QString knownSettings = dir.filePath(QStringLiteral("settings.ini"));
    for (const QString &file : files)
        startInChild(programFolder, file, knownSettings);

    std::vector<double> ms[2][Files], peak[2][Files], copy[Files];   // [known][file]
    for (int run = 0; run < runs; ++run) {
        for (int f = 1; f < Files; ++f)
            copy[f].push_back(flushedCopyMs(files[f], scratch));
        for (const int known : {0, 1})
            for (int k = 0; k < Files; ++k) {
                const int f = run % 2 ? Files - 1 - k : k;
                const Start start = startInChild(programFolder, files[f], known ? knownSettings : QString());
                ms[known][f].push_back(start.ms);
                peak[known][f].push_back(start.peak);
            }
    }
    std::printf("start-up from the splash's hand-over to the main window shown; %d runs in turn,\n"
                "milliseconds and peak MiB as min/median/max\n", runs);
    for (int f = 1; f < Files; ++f)
        std::printf("%6d plots, %s: %.0f MiB; flushed copy (floor) %s ms\n", plots, names[f],
                    QFileInfo(files[f]).size() / 1048576.0, bench::text(copy[f], 1).c_str());
    for (const int known : {1, 0}) {
        std::printf(known ? "inventory opened in an earlier session:\n" : "inventory never opened here (read through for damage):\n");
        for (int f = 0; f < Files; ++f)
            std::printf("  %-26s %-24s peak %s MiB\n", names[f], bench::text(ms[known][f], 1).c_str(),
                        bench::text(peak[known][f], 1).c_str());
        for (int f = 1; f < Files; ++f) {
            std::vector<double> above;
            for (int r = 0; r < runs; ++r)
                above.push_back(ms[known][f][r] - ms[known][0][r]);
            std::printf("  %-26s above the example %s ms, / flushed copy %s x%s; / example %s x\n", names[f],
                        bench::text(above, 1).c_str(), bench::text(bench::ratios(above, copy[f]), 2).c_str(),
                        known ? " (goal: at most 1.5x)" : "",
                        bench::text(bench::ratios(ms[known][f], ms[known][0]), 2).c_str());
        }
    }
    compareTemporaryFolders(dir, programFolder, small, runs);
    return 0;
}
