// Converts older inventories of 1,000 and 10,000 plots (two 3.1+ piece rows a plot) to the
// current structure: a version-3.3 file and a version-2 file (the version-2 repairs run
// too). Each run converts a fresh copy of the same older file with a fresh program state,
// as an Open does (the structure check, then the conversion, its repairs, the kept copy of
// the file and the file replaced). The floor is the least any conversion does: the same
// rows moved by SQLite itself, one INSERT ... SELECT a table, into a copy of the template,
// and the file kept and replaced as the conversion does. The conversion and its floor run
// in turn, each first every other run; printed: min/median/max of the runs, the median per
// plot, and the conversion / floor ratio run by run (every ratio and its min/median/max).
// Goal: linear growth, and 10,000 plots under 2 s.
// Usage: conversion_bench [program folder with MasterInv3.Mdb and LU_BRN3.mdb] [folder]
// With a folder, each case's converted file is kept there, to compare two builds' results.
#include "Spread.h"
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "inventory/MainWindowServices.h"
#include "inventory/SqlStatement.h"
#include "inventory/StructureCheck.h"
#include "support/Error.h"
#include "support/FileOps.h"
#include "support/ScriptedDialogs.h"
#include "support/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brn;

namespace {

class BenchWindow : public MainWindowServices {
public:
    void setCaption(const QString &) override {}
    void setBusy(bool) override {}
    void repaintNow() override {}
    QString controlText(AreaControl) const override { return {}; }
    void setControlText(AreaControl, const QString &) override {}
    void setControlToolTip(AreaControl, const QString &) override {}
    int selectCompositionSpecies(int, const QString &) override { return -1; }
    void setAgeClassText(const QString &) override {}
    int ageClassPosition() const override { return 0; }
    bool useChinkapin() const override { return true; }
    void bindPlotGrid(Recordset *) override {}
    void commitGridEdits() override {}
    void showStatus(StatusMode, const QString &) override {}
    void setCalcEnabled(bool) override {}
    bool calcEnabled() const override { return true; }
    void setUpForInventoryType() override {}
    void syncGrids() override {}
    void calcLoading() override {}
    void closePhotoWindows() override {}
    bool createPhotoSeriesDialog() override { return false; }
};

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

QString numbered(const QString &prefix, int count)
{
    QStringList parts;
    for (int i = 1; i <= count; ++i)
        parts << QStringLiteral("%1%2 REAL").arg(prefix).arg(i);
    return parts.join(QStringLiteral(", "));
}

enum class Older { Version33, Version2 };
const char *const OlderNames[] = {"version 3.3", "version 2.3"};

// An older inventory as its release wrote it: no index on the pieces' plot IDs; version-2
// plot IDs are no key and not in stored order; its species are the older texts, and every
// third plot has a small log for the repairs to move.
void writeOlder(const QString &path, Older kind, int plots)
{
    QFile::remove(path);
    QFile create(path);
    if (!create.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write %1").arg(path));
    create.close();
    Connection db;
    db.open(path);
    const bool v2 = kind == Older::Version2;
    db.execScript(QStringLiteral(R"(
CREATE TABLE InventoryArea (
    ID INTEGER PRIMARY KEY, LocationName TEXT, Organization TEXT, InventoryDate TEXT, InventoryBy TEXT, Acres TEXT,
    NeedlesRetainedPercent REAL, TrnsLen0_25 REAL, TrnsLen25_1 REAL, TrnsLen1_3 REAL, TrnsLen3 REAL,
    AgeClass REAL, AgeClassText TEXT, Species1 TEXT, Species2 TEXT, Species3 TEXT,
    Species1Text TEXT, Species2Text TEXT, Species3Text TEXT, SpeciesPercent1 REAL, SpeciesPercent2 REAL,
    SpeciesPercent3 REAL, tpatotal REAL);
CREATE TABLE Plot (
    ID %1, PlotNumber REAL, TrnsSlope REAL, FuelBedDepth1 REAL, FuelBedDepth2 REAL, FuelBedDepth3 REAL,
    DuffDepth1 REAL, DuffDepth2 REAL, ParticleCount0_25 REAL, ParticleCount25_1 REAL, ParticleCount1_3 REAL,
    HerbTonsPerAcre REAL, woodyTonsPerAcre REAL, PhotoLabel TEXT, ChangedDate TEXT);
CREATE TABLE Material3Plus (ID INTEGER PRIMARY KEY AUTOINCREMENT, PlotID INTEGER, species TEXT, SpeciesCode TEXT,
    %2, %3);
CREATE TABLE DBinformation (TableStructureVersion REAL);
)").arg(v2 ? QStringLiteral("INTEGER") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"),
        numbered(QStringLiteral("Dia"), 20), numbered(QStringLiteral("Len"), 20)));
    db.exec(QStringLiteral("INSERT INTO DBinformation VALUES (?)"), {v2 ? 2.3 : 3.3});
    db.exec(QStringLiteral("INSERT INTO InventoryArea (LocationName, Organization, InventoryDate, InventoryBy, Acres, "
                           "NeedlesRetainedPercent, TrnsLen0_25, TrnsLen25_1, TrnsLen1_3, TrnsLen3, AgeClass, "
                           "AgeClassText, Species1, Species2, Species3, Species1Text, Species2Text, Species3Text, "
                           "SpeciesPercent1, SpeciesPercent2, SpeciesPercent3, tpatotal) "
                           "VALUES (' Ridge ', 'Lab', '1998-06-15', ' ', '40', 50, 6, 6, 12, 50, 1, 'Natural', "
                           "'017', '015', '', 'Grand fir', 'White fir', ' ', 60, 40, 0, 9.25)"));
    Transaction t(db);
    SqlStatement plot(db, QStringLiteral("INSERT INTO Plot (ID, PlotNumber, TrnsSlope, FuelBedDepth1, DuffDepth1, "
                                         "ParticleCount0_25, ParticleCount25_1, ParticleCount1_3, HerbTonsPerAcre, "
                                         "PhotoLabel, ChangedDate) VALUES (?,?,?,?,?,?,?,?,?,?,'2004-08-03')"));
    SqlStatement piece(db, QStringLiteral("INSERT INTO Material3Plus (PlotID, species, SpeciesCode, Dia1, Dia2, Dia3, "
                                          "Len1, Len2) VALUES (?,?,?,?,?,?,?,?)"));
    for (int i = 1; i <= plots; ++i) {
        const qint64 id = v2 ? qint64(plots - i + 1) * 3 : qint64(i);
        const QVariantList values = {id, i, i % 40, 1.5, 0.4, i % 23, i % 11, i % 5, 0.25, QStringLiteral(" A-%1 ").arg(i % 97)};
        for (int v = 0; v < values.size(); ++v)
            plot.bind(v, values[v]);
        plot.run();
        for (int row = 0; row < 2; ++row) {
            const QVariantList pieceValues = {id, row == 0 ? QStringLiteral("Grand fir  ") : QStringLiteral("White fir"),
                                              row == 0 ? QStringLiteral("017") : QStringLiteral("015"),
                                              i % 3 == 0 && row == 0 ? 3.5 : 6.5, 11.0 + row, 20.5, 12.0, 8.0};
            for (int v = 0; v < pieceValues.size(); ++v)
                piece.bind(v, pieceValues[v]);
            piece.run();
        }
    }
    t.commit();
}

void removeConversionLeftovers(const QString &folder)
{
    QDir data(folder);
    for (const QString &name : data.entryList({QStringLiteral("*.bak"), QStringLiteral("converted*")}, QDir::Files))
        data.remove(name);
}

// One conversion of a fresh copy of the older file in a fresh program state.
double convertOnce(const QString &programFolder, const QString &original, const QString &file, int plots)
{
    removeConversionLeftovers(QFileInfo(file).absolutePath());
    if (!replaceFileAtomically(original, file, nullptr, FlushToDisk::No))
        fail(QStringLiteral("cannot copy %1").arg(original));
    AppState state;
    ScriptedDialogs dialogs;
    SettingsStore settings(QDir(programFolder).filePath(QStringLiteral("settings.ini")));
    BenchWindow window;
    state.useProgramFolder(programFolder);
    state.dialogs = &dialogs;
    state.settings = &settings;
    state.mainWindow = &window;
    state.gInventoryType = InventoryKind::PlanarIntercept;
    state.gConnLookup.open(state.gLookupDbPath, Connection::Access::ReadOnly);

    QElapsedTimer timer;
    timer.start();
    try {
        CheckInventoryStructure(state, file);
    } catch (const Error &e) {
        fail(e.description());
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    Connection converted;
    converted.open(file, Connection::Access::ReadOnly);
    if (converted.scalar(QStringLiteral("SELECT count(*) FROM Plot")).toInt() != plots
        || converted.scalar(QStringLiteral("SELECT count(*) FROM Material3Plus")).toInt() != 2 * plots)
        fail(QStringLiteral("%1 was not converted whole").arg(file));
    return ms;
}

// The floor: the rows moved by SQLite in one statement a table, then the file kept and replaced.
double floorOnce(const QString &programFolder, const QString &original, const QString &file)
{
    removeConversionLeftovers(QFileInfo(file).absolutePath());
    if (!replaceFileAtomically(original, file, nullptr, FlushToDisk::No))
        fail(QStringLiteral("cannot copy %1").arg(original));
    const QString scratch = QDir(programFolder).filePath(QStringLiteral("floor.mdb"));
    QElapsedTimer timer;
    timer.start();
    if (!replaceFileAtomically(QDir(programFolder).filePath(QString::fromLatin1(ProgramFolder::TemplateName)), scratch,
                               nullptr, FlushToDisk::No))
        fail(QStringLiteral("cannot copy the template"));
    {
        Connection db;
        db.open(scratch);
        db.exec(QStringLiteral("ATTACH DATABASE ? AS older"), {file});
        Transaction t(db);
        db.exec(QStringLiteral("INSERT INTO main.Plot (PlotNumber, TrnsSlope, FuelBedDepth1, FuelBedDepth2, FuelBedDepth3, "
                               "DuffDepth1, DuffDepth2, ParticleCount0_25, ParticleCount25_1, ParticleCount1_3, "
                               "HerbTonsPerAcre, woodyTonsPerAcre, PhotoLabel) "
                               "SELECT PlotNumber, TrnsSlope, FuelBedDepth1, FuelBedDepth2, FuelBedDepth3, DuffDepth1, "
                               "DuffDepth2, ParticleCount0_25, ParticleCount25_1, ParticleCount1_3, HerbTonsPerAcre, "
                               "woodyTonsPerAcre, trim(PhotoLabel) FROM older.Plot ORDER BY rowid"));
        QStringList pieceColumns = {QStringLiteral("PlotID"), QStringLiteral("species"), QStringLiteral("SpeciesCode")};
        for (int i = 1; i <= 20; ++i)
            pieceColumns << QStringLiteral("Dia%1").arg(i) << QStringLiteral("Len%1").arg(i);
        db.exec(QStringLiteral("INSERT INTO main.Material3Plus (%1) SELECT %1 FROM older.Material3Plus ORDER BY rowid")
                    .arg(pieceColumns.join(u',')));
        t.commit();
        db.exec(QStringLiteral("DETACH DATABASE older"));
    }
    if (!replaceFileAtomically(file, file + QStringLiteral(".floor.bak")) || !replaceFileAtomically(scratch, file))
        fail(QStringLiteral("cannot replace %1").arg(file));
    return timer.nsecsElapsed() / 1e6;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString source = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin"));
    QTemporaryDir dir;
    for (const char *name : {ProgramFolder::TemplateName, ProgramFolder::LookupName}) {
        const QString target = dir.filePath(QString::fromLatin1(name));
        if (!QFile::copy(QDir(source).filePath(QString::fromLatin1(name)), target))
            fail(QStringLiteral("no %1 in %2").arg(QString::fromLatin1(name), source));
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QDir(dir.path()).mkdir(QStringLiteral("Data"));
    const QString data = dir.filePath(QStringLiteral("Data"));
    const QString keep = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    constexpr int Runs = 5;
    std::printf("conversion of an older inventory (two piece rows a plot) and its floor in turn; %d runs each,\n"
                "ms as min/median/max\n", Runs);
    std::printf("%-12s %7s  %-22s %10s  %-22s  %s\n", "file", "plots", "conversion", "per plot", "floor",
                "conversion / floor, run by run");
    for (const Older kind : {Older::Version33, Older::Version2}) {
        for (const int plots : {1000, 10000}) {
            const QString original = QDir(data).filePath(QStringLiteral("original.older"));
            writeOlder(original, kind, plots);
            const QString file = QDir(data).filePath(QStringLiteral("converted.ki3"));
            std::vector<double> times, floors;
            for (int run = 0; run < Runs; ++run) {
                if (run % 2) {
                    times.push_back(convertOnce(dir.path(), original, file, plots));
                    floors.push_back(floorOnce(dir.path(), original, file));
                } else {
                    floors.push_back(floorOnce(dir.path(), original, file));
                    times.push_back(convertOnce(dir.path(), original, file, plots));
                }
            }
            if (!keep.isEmpty())
                replaceFileAtomically(file, QDir(keep).filePath(QStringLiteral("%1-%2.ki3").arg(int(kind)).arg(plots)));
            const std::vector<double> ratios = bench::ratios(times, floors);
            QStringList each;
            for (const double r : ratios)
                each << QString::number(r, 'f', 2);
            std::printf("%-12s %7d  %-22s %10.4f  %-22s  %s (%s) x\n", OlderNames[int(kind)], plots,
                        bench::text(times, 1).c_str(), bench::spreadOf(times).median / plots,
                        bench::text(floors, 1).c_str(), qPrintable(each.join(u' ')), bench::text(ratios, 2).c_str());
            std::fflush(stdout);
        }
    }
    return 0;
}
