// The fuel loading calculation against the floor that bare SQLite sets.
//
// Timed: WriteInventoryLoadings on an inventory whose area and plot recordsets are open
// (as the program finds them), and apart from it the requery that shows the results.
// Floor: the same input rows read and the same result rows written with prepared
// statements in one transaction, nothing computed between them. Both sides work on their
// own copy of the same file, on a connection opened as the program opens its working copy
// (openWorkingCopy), each warmed by one untimed run of its own work; then the two run in
// turn, and each figure is min/median/max of the runs (at least five), the ratio taken
// run by run.
//
//   calc_bench [--plots N[,N...]] [--repeat R]
//       builds planar-intercept inventories of N plots (default 1000, 10000 and 100000;
//       4 piece rows of 20 diameters and lengths each) in a temporary folder from the built
//       template and lookup database, and runs each side R times (at least 5).
//   calc_bench --file PATH --lookup PATH [--kind pi|ps] [--age-class N] [--mixed]
//              [--log-lengths 0|1|2] [--transect TEXT]
//       calculates the given inventory file and writes the results into it.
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
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace brn;

namespace {

constexpr int PieceRowsPerPlot = 4;
constexpr int Slots = 20;

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "calc_bench: %s\n", qPrintable(message));
    std::exit(1);
}

double statusMiB(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::char_traits<char>::length(key))) / 1024.0;
    return 0;
}

// Peak resident memory since the last reset, in MiB (Linux).
double peakMemoryMiB() { return statusMiB("VmHWM:"); }
double residentMemoryMiB() { return statusMiB("VmRSS:"); }

void resetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// A small RAII layer over the C API, for building inventories and for the floor.
class Db {
public:
    explicit Db(const QString &path) : m_owned(true)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail(QStringLiteral("cannot open %1").arg(path));
    }
    // The SQLite handle of an open connection, which stays the connection's.
    explicit Db(const Connection &connection)
    {
        const QVariant handle = connection.database().driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") != 0 || !(m_db = *static_cast<sqlite3 *const *>(handle.constData())))
            fail(QStringLiteral("the floor's connection has no SQLite handle"));
    }
    ~Db()
    {
        if (m_owned)
            sqlite3_close_v2(m_db);
    }
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    void exec(const char *sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK)
            fail(QString::fromUtf8(error ? error : "sqlite error"));
    }
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
    bool m_owned = false;
};

class Stmt {
public:
    Stmt(const Db &db, const QString &sql)
    {
        if (sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
            fail(QString::fromUtf8(sqlite3_errmsg(db.handle())) + QStringLiteral(": ") + sql);
    }
    ~Stmt() { sqlite3_finalize(m_stmt); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    void bind(int i, double v) { sqlite3_bind_double(m_stmt, i, v); }
    void bind(int i, sqlite3_int64 v) { sqlite3_bind_int64(m_stmt, i, v); }
    void bind(int i, const QByteArray &v) { sqlite3_bind_text(m_stmt, i, v.constData(), int(v.size()), SQLITE_TRANSIENT); }
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt))));
        return rc == SQLITE_ROW;
    }
    void run()
    {
        step();
        sqlite3_reset(m_stmt);
    }
    void reset() { sqlite3_reset(m_stmt); }
    double real(int column) const { return sqlite3_column_double(m_stmt, column); }
    sqlite3_int64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    QByteArray text(int column) const
    {
        return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                          sqlite3_column_bytes(m_stmt, column));
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

QString numbered(const char *pattern, int first, int last, const char *separator = ",")
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << QString::fromLatin1(pattern).arg(i);
    return names.join(QLatin1String(separator));
}

QList<QByteArray> speciesTexts(const QString &lookupPath)
{
    Db lookup(lookupPath);
    Stmt query(lookup, QStringLiteral("SELECT SpeciesText FROM Species ORDER BY rowid LIMIT 24"));
    QList<QByteArray> texts;
    while (query.step())
        texts << query.text(0);
    return texts;
}

void buildInventory(const QString &path, const QString &lookupPath, int plots)
{
    const QList<QByteArray> species = speciesTexts(lookupPath);
    Db db(path);
    db.exec("PRAGMA synchronous = OFF");
    db.exec("BEGIN");
    db.exec("UPDATE InventoryArea SET TrnsLen0_25 = 6, TrnsLen25_1 = 12, TrnsLen1_3 = 35, TrnsLen3 = 50, "
            "Lrgebrk1 = 6, Lrgebrk2 = 9, Lrgebrk3 = 20, AgeClass = 2, Species1 = '202', SpeciesPercent1 = 60, "
            "Species1DBH = 14, Species2 = '122', SpeciesPercent2 = 30, Species2DBH = 10, NeedlesRetainedPercent = 50, "
            "Use3PlusLens = 1");
    Stmt plot(db, QStringLiteral("INSERT INTO Plot (PlotNumber, TrnsSlope, FuelBedDepth1, FuelBedDepth2, FuelBedDepth3, "
                                 "DuffDepth1, DuffDepth2, ParticleCount0_25, ParticleCount25_1, ParticleCount1_3, "
                                 "HerbTonsPerAcre, woodyTonsPerAcre) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    Stmt piece(db, QStringLiteral("INSERT INTO Material3Plus (PlotID, species, %1, %2) VALUES (?,?,%3)")
                       .arg(numbered("Dia%1", 1, Slots), numbered("Len%1", 1, Slots),
                            QStringList(2 * Slots, QStringLiteral("?")).join(u',')));
    std::mt19937 random(42);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    auto tenths = [](double v) { return std::round(v * 10) / 10; };
    for (int p = 1; p <= plots; ++p) {
        plot.bind(1, sqlite3_int64(p));
        plot.bind(2, std::round(uniform(0, 60)));
        for (int i = 3; i <= 7; ++i)
            plot.bind(i, tenths(uniform(0, 8)));
        for (int i = 8; i <= 10; ++i)
            plot.bind(i, std::round(uniform(0, 60)));
        plot.bind(11, tenths(uniform(0, 1)));
        plot.bind(12, tenths(uniform(0, 2)));
        plot.run();
        const sqlite3_int64 plotId = sqlite3_last_insert_rowid(db.handle());
        for (int r = 0; r < PieceRowsPerPlot; ++r) {
            piece.bind(1, plotId);
            piece.bind(2, species[(p + r) % species.size()] + "  ");
            for (int s = 1; s <= Slots; ++s) {
                piece.bind(2 + s, tenths(uniform(4, 30)));
                piece.bind(2 + Slots + s, tenths(uniform(1, 40)));
            }
            piece.run();
        }
    }
    db.exec("COMMIT");
}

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
            pieces.bind(1, plots.integer(1));
            while (pieces.step()) {
                const QByteArray species = pieces.text(1);
                double rowSum = double(species.size());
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

struct SizeFigures {
    int plots = 0;
    std::vector<double> floor, calculation, refresh;
};

SizeFigures measure(int plots, int repeats)
{
    QTemporaryDir dir;
    const QString lookup = dir.filePath(QStringLiteral("LU_BRN3.mdb"));
    const QString engineFile = dir.filePath(QStringLiteral("engine.ki3"));
    const QString floorFile = dir.filePath(QStringLiteral("floor.ki3"));
    QFile::copy(builtFile(QStringLiteral("LU_BRN3.mdb")), lookup);
    QFile::copy(builtFile(QStringLiteral("MasterInv3.Mdb")), engineFile);
    for (const QString &f : {lookup, engineFile})
        QFile(f).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QElapsedTimer timer;
    timer.start();
    buildInventory(engineFile, lookup, plots);
    QFile::copy(engineFile, floorFile);
    std::printf("inventory of %d plots, %d piece rows built in %.2f s (%.0f MiB)\n", plots, plots * PieceRowsPerPlot,
                timer.nsecsElapsed() / 1e9, QFileInfo(engineFile).size() / 1048576.0);

    AppState state;
    state.gInventoryType = InventoryKind::PlanarIntercept;
    CalcInputs inputs;
    inputs.logLengthsCheckValue = 1;
    inputs.threePlusTransectText = QStringLiteral("50");
    Connection floorConnection;
    try {
        openWorkingCopy(state.gConnInventory, engineFile);
        openRecordsets(state, lookup);
        openWorkingCopy(floorConnection, floorFile);
    } catch (const Error &e) {
        fail(e.errorLine());
    }
    Db floorDb(floorConnection);
    const double resident = residentMemoryMiB();

    // The same warm-up for both sides: one untimed run each.
    runFloor(floorDb);
    runEngine(state, inputs);

    SizeFigures f{plots, {}, {}, {}};
    double floorPeak = 0, calcPeak = 0;
    auto timeFloor = [&] {
        resetPeakMemory();
        const double before = peakMemoryMiB();
        f.floor.push_back(runFloor(floorDb));
        floorPeak = std::max(floorPeak, peakMemoryMiB() - before);
    };
    auto timeEngine = [&] {
        resetPeakMemory();
        const double before = peakMemoryMiB();
        const EngineRun run = runEngine(state, inputs);
        calcPeak = std::max(calcPeak, peakMemoryMiB() - before);
        f.calculation.push_back(run.calculation);
        f.refresh.push_back(run.refresh);
    };
    // In turn, each side first every other time, so neither always follows the other.
    for (int r = 0; r < repeats; ++r) {
        if (r % 2 == 0) {
            timeFloor();
            timeEngine();
        } else {
            timeEngine();
            timeFloor();
        }
    }
    std::vector<double> both;
    for (int r = 0; r < repeats; ++r)
        both.push_back(f.calculation[r] + f.refresh[r]);
    const double floorMedian = bench::spreadOf(f.floor).median;
    std::printf("%d runs of each side in turn after one untimed run each; seconds as min/median/max\n", repeats);
    std::printf("  floor (bare SQLite)    %-26s %9.0f plots/s  peak +%.1f MiB\n", bench::text(f.floor, 3).c_str(),
                plots / floorMedian, floorPeak);
    std::printf("  calculation            %-26s %9.0f plots/s  peak +%.1f MiB\n", bench::text(f.calculation, 3).c_str(),
                plots / bench::spreadOf(f.calculation).median, calcPeak);
    std::printf("  recordset refresh      %-26s\n", bench::text(f.refresh, 3).c_str());
    std::printf("  calculation + refresh  %-26s\n", bench::text(both, 3).c_str());
    std::printf("  calculation / floor, run by run:           %s x\n",
                bench::text(bench::ratios(f.calculation, f.floor), 2).c_str());
    std::printf("  calculation + refresh / floor, run by run: %s x\n", bench::text(bench::ratios(both, f.floor), 2).c_str());
    std::printf("  resident before the runs, recordsets open: %.1f MiB\n", resident);
    printArea(state);
    return f;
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

    std::vector<SizeFigures> figures;
    for (const int plots : plotCounts)
        figures.push_back(measure(plots, repeats));

    // Linear: the time per plot stays the same from the smallest inventory to the largest.
    const SizeFigures &smallest = figures.front();
    const double smallestPerPlot = bench::spreadOf(smallest.calculation).median / smallest.plots;
    std::printf("\ncalculation against its floor (goal: at most 1.5x) and its time per plot against the one at %d plots "
                "(linear: about 1x)\n", smallest.plots);
    std::printf("plots      calculation / floor, run by run (min/median/max)   time per plot (medians)\n");
    for (const SizeFigures &f : figures)
        std::printf("%-10d %-20s x                            %6.2f x\n", f.plots,
                    bench::text(bench::ratios(f.calculation, f.floor), 2).c_str(),
                    bench::spreadOf(f.calculation).median / f.plots / smallestPerPlot);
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
