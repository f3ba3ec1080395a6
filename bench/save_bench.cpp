// Open an inventory of 10,000 and of 100,000 plots, edit a parameter field and a plot and
// save it, beside a plain copy of the same file flushed to disk (the floor: Save flushes
// the file it writes, so the copy it is measured against is flushed as well). Timed: Open
// (copy to the working copy and open it), the edit, and Save, through the program's own
// file routines, for a file never opened here, one saved in an earlier session and one
// saved in this session. Each run times the floor and then the three cycles, so each
// cycle's ratio is taken against the floor of its own run; the goal is at most 3x. Every
// figure is min/median/max of the runs (7).
// Usage: save_bench [program folder with MasterInv3.Mdb]
#include "Spread.h"
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "inventory/MainWindowServices.h"
#include "inventory/OpenInventory.h"
#include "inventory/SaveInventory.h"
#include "inventory/SqlStatement.h"
#include "inventory/WorkingCopy.h"
#include "support/FileOps.h"
#include "support/ScriptedDialogs.h"
#include "support/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <unistd.h>
#include <cstdio>
#include <vector>

using namespace brn;

namespace {

// The controls as plain texts: enough of a window for the file routines.
class BenchWindow : public MainWindowServices {
public:
    QHash<AreaControl, QString> texts;
    void setCaption(const QString &) override {}
    void setBusy(bool) override {}
    void repaintNow() override {}
    QString controlText(AreaControl c) const override { return texts.value(c); }
    void setControlText(AreaControl c, const QString &t) override { texts[c] = t; }
    void setControlToolTip(AreaControl, const QString &) override {}
    int selectCompositionSpecies(int, const QString &) override { return -1; }
    void setAgeClassText(const QString &t) override { texts[AreaControl::AgeClass] = t; }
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

// Fills the inventory with plots (every fourth with a piece row) in one transaction.
void addPlots(const QString &inventory, int plots)
{
    Connection c;
    c.open(inventory);
    Transaction t(c);
    SqlStatement plot(c, QStringLiteral("INSERT INTO Plot (PlotNumber, TrnsSlope, FuelBedDepth1, DuffDepth1, "
                                        "ParticleCount0_25, ParticleCount25_1, ParticleCount1_3, BookLabel, PhotoLabel) "
                                        "VALUES (?,?,?,?,?,?,?,?,?)"));
    SqlStatement piece(c, QStringLiteral("INSERT INTO Material3Plus (PlotID, species, SpeciesCode, Dia1, Dia2, Len1) "
                                         "VALUES (?, 'Grand fir  ', 17, 6.5, 11, 12)"));
    for (int i = 1; i <= plots; ++i) {
        const QVariantList values = {i, i % 40, 1.5, 0.4, i % 23, i % 11, i % 5, QStringLiteral("Book"),
                                     QStringLiteral("Photo")};
        for (int v = 0; v < values.size(); ++v)
            plot.bind(v, values[v]);
        plot.run();
        if (i % 4 == 0) {
            piece.bind(0, qint64(i));
            piece.run();
        }
    }
    t.commit();
}

// A plain copy whose content is on the disk when it returns, as the saved file is. (Qt 6's
// QFile::copy flushes its copy itself; the explicit flush keeps the floor flushed whatever
// Qt does.)
void flushedCopy(const QString &from, const QString &to)
{
    QFile::copy(from, to);
    QFile out(to);
    if (!out.open(QIODevice::ReadWrite) || ::fdatasync(out.handle()) != 0) {
        std::fprintf(stderr, "cannot flush %s\n", qPrintable(to));
        std::exit(1);
    }
}

// The three ways a file comes to be opened: never seen by the program (Open runs the damage
// and structure checks), saved in an earlier session, saved in this one (both unchanged).
constexpr int Kinds = 3;
const char *const KindNames[Kinds] = {"file never opened here", "saved in an earlier session", "saved in this session"};

struct Figures {
    std::vector<double> floor;
    std::vector<double> cycle[Kinds];
};

Figures measure(const QString &folder, const QString &templateFile, int plots)
{
    const QString inventory = QDir(folder).filePath(QStringLiteral("Data/big%1.ki3").arg(plots));
    QFile::copy(templateFile, inventory);
    QFile(inventory).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    addPlots(inventory, plots);
    const qint64 size = QFileInfo(inventory).size();

    AppState state;
    ScriptedDialogs dialogs;
    SettingsStore settings(QDir(folder).filePath(QStringLiteral("settings.ini")));
    BenchWindow window;
    state.useProgramFolder(folder);
    state.dialogs = &dialogs;
    state.settings = &settings;
    state.mainWindow = &window;
    state.gInventoryType = InventoryKind::PlanarIntercept;

    const int runs = 7;
    std::vector<double> flushedPlainCopy, safeCopy;
    std::vector<double> openTimes[Kinds], saveTimes[Kinds], cycle[Kinds];
    const QString copyTarget = QDir(folder).filePath(QStringLiteral("Data/copy.ki3"));
    for (int run = 0; run < runs; ++run) {
        QFile::remove(copyTarget);
        QElapsedTimer timer;
        timer.start();
        flushedCopy(inventory, copyTarget);
        flushedPlainCopy.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        replaceFileAtomically(inventory, copyTarget);   // the same copy, flushed and renamed
        safeCopy.push_back(timer.nsecsElapsed() / 1e6);

        for (int kind = 0; kind < Kinds; ++kind) {
            if (kind == 0) {   // nothing known of the file
                state.knownFiles = CheckedFiles();
                settings.remove(QString::fromLatin1(CheckedFiles::SettingKey));
            }
            if (kind < 2) {   // a new session: only the settings store remembers
                state.knownFiles.save();
                state.knownFiles = CheckedFiles();
                state.templateStructure.reset();
            }
            state.gInventoryFile = inventory;
            timer.restart();
            if (!OpenInventory(state)) {
                std::fprintf(stderr, "open failed: %s\n", qPrintable(dialogs.lastMessage()));
                std::exit(1);
            }
            const double opened = timer.nsecsElapsed() / 1e6;
            // One parameter field and one plot far from the first.
            window.texts[AreaControl::AreaLocation] = QStringLiteral("Run %1").arg(run);
            state.gRsPlot.setPosition(state.gRsPlot.recordCount() * 3 / 4);
            state.gRsPlot.setValue(QStringLiteral("TrnsSlope"), run);
            state.gRsPlot.update();
            QElapsedTimer saveTimer;
            saveTimer.start();
            if (!SaveInventory(state)) {
                std::fprintf(stderr, "save failed: %s\n", qPrintable(dialogs.lastMessage()));
                std::exit(1);
            }
            saveTimes[kind].push_back(saveTimer.nsecsElapsed() / 1e6);
            openTimes[kind].push_back(opened);
            cycle[kind].push_back(timer.nsecsElapsed() / 1e6);
            CloseInventory(state);
        }
    }

    Figures f{flushedPlainCopy, {}};
    for (int kind = 0; kind < Kinds; ++kind)
        f.cycle[kind] = cycle[kind];
    std::printf("inventory: %d plots, %d piece rows, %.1f MB; %d runs, milliseconds as min/median/max\n", plots,
                plots / 4, size / 1048576.0, runs);
    std::printf("  plain copy, flushed (floor) %s\n", bench::text(f.floor, 1).c_str());
    std::printf("  copy flushed and renamed    %s\n", bench::text(safeCopy, 1).c_str());
    for (int kind = 0; kind < Kinds; ++kind) {
        std::printf("  %s:\n", KindNames[kind]);
        std::printf("    open                      %s\n", bench::text(openTimes[kind], 1).c_str());
        std::printf("    save                      %s\n", bench::text(saveTimes[kind], 1).c_str());
        std::printf("    open + edit + save        %-26s (%s x the floor, run by run)\n",
                    bench::text(f.cycle[kind], 1).c_str(), bench::text(bench::ratios(f.cycle[kind], f.floor), 2).c_str());
    }
    QFile::remove(inventory);
    return f;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString source = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin"));
    QTemporaryDir dir;
    const QString templateFile = QDir(source).filePath(QString::fromLatin1(ProgramFolder::TemplateName));
    if (!QFile::copy(templateFile, dir.filePath(QString::fromLatin1(ProgramFolder::TemplateName)))) {
        std::fprintf(stderr, "no template at %s\n", qPrintable(templateFile));
        return 1;
    }
    QDir(dir.path()).mkdir(QStringLiteral("Data"));
    std::vector<std::pair<int, Figures>> all;
    for (const int plots : {10000, 100000})
        all.emplace_back(plots, measure(dir.path(), templateFile, plots));
    std::printf("\nopen + edit + save against a flushed plain copy of the same file, run by run, min/median/max "
                "(goal: at most 3x)\n  %-12s %-22s %-22s %s\n", "", "saved in this session", "saved in an earlier one",
                "never opened here (Open runs the checks)");
    for (const auto &[plots, f] : all)
        std::printf("  %6d plots %-22s %-22s %s\n", plots, bench::text(bench::ratios(f.cycle[2], f.floor), 2).c_str(),
                    bench::text(bench::ratios(f.cycle[1], f.floor), 2).c_str(),
                    bench::text(bench::ratios(f.cycle[0], f.floor), 2).c_str());
    return 0;
}
