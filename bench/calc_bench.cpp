// The fuel loading calculation against the floor that bare SQLite sets.
//
// Timed: WriteInventoryLoadings on an inventory whose area and plot recordsets are open
// (as the program finds them), and apart from it the requery that shows the results.
// Floor: the same input rows read and result rows written with prepared statements in one
// transaction, nothing computed between them. Both sides work on their own copy of the same
// file (CalcInventory.h: the example's area, which passes validation, and four piece rows
// a plot), on a connection opened as the program opens its working copy, each warmed by
// one untimed run. Before every timed run both sides get the same change of every plot's
// slope (untimed), so every run stores new results and writes its pages, as a user's first
// calculation after an edit, an import or a new file does; the repeat beside it (the same
// inputs calculated again, which stores the values already there and writes no page) is
// timed right after. The sizes and the two sides run in turn, each first every other
// round, so the time per plot compares runs that saw the same machine; every figure is
// min/median/max of the runs (at least five), ratios taken run by run.
//
//   calc_bench [--plots N[,N...]] [--repeat R]
//       builds inventories of N plots (default 1000, 10000 and 100000) in a temporary
//       folder from the built example and lookup database, and runs each side R times.
//   calc_bench --file PATH --lookup PATH [--kind pi|ps] [--age-class N] [--mixed]
//              [--log-lengths 0|1|2] [--transect TEXT]
//       calculates the given inventory file and writes the results into it.
#include "CalcInventory.h"
#include "ProcessMemory.h"
#include "Spread.h"
#include "calc/CalcInventoryLoadings.h"
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "inventory/WorkingCopy.h"
#include "support/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace brn;
using bench::Db;
using bench::fail;
using bench::numbered;
using bench::PieceRowsPerPlot;
using bench::Stmt;

namespace {

constexpr int Slots = bench::PieceSlots;

// The floor: the calculation's reads and writes, with nothing computed between them.
double runFloor(Db &db)
{
    QElapsedTimer timer;
    timer.start();
    db.exec("BEGIN");
    {
        Stmt area(db, QStringLiteral("SELECT rowid, * FROM InventoryArea ORDER BY rowid LIMIT 1"));
        area.step();
        Stmt plots(db, QStringLiteral(
            "SELECT rowid, ID, TrnsSlope, FuelBedDepth1, FuelBedDepth2, FuelBedDepth3, DuffDepth1, DuffDepth2, "
            "ParticleCount0_25, ParticleCount25_1, ParticleCount1_3, HerbTonsPerAcre, woodyTonsPerAcre, tpaneedles "
            "FROM Plot ORDER BY PlotNumber"));
        Stmt pieces(db, QStringLiteral("SELECT rowid, species, %1, %2 FROM Material3Plus WHERE PlotID = ? ORDER BY rowid")
                            .arg(numbered("Dia%1", 1, Slots), numbered("Len%1", 1, Slots)));
        Stmt pieceUpdate(db, QStringLiteral("UPDATE Material3Plus SET %1 = ?, Totpc = ? WHERE rowid = ?")
                                 .arg(numbered("TPABkr%1", 4, 7, " = ?,") + QStringLiteral(" = ?,")
                                      + numbered("CFPABrk%1", 4, 7, " = ?,") + QStringLiteral(" = ?,")
                                      + numbered("pcBrk%1", 4, 7, " = ?,")));
        Stmt plotUpdate(db, QStringLiteral("UPDATE Plot SET %1 = ?, DuffDepthAvg = ?, FuelBedDepthAvg = ?, TotTPA0to3 = ?, "
                                           "TotTPA3Plus = ?, TotTPAPlot = ?, %2 = ?, Totpc = ?, TotLive = ? WHERE rowid = ?")
                                .arg(numbered("TPABrk%1", 1, 7, " = ?,") + QStringLiteral(" = ?,")
                                         + numbered("CFPABrk%1", 1, 7, " = ?,"),
                                     numbered("pcBrk%1", 4, 7, " = ?,")));
        double sum = 0;
        while (plots.step()) {
            for (int c = 2; c <= 13; ++c)
                sum += plots.real(c);
            // Each piece's results follow its plot's slope, as the calculation's do.
            const double slope = plots.real(2);
            pieces.bind(1, plots.integer(1));
            while (pieces.step()) {
                const QByteArray species = pieces.text(1);
                double rowSum = double(species.size()) + slope;
                for (int c = 2; c < 2 + 2 * Slots; ++c)
                    rowSum += pieces.real(c);
                for (int i = 1; i <= 13; ++i)
                    pieceUpdate.bind(i, rowSum + i);
                pieceUpdate.bind(14, pieces.integer(0));
                pieceUpdate.run();
            }
            pieces.reset();
            for (int i = 1; i <= 25; ++i)
                plotUpdate.bind(i, sum + i);
            plotUpdate.bind(26, plots.integer(0));
            plotUpdate.run();
        }
        Stmt areaUpdate(db, QStringLiteral("UPDATE InventoryArea SET %1 = ? WHERE rowid = 1")
                                .arg(numbered("TPABrk%1", 1, 7, " = ?,")));
        for (int i = 1; i <= 7; ++i)
            areaUpdate.bind(i, sum);
        areaUpdate.run();
    }
    db.exec("COMMIT");
    return timer.nsecsElapsed() / 1e9;
}

struct EngineRun {
    double calculation = 0;
    double refresh = 0;
};

EngineRun runEngine(AppState &state, const CalcInputs &inputs)
{
    EngineRun run;
    QElapsedTimer timer;
    timer.start();
    const CalcResult result = WriteInventoryLoadings(state, inputs);
    run.calculation = timer.nsecsElapsed() / 1e9;
    if (result.outcome == CalcResult::Outcome::AgeClassOutOfRange)
        fail(result.message);
    if (result.outcome == CalcResult::Outcome::Failed)
        fail(result.error->errorLine());
    timer.restart();
    RefreshCalculatedRecordsets(state);
    run.refresh = timer.nsecsElapsed() / 1e9;
    return run;
}

// Opens the lookup database and the recordsets the calculation finds open in the program,
// on state.gConnInventory opened by the caller.
void openRecordsets(AppState &state, const QString &lookup)
{
    state.gConnLookup.open(lookup);
    state.gRsSpecies.open(state.gConnLookup, QStringLiteral("select * from Species where Use = -1 order by SpeciesText;"));
    state.gRsInventoryArea.open(state.gConnInventory, QString::fromLatin1(InventoryAreaSql));
    state.gRsPlot.open(state.gConnInventory, QString::fromLatin1(PlotSql));
}

void printArea(const AppState &state)
{
    const Recordset &area = state.gRsInventoryArea;
    std::printf("area results:");
    for (const char *field : {"TPABrk1", "TPABrk2", "TPABrk3", "TPABrk4", "TPABrk5", "TPABrk6", "TPABrk7", "tpatotal",
                              "tpaneedles", "Totpc", "StdTPABrk1", "PerrTPABrk1"})
        std::printf(" %s=%s", field, qPrintable(area.value(QString::fromLatin1(field)).toString()));
    std::printf("\n");
}

int calculateFile(const QStringList &args)
{
    auto option = [&](const char *name, const QString &fallback = QString()) {
        const qsizetype at = args.indexOf(QString::fromLatin1(name));
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
    };
    const QString file = option("--file");
    const QString lookup = option("--lookup");
    if (lookup.isEmpty())
        fail(QStringLiteral("--file needs --lookup PATH"));
    AppState state;
    const QString suffix = QFileInfo(file).suffix().toLower();
    const QString kind = option("--kind", suffix == QLatin1String("ks3") || suffix == QLatin1String("kps") ? "ps" : "pi");
    state.gInventoryType = kind == QLatin1String("ps") ? InventoryKind::PhotoSeries : InventoryKind::PlanarIntercept;
    CalcInputs inputs;
    if (const int position = option("--age-class").toInt(); position > 0)
        inputs.ageClassPosition = position;
    inputs.useChinkapin = !args.contains(QStringLiteral("--mixed"));
    inputs.logLengthsCheckValue = option("--log-lengths", QStringLiteral("0")).toInt();
    inputs.threePlusTransectText = option("--transect");
    try {
        state.gConnInventory.open(file);
        openRecordsets(state, lookup);
        const int plots = state.gRsPlot.recordCount();
        const EngineRun run = runEngine(state, inputs);
        std::printf("%s: %d plots calculated in %.3f s (refresh %.3f s)\n", qPrintable(file), plots, run.calculation,
                    run.refresh);
        printArea(state);
    } catch (const Error &e) {
        fail(e.errorLine());
    }
    return 0;
}

QString builtFile(const QString &name)
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/") + name);
    if (!QFileInfo::exists(path))
        fail(QStringLiteral("%1 not found: build the databases first").arg(path));
    return path;
}

// One inventory size: both sides' copies, open, warmed by one untimed run each.
struct SizeBench {
    int plots = 0;
    AppState state;
    CalcInputs inputs;
    Connection floorConnection;
    std::unique_ptr<Db> floorDb;
    std::vector<double> floor, calculation, refresh, floorRepeat, calculationRepeat;
    double floorPeak = 0, calcPeak = 0, resident = 0;
};

std::unique_ptr<SizeBench> prepare(const QString &folder, int plots)
{
    const QDir dir(folder);
    const QString lookup = dir.filePath(QStringLiteral("LU_BRN3.mdb"));
    const QString engineFile = dir.filePath(QStringLiteral("engine%1.ki3").arg(plots));
    const QString floorFile = dir.filePath(QStringLiteral("floor%1.ki3").arg(plots));
    if (!QFileInfo::exists(lookup)) {
        QFile::copy(builtFile(QStringLiteral("LU_BRN3.mdb")), lookup);
        QFile(lookup).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QElapsedTimer timer;
    timer.start();
    bench::buildCalcInventory(builtFile(QStringLiteral("PIExample.ki3")), engineFile, plots);
    QFile::copy(engineFile, floorFile);
    std::printf("inventory of %d plots, %d piece rows built in %.2f s (%.0f MiB)\n", plots, plots * PieceRowsPerPlot,
                timer.nsecsElapsed() / 1e9, QFileInfo(engineFile).size() / 1048576.0);
    std::fflush(stdout);

    auto b = std::make_unique<SizeBench>();
    b->plots = plots;
    b->state.gInventoryType = InventoryKind::PlanarIntercept;
    // What the main window reads from the example's area.
    b->inputs.logLengthsCheckValue = 1;
    b->inputs.threePlusTransectText = QStringLiteral("50");
    try {
        openWorkingCopy(b->state.gConnInventory, engineFile);
        openRecordsets(b->state, lookup);
        openWorkingCopy(b->floorConnection, floorFile);
    } catch (const Error &e) {
        fail(e.errorLine());
    }
    b->floorDb = std::make_unique<Db>(b->floorConnection);
    b->resident = bench::residentMiB();
    runFloor(*b->floorDb);
    runEngine(b->state, b->inputs);
    return b;
}

// One round of a size: both sides after the same change of slopes, then both again on the
// same inputs (the repeat); the side that goes first alternates.
void runRound(SizeBench &b, int round)
{
    bench::changeSlopes(*b.floorDb, round);
    try {
        bench::changeSlopes(b.state.gConnInventory, round);
    } catch (const Error &e) {
        fail(e.errorLine());
    }
    auto timeFloor = [&](std::vector<double> &into) {
        bench::resetHighWater();
        const double before = bench::highWaterMiB();
        into.push_back(runFloor(*b.floorDb));
        b.floorPeak = std::max(b.floorPeak, bench::highWaterMiB() - before);
    };
    auto timeEngine = [&](std::vector<double> &into, bool keepRefresh) {
        bench::resetHighWater();
        const double before = bench::highWaterMiB();
        const EngineRun run = runEngine(b.state, b.inputs);
        b.calcPeak = std::max(b.calcPeak, bench::highWaterMiB() - before);
        into.push_back(run.calculation);
        if (keepRefresh)
            b.refresh.push_back(run.refresh);
    };
    if (round % 2) {
        timeFloor(b.floor);
        timeEngine(b.calculation, true);
        timeFloor(b.floorRepeat);
        timeEngine(b.calculationRepeat, false);
    } else {
        timeEngine(b.calculation, true);
        timeFloor(b.floor);
        timeEngine(b.calculationRepeat, false);
        timeFloor(b.floorRepeat);
    }
}

void printSize(const SizeBench &b, int repeats)
{
    std::vector<double> both;
    for (size_t r = 0; r < b.calculation.size(); ++r)
        both.push_back(b.calculation[r] + b.refresh[r]);
    std::printf("\n%d plots: %d rounds after one untimed run of each side; seconds as min/median/max\n", b.plots,
                repeats);
    std::printf("                         inputs changed before each run           repeat (same inputs, no page written)\n");
    std::printf("  floor (bare SQLite)    %-26s %7.0f plots/s   %-26s\n", bench::text(b.floor, 3).c_str(),
                b.plots / bench::spreadOf(b.floor).median, bench::text(b.floorRepeat, 3).c_str());
    std::printf("  calculation            %-26s %7.0f plots/s   %-26s\n", bench::text(b.calculation, 3).c_str(),
                b.plots / bench::spreadOf(b.calculation).median, bench::text(b.calculationRepeat, 3).c_str());
    std::printf("  recordset refresh      %-26s\n", bench::text(b.refresh, 3).c_str());
    std::printf("  calculation + refresh  %-26s\n", bench::text(both, 3).c_str());
    std::printf("  calculation / floor, run by run:           %-18s x   %s x\n",
                bench::text(bench::ratios(b.calculation, b.floor), 2).c_str(),
                bench::text(bench::ratios(b.calculationRepeat, b.floorRepeat), 2).c_str());
    std::printf("  calculation + refresh / floor, run by run: %-18s x\n", bench::text(bench::ratios(both, b.floor), 2).c_str());
    std::printf("  peak above resident: floor +%.1f MiB, calculation +%.1f MiB; resident with recordsets open %.1f MiB\n",
                b.floorPeak, b.calcPeak, b.resident);
    printArea(b.state);
}

int benchmark(const QStringList &args)
{
    const qsizetype at = args.indexOf(QStringLiteral("--plots"));
    const QString sizes = at >= 0 && at + 1 < args.size() ? args[at + 1] : QStringLiteral("1000,10000,100000");
    const qsizetype repeatAt = args.indexOf(QStringLiteral("--repeat"));
    const int repeats = repeatAt >= 0 && repeatAt + 1 < args.size() ? std::max(5, args[repeatAt + 1].toInt()) : 5;
    QList<int> plotCounts;
    for (const QString &size : sizes.split(u',')) {
        const int plots = size.toInt();
        if (plots < 1)
            fail(QStringLiteral("--plots needs positive numbers separated by commas"));
        plotCounts << plots;
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<SizeBench>> sizesRun;
    for (const int plots : plotCounts)
        sizesRun.push_back(prepare(dir.path(), plots));
    for (int round = 1; round <= repeats; ++round)
        for (size_t k = 0; k < sizesRun.size(); ++k)
            runRound(*sizesRun[round % 2 ? k : sizesRun.size() - 1 - k], round);
    for (const auto &b : sizesRun)
        printSize(*b, repeats);

    // Linear: the time per plot stays the same from the smallest inventory to the largest,
    // round by round, as the sizes ran in turn.
    const SizeBench &smallest = *sizesRun.front();
    std::printf("\ncalculation against its floor (goal: at most 1.5x) and its time per plot against the one at %d plots "
                "(linear: about 1x), inputs changed before each run\n", smallest.plots);
    std::printf("plots      calculation / floor, run by run   us per plot          per plot / at %d, run by run\n",
                smallest.plots);
    for (const auto &b : sizesRun) {
        std::vector<double> perPlot, growth;
        for (size_t r = 0; r < b->calculation.size(); ++r) {
            perPlot.push_back(b->calculation[r] / b->plots * 1e6);
            growth.push_back(perPlot.back() / (smallest.calculation[r] / smallest.plots * 1e6));
        }
        std::printf("%-10d %-20s x             %-20s %s x\n", b->plots,
                    bench::text(bench::ratios(b->calculation, b->floor), 2).c_str(), bench::text(perPlot, 1).c_str(),
                    bench::text(growth, 2).c_str());
    }
    return 0;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--help"))) {
        std::printf("calc_bench [--plots N[,N...]] [--repeat R]\n"
                    "calc_bench --file PATH --lookup PATH [--kind pi|ps] [--age-class N] [--mixed]"
                    " [--log-lengths 0|1|2] [--transect TEXT]\n");
        return 0;
    }
    return args.contains(QStringLiteral("--file")) ? calculateFile(args) : benchmark(args);
}
