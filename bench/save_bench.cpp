// Open an inventory of 10,000 plots, edit one field and save it, beside a plain copy of
// the same file (the floor). Usage: save_bench [program folder with MasterInv3.Mdb]
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "inventory/MainWindowServices.h"
#include "inventory/OpenInventory.h"
#include "inventory/SaveInventory.h"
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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
    const QString inventory = dir.filePath(QStringLiteral("Data/big.ki3"));
    QFile::copy(templateFile, inventory);
    QFile(inventory).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    {
        Connection c;
        c.open(inventory);
        Transaction t(c);
        for (int i = 1; i <= 10000; ++i) {
            c.exec(QStringLiteral("INSERT INTO Plot (PlotNumber, TrnsSlope, FuelBedDepth1, DuffDepth1, ParticleCount0_25, "
                                  "ParticleCount25_1, ParticleCount1_3, BookLabel, PhotoLabel) VALUES (?,?,?,?,?,?,?,?,?)"),
                   {i, i % 40, 1.5, 0.4, i % 23, i % 11, i % 5, QStringLiteral("Book"), QStringLiteral("Photo")});
            if (i % 4 == 0)
                c.exec(QStringLiteral("INSERT INTO Material3Plus (PlotID, species, SpeciesCode, Dia1, Dia2, Len1) "
                                      "VALUES (?, 'Grand fir  ', 17, 6.5, 11, 12)"),
                       {i});
        }
        t.commit();
    }
    const qint64 size = QFileInfo(inventory).size();

    AppState state;
    ScriptedDialogs dialogs;
    SettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
    BenchWindow window;
    state.useProgramFolder(dir.path());
    state.dialogs = &dialogs;
    state.settings = &settings;
    state.mainWindow = &window;
    state.gInventoryType = InventoryKind::PlanarIntercept;

    const int runs = 7;
    std::vector<double> plainCopy, safeCopy, openTimes, saveTimes, cycle, plotReads;
    const QString copyTarget = dir.filePath(QStringLiteral("Data/copy.ki3"));
    for (int run = 0; run < runs; ++run) {
        QFile::remove(copyTarget);
        QElapsedTimer timer;
        timer.start();
        QFile::copy(inventory, copyTarget);
        plainCopy.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        replaceFileAtomically(inventory, copyTarget);   // the same copy, flushed and renamed
        safeCopy.push_back(timer.nsecsElapsed() / 1e6);

        state.gInventoryFile = inventory;
        timer.restart();
        if (!OpenInventory(state)) {
            std::fprintf(stderr, "open failed: %s\n", qPrintable(dialogs.lastMessage()));
            return 1;
        }
        const double opened = timer.nsecsElapsed() / 1e6;
        window.texts[AreaControl::AreaLocation] = QStringLiteral("Run %1").arg(run);
        QElapsedTimer saveTimer;
        saveTimer.start();
        if (!SaveInventory(state)) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(dialogs.lastMessage()));
            return 1;
        }
        saveTimes.push_back(saveTimer.nsecsElapsed() / 1e6);
        openTimes.push_back(opened);
        cycle.push_back(timer.nsecsElapsed() / 1e6);
        QElapsedTimer readTimer;
        readTimer.start();
        state.gRsPlot.requery();
        plotReads.push_back(readTimer.nsecsElapsed() / 1e6);
        CloseInventory(state);
    }

    const double floor = median(plainCopy);
    std::printf("inventory: 10000 plots, 2500 piece rows, %.1f MB; median of %d runs\n", size / 1048576.0, runs);
    std::printf("plain copy (floor)          %8.1f ms\n", floor);
    std::printf("copy flushed and renamed    %8.1f ms\n", median(safeCopy));
    std::printf("open                        %8.1f ms\n", median(openTimes));
    std::printf("save                        %8.1f ms\n", median(saveTimes));
    // Open and save each read the plots into the grid's recordset once.
    std::printf("reading the plot recordset  %8.1f ms\n", median(plotReads));
    std::printf("open + edit + save          %8.1f ms  (%.1fx the floor)\n", median(cycle), median(cycle) / floor);
    return 0;
}
