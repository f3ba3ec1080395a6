/*
 * Connects the main window's menu and toolbar actions to the commands that do the work, and gives
 * those commands a narrow way back to the window through the CommandWindow methods. Most commands
 * run inside guarded() or runReportCommand(), which turn an exception into a message, so a failed
 * command leaves the window running. Report commands share one report frame, held in AppState and
 * made on first need. The switch to another main tab also passes through here, and can be refused.
 */
#include "mainwin/MainCommands.h"
#include "charts/AttachResultCharts.h"   // result charts
#include "charts/ResultChartsPanel.h"    // result charts
#include "inventory/AppState.h"
#include "mainwin/AboutDialog.h"
#include "mainwin/CommandsCalc.h"
#include "mainwin/CommandsFile.h"
#include "mainwin/CommandsHelp.h"
#include "mainwin/MainWindow.h"
#include "mainwin/NotesWindow.h"
#include "mainwin/PreferencesDialog.h"
#include "photos/PhotoPrograms.h"
#include "support/Error.h"
#include "support/UserDialogs.h"
#include "support/WindowHelpers.h"
#include "inventory/SystemHelpers.h"
#include "validate/ErrorWindow.h"
#include "import/ImportCommand.h"          // import
#include "reports/GraphSheetPrinting.h"      // reports
#include "reports/InputDataReport.h"        // reports
#include "reports/LoadingReport.h"          // reports
#include "reports/PhotoSeriesReport.h"      // reports
#include "reports/QtReportPreviewHost.h"    // reports
#include "reports/ReportFrame.h"            // reports

#include <QAction>
#include <QApplication>   // reports
#include <QLabel>         // reports
#include <QTableView>     // reports
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <exception>

namespace brn {

namespace {

// ---- reports: the report and graph-sheet commands ----
const QString GraphPrintingHead = QStringLiteral("Error while printing graphs:");

// The report frame of the window, made when the window has none of its own.
class ReportFrameHolder : public QObject {
public:
    ReportFrameHolder(AppState &state, MainWindow &window, QObject *parent)
        : QObject(parent), m_state(state), m_host(state, &window), m_frame(state, &m_host)
    {
        // Registering the frame in the state is what lets reportFrameOf() find it again. The
        // reporter below keeps a reference to the state, so the state must outlive this holder.
        m_state.reports = &m_frame;
        // A sheet's job the print system had not finished when the command ended: what
        // becomes of it goes to the status line, and a failure to a message as well.
        m_host.setPrintJobReporter([&state](const PrintJobNews &news) {
            ShowStatus(state, news.failed ? StatusMode::StatusError : StatusMode::StatusInfo, news.status);
            if (news.failed)
                state.dialogs->message(GraphPrintingHead + u'\r' + news.status, MsgButtons::Ok, MsgIcon::Exclamation);
        });
    }
    ~ReportFrameHolder() override
    {
        // Clears the pointer only while it still names this frame; a frame registered by someone
        // else in the meantime stays.
        if (m_state.reports == &m_frame)
            m_state.reports = nullptr;
    }

private:
    AppState &m_state;
    // Declared before m_frame, which is built with its address: members are made in this order and
    // destroyed in reverse, so the host outlives the frame.
    QtReportPreviewHost m_host;
    ReportFrame m_frame;
};

// Returns the registered frame, or makes a holder first. The new holder is not stored here: its
// constructor sets state.reports, and owner deletes it as its child. The first report command thus
// pays for the frame and later ones reuse it.
ReportFrame &reportFrameOf(AppState &state, MainWindow &window, QObject *owner)
{
    if (!state.reports)
        new ReportFrameHolder(state, window, owner);
    return *state.reports;
}

// Runs a report command, reporting any failure with its cause.
template <typename F>
void runReportCommand(AppState &state, const QString &head, F &&command)
{
    // An Error brings its own line of text; other standard exceptions have only what(), read as
    // local 8-bit text. Anything not derived from either passes through to the caller.
    try {
        command();
    } catch (const Error &e) {
        state.dialogs->message(head + u'\r' + e.errorLine(), MsgButtons::Ok, MsgIcon::Critical);
    } catch (const std::exception &e) {
        state.dialogs->message(head + QStringLiteral("\rError: ") + QString::fromLocal8Bit(e.what()), MsgButtons::Ok,
                               MsgIcon::Critical);
    }
}

// Failures arrive in two ways: an exception becomes a critical message in runReportCommand(),
// while a false result with an error text becomes an exclamation here. False with an empty text
// shows nothing.
void printGraphSheet(AppState &state, MainWindow &window, MainCommands &commands, GraphSheet sheet)
{
    const QString &head = GraphPrintingHead;
    runReportCommand(state, head, [&] {
        // An empty text clears the status line. The command holds the event loop, so waiting
        // events are handled here after each status text.
        auto status = [&state](const QString &text) {
            ShowStatus(state, text.isEmpty() ? StatusMode::StatusClear : StatusMode::StatusInfo, text);
            QApplication::processEvents();
        };
        // The frame is asked for inside the lambda, so a command that stops before printing never
        // makes one.
        auto print = [&](QString *message) {
            return PrintGraphSheet(reportFrameOf(state, window, &commands), window, sheet, message);
        };
        QString error;
        if (!GraphSheetCommand(state, commands, status, print, &error) && !error.isEmpty())
            state.dialogs->message(head + u'\r' + error, MsgButtons::Ok, MsgIcon::Exclamation);
    });
}

void connectReportCommands(AppState &state, MainWindow &w, MainCommands &commands)
{
    const QString reportHead = QStringLiteral("Error while preparing report:");
    // The commands object is the context of each connection, so the connections end with it. An
    // action the window does not have is skipped.
    auto on = [&](QAction *action, auto command) {
        if (action)
            QObject::connect(action, &QAction::triggered, &commands, command);
    };
    on(w.mnuLoadingText, [&state, &w, &commands, reportHead] {
        // The frame is fetched inside the inner lambda, so a failure while making it is reported
        // like one in the report itself. reportHead is captured by value because the local is gone
        // when the action fires.
        runReportCommand(state, reportHead,
                         [&] { LoadingReportCommand(state, commands, reportFrameOf(state, w, &commands)); });
    });
    on(w.mnuPhoto, [&state, &w, &commands, reportHead] {
        runReportCommand(state, reportHead,
                         [&] { PhotoSeriesReportCommand(state, commands, reportFrameOf(state, w, &commands)); });
    });
    on(w.mnuInputs, [&state, &w, &commands, reportHead] {
        // The save reports its own failures and returns nothing, so the report runs whichever way
        // the save went.
        commands.mnuSave_Click();
        runReportCommand(state, reportHead, [&] { PrintPIInputReport(state, reportFrameOf(state, w, &commands)); });
        // The report walked the plots from the first: the grid ends on its first plot.
        if (w.grdPlot && w.grdPlot->model() && w.grdPlot->model()->rowCount() > 0)
            w.grdPlot->setCurrentIndex(w.grdPlot->model()->index(0, w.grdPlot->currentIndex().column()));
    });
    on(w.mnuGraphsLoading, [&state, &w, &commands] { printGraphSheet(state, w, commands, GraphSheet::Loading); });
    on(w.mnuPCGraphs, [&state, &w, &commands] { printGraphSheet(state, w, commands, GraphSheet::PieceCount); });
    on(w.mnuGraphsStats, [&state, &w, &commands] { printGraphSheet(state, w, commands, GraphSheet::Statistical); });
}
// ---- end of the report commands ----

}

// As a child of the window this object is deleted with it, which is why plain references to the
// window and the state are enough. The error view gets a callback to activate the window rather
// than the commands object.
MainCommands::MainCommands(AppState &state, MainWindow &window)
    : QObject(&window)
    , m_state(state)
    , m_window(window)
    , m_errorView(std::make_unique<ErrorWindowView>(&window, [&window] { window.activate(); }))
{
    connectActions();
    AttachResultCharts(m_state, m_window);   // result charts: into the results tab
}

// Defined here, where ErrorWindowView is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
MainCommands::~MainCommands() = default;

// Runs the command at once, before returning, so callers may capture their locals by reference and
// read a result afterwards. After a failure such a result still holds the value set before the
// call, and callers choose that value as the cautious answer.
template <typename F>
void MainCommands::guarded(const QString &head, F &&command)
{
    try {
        command();
    } catch (const Error &e) {
        m_state.dialogs->message(head + u'\r' + e.errorLine(), MsgButtons::Ok, MsgIcon::Critical);
    } catch (const std::exception &e) {
        m_state.dialogs->message(head + QStringLiteral("\rError: ") + QString::fromLocal8Bit(e.what()), MsgButtons::Ok,
                                 MsgIcon::Critical);
    }
}

void MainCommands::connectActions()
{
    auto on = [this](QAction *action, void (MainCommands::*command)()) {
        if (action)
            connect(action, &QAction::triggered, this, command);
    };
    MainWindow &w = m_window;
    on(w.mnuNew, &MainCommands::mnuNew_Click);
    on(w.mnuNewPhoto, &MainCommands::mnuNewPhoto_Click);
    on(w.mnuOpen, &MainCommands::mnuOpen_Click);
    on(w.mnuOpenPhoto, &MainCommands::mnuOpenPhoto_Click);
    on(w.mnuSave, &MainCommands::mnuSave_Click);
    on(w.mnuSaveAs, &MainCommands::mnuSaveAs_Click);
    on(w.mnuPerferences, &MainCommands::mnuPerferences_Click);
    on(w.mnuMP, &MainCommands::mnuMP_Click);
    on(w.mnuExit, &MainCommands::mnuExit_Click);
    on(w.mnuValidate, &MainCommands::mnuValidate_Click);
    on(w.mnuBrowsePhotos, &MainCommands::mnuBrowsePhotos_Click);
    on(w.mnuCalc, &MainCommands::mnuCalc_Click);
    on(w.mnuHelpContents, &MainCommands::mnuHelpContents_Click);
    on(w.mnuWeb, &MainCommands::mnuWeb_Click);
    on(w.mnuAbout, &MainCommands::mnuAbout_Click);

    // These texts must match the ones barMain_ButtonClick() compares, letter for letter; a key it
    // does not know would give a button that does nothing. Each lambda keeps its own copy of the
    // key.
    for (const char *key : {"New Intercept", "Open Intercept", "New Photo", "Open Photo", "Save", "Validate", "Calc",
                            "Notes", "Exit", "Help"}) {
        const QString k = QString::fromLatin1(key);
        if (QAction *button = w.barButton(k))
            connect(button, &QAction::triggered, this, [this, k] { barMain_ButtonClick(k); });
    }

    // The connection must be direct: cancel is a reference into the window's onTabMainChanged(),
    // which reads it as soon as the emit returns. A queued call would answer too late.
    connect(&w, &MainWindow::tabMainSwitching, this,
            [this](int from, int to, bool &cancel) { tabMain_Switch(from, to, cancel); }, Qt::DirectConnection);

    connectReportCommands(m_state, w, *this);   // reports

    // ---- import ----
    if (w.mnuImport)
        connect(w.mnuImport, &QAction::triggered, this, [this] { RunImportCommand(m_state, &m_window); });
    // ---- end of import ----

    // The printer set-up belongs to the report document.
    if (w.mnuPrinterSetup)
        connect(w.mnuPrinterSetup, &QAction::triggered, this,
                [this] { reportFrameOf(m_state, m_window, this).PrinterSetupDialog(); });
}

void MainCommands::calcLoading()
{
    guarded(QStringLiteral("Error while calculating loadings:"), [this] { CalcLoading(m_state, *this); });
}

int MainCommands::SaveDB(int ans)
{
    // A save that throws leaves AnsCancel, so the caller is told to stop and not to go on as if
    // the file were stored.
    int result = AnsCancel;
    // The brn:: prefix is needed: inside the class the plain name finds this method and not the
    // free function.
    guarded(QStringLiteral("Error while saving file: "), [&] { result = brn::SaveDB(m_state, *this, ans); });
    return result;
}

bool MainCommands::confirmClose()
{
    // Starts as false so that an exception keeps the window open; closeEvent() then ignores the
    // close.
    bool close = false;
    guarded(QStringLiteral("Error while saving file: "), [&] { close = ConfirmCloseInventory(m_state, *this); });
    return close;
}

void MainCommands::mnuNew_Click()
{
    // New and Open each exist twice, for planar intercept and photo series; the two differ only in
    // the InventoryKind passed on.
    guarded(QStringLiteral("Error while creating New file:"),
            [this] { NewInventoryCommand(m_state, *this, InventoryKind::PlanarIntercept); });
}

void MainCommands::mnuNewPhoto_Click()
{
    guarded(QStringLiteral("Error while creating New file:"),
            [this] { NewInventoryCommand(m_state, *this, InventoryKind::PhotoSeries); });
}

void MainCommands::mnuOpen_Click()
{
    guarded(QStringLiteral("Error while openning file(OpenInventory): "),
            [this] { OpenInventoryCommand(m_state, *this, InventoryKind::PlanarIntercept); });
}

void MainCommands::mnuOpenPhoto_Click()
{
    guarded(QStringLiteral("Error while openning file(OpenInventory): "),
            [this] { OpenInventoryCommand(m_state, *this, InventoryKind::PhotoSeries); });
}

void MainCommands::mnuSave_Click()
{
    guarded(QStringLiteral("Error while saving file: "), [this] { SaveCommand(m_state); });
}

void MainCommands::mnuSaveAs_Click()
{
    guarded(QStringLiteral("Error while saving file: "), [this] { SaveAsCommand(m_state, *this); });
}

void MainCommands::mnuPerferences_Click()
{
    // The callback refills the species lists while keeping the species the inventory already
    // shows, even ones no longer listed.
    RunPreferencesCommand(m_state, &m_window, [this] { m_window.rebuildSpeciesLists(); });
}

void MainCommands::mnuMP_Click()
{
    RunPhotoManagementTool(m_state);
}

void MainCommands::mnuExit_Click()
{
    // Goes through the window's closeEvent(), so Exit asks the same save question as the title
    // bar's close button and can be refused there.
    m_window.close();
}

void MainCommands::mnuValidate_Click()
{
    // Uses the same view that errorList() hands to other commands, so they all write to one error
    // window.
    ValidateData(m_state, *m_errorView);
}

void MainCommands::mnuBrowsePhotos_Click()
{
    RunPhotoSeriesViewer(m_state);
}

void MainCommands::mnuCalc_Click()
{
    guarded(QStringLiteral("Error while calculating loadings:"), [this] { CalculateCommand(m_state, *this); });
}

void MainCommands::mnuHelpContents_Click()
{
    const QString path = HelpFilePath(m_state.folder);
    // A missing file is told apart from a file that no program opens, since each gets its own
    // message.
    if (!QFileInfo::exists(path)) {
        m_state.dialogs->message(HelpFileMissingMessage(path), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    if (!OpenWithShell(path))
        m_state.dialogs->message(QStringLiteral("No viewer could open the help file:\r") + path, MsgButtons::Ok,
                                 MsgIcon::Exclamation);
}

void MainCommands::mnuWeb_Click()
{
    // The desktop's opener answers only once it has looked for a browser.
    const auto failed = [this](const QString &cause) {
        m_state.dialogs->message(SupportPageFailedMessage(SupportWebAddress, cause), MsgButtons::Ok,
                                 MsgIcon::Exclamation);
    };
    // Two openers are tried in turn, and the message follows at once only if both refuse. The
    // first may accept and still fail later, through the failed callback; that lambda captures
    // only this, so it can run after the method has returned.
    if (!OpenWebAddress(SupportWebAddress, this, failed) && !OpenWithShell(SupportWebAddress))
        failed(QStringLiteral("No web browser was found."));
}

void MainCommands::mnuAbout_Click()
{
    ShowAboutBox(m_state.folder.templatePath(), &m_window);
}

void MainCommands::notes_Click()
{
    RunNotesCommand(m_state, &m_window);
}

void MainCommands::barMain_ButtonClick(const QString &key)
{
    // Each key calls the menu item's own method, so a button and its menu item share the same
    // guard and messages.
    if (key == QLatin1String("New Intercept"))
        mnuNew_Click();
    else if (key == QLatin1String("Open Intercept"))
        mnuOpen_Click();
    else if (key == QLatin1String("New Photo"))
        mnuNewPhoto_Click();
    else if (key == QLatin1String("Open Photo"))
        mnuOpenPhoto_Click();
    else if (key == QLatin1String("Save"))
        mnuSave_Click();
    else if (key == QLatin1String("Validate"))
        mnuValidate_Click();
    else if (key == QLatin1String("Calc"))
        mnuCalc_Click();
    else if (key == QLatin1String("Notes"))
        notes_Click();
    else if (key == QLatin1String("Exit"))
        mnuExit_Click();
    else if (key == QLatin1String("Help"))
        mnuHelpContents_Click();
}

void MainCommands::tabMain_Switch(int, int to, bool &cancel)
{
    // Stays false if the calculation throws, so a failure refuses the switch just as a plain "no"
    // does.
    bool goAhead = false;
    guarded(QStringLiteral("Error while calculating loadings:"), [&] { goAhead = ResultsTabSwitch(m_state, *this, to); });
    if (!goAhead) {
        // The tab widget has already changed when this runs. For a refused move from 0 to 1, the
        // call below goes back to 0; the window, still inside its switch, only records that nested
        // change, and its own return to the old tab then changes nothing.
        cancel = true;
        m_window.tabMain->setCurrentIndex(0);
    }
}

bool MainCommands::isActivated() const
{
    return m_window.isActivated();
}

ErrorListView &MainCommands::errorList()
{
    // The view stays owned here; the reference is good only as long as this object lives.
    return *m_errorView;
}

void MainCommands::resetChartPaging()
{
    // The tags are kept as text in a dynamic property, so code that counts with them has to
    // convert them first. Missing buttons are skipped.
    for (QPushButton *b : m_window.cmdPrevPlot)
        if (b)
            b->setProperty("tag", QStringLiteral("1"));
    for (QPushButton *b : m_window.cmdNextPlot)
        if (b)
            b->setProperty("tag", QStringLiteral("10"));
}

// The panel is looked up at each call rather than kept; with none attached to the window, nothing
// is drawn.
void MainCommands::drawResultCharts(int chartSet, int firstPlot, int lastPlot)
{
    // result charts: a failure passes to the caller, whose command reports it
    if (ResultChartsPanel *charts = ResultChartsPanel::of(&m_window))
        charts->DrawResultCharts(chartSet, firstPlot, lastPlot);
}

void MainCommands::setResultTabEnabled(int tab, bool enabled)
{
    if (m_window.tabResults)
        m_window.tabResults->setTabEnabled(tab, enabled);
}

// Selects a page within the results tab. This is not the main tab widget, so tabMain_Switch() does
// not run.
void MainCommands::selectResultsPage(int tab)
{
    if (m_window.tabResults)
        m_window.tabResults->setCurrentIndex(tab);
}

void MainCommands::setTotalChartVisible(bool visible)
{
    if (m_window.chtTotal)
        m_window.chtTotal->setVisible(visible);
}

// Calls the check box's handler directly, so the choice is applied without the user clicking the
// box.
void MainCommands::applyLogLengthsChoice()
{
    m_window.chk3PlusLens_Click();
}

}
