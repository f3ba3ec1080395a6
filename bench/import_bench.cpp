// File > Import of Standard files of 1,250, 5,000 and 32,000 plots, each plot with one piece
// row, beside a bare SQLite insert of the same rows in one transaction.
//
// Timed, in CPU seconds of this process (wall seconds beside), each run on a new inventory
// (File > New, untimed):
//   core    ImportStandardFile, as the import dialog runs it, with a window of plain texts:
//           the check pass and the write (each part is also timed apart on its own run);
//   window  File > Import in the real main window (offscreen, or on the X display given
//           with --xcb under xvfb-run -a): the command, the dialog's Import, the questions
//           answered at once, the write, the window following it and the events after it;
//   floor   the same Plot and Material3Plus rows inserted through prepared statements in one
//           transaction into a new inventory's working copy, opened as the program opens it.
// Goal: 5,000 plots with their pieces at most 1 s of CPU and 32,000 at most 6 s, the time per
// plot the same at every size. Every figure is min/median/max of the runs.
//
//   [xvfb-run -a] import_bench [--plots N[,N...]] [--runs R] [--no-window] [--xcb]
#include "Spread.h"
#include "CalcInventory.h"
#include "ProgramFolderCopy.h"
#include "import/ImportStandardFile.h"
#include "import/StandardFileCheck.h"
#include "import/StandardFileWrite.h"
#include "inventory/AppState.h"
#include "inventory/CreateInventory.h"
#include "inventory/MainWindowServices.h"
#include "inventory/WorkingCopy.h"
#include "mainwin/MainWindow.h"
#include "startup/ProgramWindows.h"
#include "startup/StartupFolders.h"
#include "support/ScriptedDialogs.h"
#include "support/SettingsStore.h"

#include "import/ImportDialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

using namespace brn;

namespace {

// Both clocks start in the constructor, and each read gives the time since then without stopping
// them. One object can therefore be read late by mistake: take the figure straight after the timed
// work, before any checking.
struct Clock {
    QElapsedTimer wall;
    double cpu0 = 0;
    // Total CPU time of the process, with the time of all its threads added up, so work moved to
    // another thread still counts. Only the difference of two reads is of use here. 2 s and
    // 500,000,000 ns give 2.5.
    static double cpuSeconds()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }
    Clock()
    {
        wall.start();
        cpu0 = cpuSeconds();
    }
    double cpu() const { return cpuSeconds() - cpu0; }
    double seconds() const { return double(wall.nsecsElapsed()) / 1e9; }
};

// Entry i of both lists belongs to run i. The ratios to the floor pair two figures by that index,
// so each run must add exactly one entry to every figure it fills.
struct Figure {
    std::vector<double> cpu, wall;
    // The clock is read here, not when it was made, so whatever runs between the timed work and
    // this call is charged to the figure.
    void add(const Clock &clock)
    {
        cpu.push_back(clock.cpu());
        wall.push_back(clock.seconds());
    }
};

// The one record ahead of the plots. It is the same at every size, so the files differ only in
// their plot and piece records.
const char *const AreaRecord = "1,Bench Creek,Bench District,06/15/2026,Bench Crew,2,50,40,6,6,12,50,PSME,60,14,PIPO,40,18,,0,0";

// n is the plot number, and the next field cycles through 0 to 59: plot 61 gets 1. These values
// are bound again by hand in floorRun, so a change here must be made there too, or the floor no
// longer inserts the same rows.
QString plotRecord(int n)
{
    return QStringLiteral("2,%1,%2,2.5,3,1.5,1.2,0.8,12,6,2,0.35,0.8").arg(n).arg(n % 60);
}

// The piece names its plot by the plot's number, not by a row id. Six diameters are given and the
// other places stay empty; floorRun stores 0 for those.
QString pieceRecord(int n)
{
    return QStringLiteral("3,%1,PSME,8.5,14,12,22,4.2,9,,,,,,,,,,,,,,").arg(n);
}

// A Standard file of plots plot records, each followed by one piece record of diameters.
void writeStandardFile(const QString &path, int plots)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        bench::fail(QStringLiteral("cannot write %1").arg(path));
    // The whole file is put together in memory and written with one call: two lines at the head,
    // then two for each plot, so 1,250 plots make 2,502 lines. The QFile closes as the function
    // returns, before an import reads the file.
    QByteArray text = "KVL,STD,03.01,0\r\n";
    text += AreaRecord;
    text += "\r\n";
    for (int n = 1; n <= plots; ++n) {
        text += plotRecord(n).toLatin1() + "\r\n";
        text += pieceRecord(n).toLatin1() + "\r\n";
    }
    out.write(text);
}

// The controls as plain texts: enough of a window for the import's core.
class TextWindow : public MainWindowServices {
public:
    // What the import writes to a control is kept here and read back from here. A control never
    // written reads as an empty string, and reading it adds no entry.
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

// The generated file is meant to pass the check, so a call here means the run would time a refused
// import instead of a written one.
class NoReport : public ImportErrorReportView {
public:
    void showImportErrorReport(const QString &) override { bench::fail(QStringLiteral("the file has errors")); }
};

// The old file goes first, so each run starts with no plots of the run before; expectPlots counts
// on that. The kind and the path are set before the call because CreateNewInventory takes them
// from the state.
void newInventory(AppState &state, const QString &path)
{
    QFile::remove(path);
    state.gInventoryType = InventoryKind::PlanarIntercept;
    state.gInventoryFile = path;
    if (!CreateNewInventory(state))
        bench::fail(QStringLiteral("File > New failed"));
}

// Each plot has one piece, so one number serves both tables: 5,000 plots need 5,000 rows in each.
// It is called after the figure is taken, which keeps the two counts out of the time.
void expectPlots(AppState &state, int plots)
{
    const int stored = state.gConnInventory.scalar(QStringLiteral("SELECT count(*) FROM Plot")).toInt();
    const int pieces = state.gConnInventory.scalar(QStringLiteral("SELECT count(*) FROM Material3Plus")).toInt();
    if (stored != plots || pieces != plots)
        bench::fail(QStringLiteral("%1 plots and %2 pieces stored, %3 each expected").arg(stored).arg(pieces).arg(plots));
}

// The order of the members matters: state is declared last and so destroyed first, while the
// dialogs, settings and window it points to still exist.
struct Core {
    ScriptedDialogs dialogs;
    SettingsStore settings;
    TextWindow window;
    AppState state;

    Core(const QString &program, const QString &settingsFile) : settings(settingsFile)
    {
        state.dialogs = &dialogs;
        state.settings = &settings;
        state.useProgramFolder(program);
        state.mainWindow = &window;
        // Any question the import asks is answered at once, so no run waits for a user.
        dialogs.setDefaultAnswer(MsgAnswer::Yes);
        // The lookup tables are opened once and stay open for all runs, so opening them is in no
        // figure.
        state.gConnLookup.open(state.gLookupDbPath);
        state.gRsSpecies.open(state.gConnLookup, QStringLiteral("select * from Species where Use = -1 order by SpeciesText;"));
        state.gRsAgeClass.open(state.gConnLookup, QStringLiteral("select * from AgeClass;"));
    }
    ~Core() { state.mainWindow = nullptr; }

    // The import in one call. The outcome is looked at only after the figure is taken, and
    // anything but Imported ends in a failure that quotes the last dialog message.
    void whole(const QString &inventory, const QString &file, int plots, Figure &figure)
    {
        newInventory(state, inventory);
        NoReport report;
        const Clock clock;
        const ImportOutcome outcome = ImportStandardFile(state, file, QStringLiteral("Standard"), report);
        figure.add(clock);
        if (outcome != ImportOutcome::Imported)
            bench::fail(QStringLiteral("the import ended otherwise: %1").arg(dialogs.lastMessage()));
        expectPlots(state, plots);
    }

    // The same two steps called one by one, the write taking the lines the check returned. They
    // run on an inventory of their own, apart from whole, so the two figures need not add up to
    // that one.
    void parts(const QString &inventory, const QString &file, int plots, Figure &check, Figure &write)
    {
        newInventory(state, inventory);
        Clock checking;
        const StandardFileCheck checked = CheckStandardFile(state, file);
        check.add(checking);
        if (!checked.errorText.isEmpty())
            bench::fail(QStringLiteral("the file has errors"));
        ImportWriteChoice choice;
        int line = 0;
        // A second clock, started after the check's result has been tested, so the write's figure
        // holds nothing of the check.
        const Clock writing;
        WriteStandardFile(state, checked.lines, file, choice, line);
        write.add(writing);
        expectPlots(state, plots);
    }
};

// window is the last member and so goes first, while the state it was built on still exists.
struct Window {
    ScriptedDialogs dialogs;
    SettingsStore settings;
    AppState state;
    std::unique_ptr<MainWindow> window;

    Window(const QString &program, const QString &settingsFile) : settings(settingsFile)
    {
        state.dialogs = &dialogs;
        state.settings = &settings;
        state.useProgramFolder(program);
        PrepareStartupFolders(state.folder);
        window = std::make_unique<MainWindow>(state);
        // The state must know the window before loadWindow runs, and the window is built only once
        // the state has its dialogs, settings and folder.
        state.mainWindow = window.get();
        window->loadWindow();
        dialogs.setDefaultAnswer(MsgAnswer::Yes);
    }
    ~Window()
    {
        // Done in the destructor's body, while the settings and the window are still there.
        state.knownFiles.save();
        state.mainWindow = nullptr;
    }

    void run(const QString &inventory, const QString &fileName, int plots, Figure &figure)
    {
        newInventory(state, inventory);
        // The new inventory was made by a direct call, not through the window's own command, so
        // the window is brought up to date by hand. The events are then run out, so that showing
        // the window is not charged to the import.
        state.mainWindow->syncGrids();
        state.mainWindow->setUpForInventoryType();
        ShowMainWindow(state);
        QApplication::processEvents();
        bool clicked = false;
        // The dialog holds up trigger() until it closes, so it has to be worked from inside its
        // own event loop. The timer is set after the processEvents above; set earlier, it would
        // fire there, find no dialog and be spent. The locals it captures by reference are still
        // alive whenever it fires, at the latest in the processEvents after trigger().
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<ImportDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Looked up by file name alone; main has already written the file to the Import folder
            // of the program copy.
            const QList<QListWidgetItem *> found = dialog->filKVL->findItems(fileName, Qt::MatchExactly);
            if (found.isEmpty())
                return;
            dialog->filKVL->setCurrentItem(found.first());
            // Set before the click, so it says only that Import was pressed. Whether the rows
            // arrived is for expectPlots to tell.
            clicked = true;
            dialog->cmdImport->click();
        });
        // The time covers opening the dialog and finding the file in its list as well as the
        // import itself.
        const Clock clock;
        window->mnuImport->trigger();
        QApplication::processEvents();
        figure.add(clock);
        if (!clicked)
            bench::fail(QStringLiteral("the import dialog did not show the file"));
        expectPlots(state, plots);
    }
};

// The rows the import writes for the file, inserted as they stand in one transaction.
void floorRun(const QString &templateFile, const QString &path, int plots, Figure &figure)
{
    // QFile::copy does not overwrite, so the floor's file of the run before has to go first.
    QFile::remove(path);
    if (!QFile::copy(templateFile, path))
        bench::fail(QStringLiteral("cannot copy %1").arg(templateFile));
    // The copy takes over the template's permissions, and a read-only template would leave a file
    // that cannot be written.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Connection connection;
    openWorkingCopy(connection, path);
    bench::Db db(connection);
    // Opening the file is left out, while preparing both statements and the COMMIT are counted.
    const Clock clock;
    db.exec("BEGIN");
    // Literal zeros take no parameter number. The first ten columns are parameters 1 to 10, nine
    // zeros follow, and the last two columns are therefore 11 and 12.
    bench::Stmt plot(db, QStringLiteral("INSERT INTO Plot (PlotNumber, TrnsSlope, FuelBedDepth1, FuelBedDepth2, FuelBedDepth3, "
                                        "DuffDepth1, DuffDepth2, ParticleCount0_25, ParticleCount25_1, ParticleCount1_3, "
                                        "TPABrk1, TPABrk2, TPABrk3, TPABrk4, TPABrk5, TPABrk6, TPABrk7, DuffDepthAvg, "
                                        "FuelBedDepthAvg, HerbTonsPerAcre, woodyTonsPerAcre) "
                                        "VALUES (?,?,?,?,?,?,?,?,?,?,0,0,0,0,0,0,0,0,0,?,?)"));
    bench::Stmt piece(db, QStringLiteral("INSERT INTO Material3Plus (PlotID, SpeciesCode, species, %1) VALUES (?,?,?,%2)")
                              .arg(bench::numbered("Dia%1", 1, 20), QStringList(20, QStringLiteral("?")).join(u',')));
    // In the order of the columns from FuelBedDepth1 to ParticleCount1_3, bound to parameters 3 to
    // 10.
    const double plotValues[] = {2.5, 3, 1.5, 1.2, 0.8, 12, 6, 2};
    const double diameters[] = {8.5, 14, 12, 22, 4.2, 9};
    for (int n = 1; n <= plots; ++n) {
        plot.bind(1, double(n));
        plot.bind(2, double(n % 60));
        for (int i = 0; i < 8; ++i)
            plot.bind(3 + i, plotValues[i]);
        plot.bind(11, 0.35);
        plot.bind(12, 0.8);
        plot.run();
        // The piece points to its plot by row id, which must be read before piece.run(), since
        // that insert changes the connection's last row id.
        piece.bind(1, sqlite3_int64(sqlite3_last_insert_rowid(db.handle())));
        piece.bind(2, QByteArray("202"));
        piece.bind(3, QByteArray("Douglas-fir"));
        // Parameters 4 to 23. The first six take the diameters, up to parameter 9, and the rest
        // are stored as 0, not NULL.
        for (int k = 0; k < 20; ++k)
            piece.bind(4 + k, k < 6 ? diameters[k] : 0.0);
        piece.run();
    }
    db.exec("COMMIT");
    figure.add(clock);
}

// Milliseconds for one plot, run by run: 0.5 s over 5,000 plots is 0.1 ms. plots must not be 0.
std::string perPlot(const std::vector<double> &seconds, int plots)
{
    std::vector<double> ms;
    for (const double s : seconds)
        ms.push_back(s * 1000.0 / plots);
    return bench::text(ms, 3);
}

}

int main(int argc, char **argv)
{
    std::vector<int> sizes{1250, 5000, 32000};
    int runs = 3;
    bool withWindow = true;
    bool xcb = false;
    for (int i = 1; i < argc; ++i) {
        // An option that lacks its value fails this test, falls through to the last branch and
        // ends with the usage text and exit code 2.
        if (!std::strcmp(argv[i], "--plots") && i + 1 < argc) {
            sizes.clear();
            for (const QString &n : QString::fromLatin1(argv[++i]).split(u','))
                sizes.push_back(n.toInt());
        } else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            // At least one run, also when the text is no number and atoi gives 0.
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--no-window")) {
            withWindow = false;
        } else if (!std::strcmp(argv[i], "--xcb")) {
            xcb = true;
        } else {
            std::fprintf(stderr, "usage: import_bench [--plots N[,N...]] [--runs R] [--no-window] [--xcb]\n");
            return 2;
        }
    }
    // Must be set before QApplication is made, which picks its platform then. It replaces a value
    // from the environment.
    qputenv("QT_QPA_PLATFORM", xcb ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brandolin"));
    // Declared before core and window, so the folder is removed only after both have let go of
    // their files in it.
    QTemporaryDir dir;
    const bench::BuiltProgram program = bench::copyBuiltProgram(dir);
    const QString data = QDir(program.folder).filePath(QStringLiteral("Data"));
    const QString import = QDir(program.folder).filePath(QStringLiteral("Import"));
    QDir().mkpath(data);
    QDir().mkpath(import);
    const QString templateFile = QDir(program.folder).filePath(QString::fromLatin1(ProgramFolder::TemplateName));

    // Both work on the same program copy but keep separate settings files, so neither sees what
    // the other remembers.
    Core core(program.folder, dir.filePath(QStringLiteral("core.ini")));
    std::unique_ptr<Window> window;
    if (withWindow)
        window = std::make_unique<Window>(program.folder, dir.filePath(QStringLiteral("window.ini")));

    std::printf("import of N plots, each with one piece row; %d runs; CPU seconds (wall) as min/median/max\n", runs);
    for (const int plots : sizes) {
        const QString fileName = QStringLiteral("bench%1.txt").arg(plots);
        const QString file = QDir(import).filePath(fileName);
        writeStandardFile(file, plots);
        Figure whole, check, write, shown, floor;
        // Floor, core and window take turns within a run, so a slow spell of the machine tends to
        // touch all of them, and each ratio compares figures taken close together.
        for (int run = 0; run < runs; ++run) {
            floorRun(templateFile, QDir(data).filePath(QStringLiteral("floor.ki3")), plots, floor);
            core.whole(QDir(data).filePath(QStringLiteral("core.ki3")), file, plots, whole);
            core.parts(QDir(data).filePath(QStringLiteral("core.ki3")), file, plots, check, write);
            if (window)
                window->run(QDir(data).filePath(QStringLiteral("window.ki3")), fileName, plots, shown);
        }
        // Keeps this size's file out of the Import folder while the next size runs.
        QFile::remove(file);
        std::printf("%6d plots\n", plots);
        std::printf("  floor: bare insert        %-24s (%s) ms/plot %s\n", bench::text(floor.cpu, 3).c_str(),
                    bench::text(floor.wall, 3).c_str(), perPlot(floor.cpu, plots).c_str());
        std::printf("  core: check pass          %-24s (%s)\n", bench::text(check.cpu, 3).c_str(),
                    bench::text(check.wall, 3).c_str());
        std::printf("  core: write               %-24s (%s)\n", bench::text(write.cpu, 3).c_str(),
                    bench::text(write.wall, 3).c_str());
        std::printf("  core: whole import        %-24s (%s) ms/plot %s, %s x the floor\n", bench::text(whole.cpu, 3).c_str(),
                    bench::text(whole.wall, 3).c_str(), perPlot(whole.cpu, plots).c_str(),
                    bench::text(bench::ratios(whole.cpu, floor.cpu), 1).c_str());
        if (window)
            std::printf("  window: File > Import     %-24s (%s) ms/plot %s, %s x the floor\n", bench::text(shown.cpu, 3).c_str(),
                        bench::text(shown.wall, 3).c_str(), perPlot(shown.cpu, plots).c_str(),
                        bench::text(bench::ratios(shown.cpu, floor.cpu), 1).c_str());
        // Shows a finished size at once, even through a pipe, while the larger ones still run.
        std::fflush(stdout);
    }
    // The goal is printed for the reader to compare. No figure is tested against it, and the exit
    // code is 0 either way.
    std::printf("goal: 5,000 plots at most 1 s of CPU, 32,000 at most 6 s, the same ms/plot at every size\n");
    return 0;
}
