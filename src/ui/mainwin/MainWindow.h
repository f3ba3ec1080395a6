#pragma once
#include "inventory/MainWindowServices.h"
#include "support/WaitCursor.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QDate;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolBar;
class QTreeWidget;

namespace brn {

struct AppState;
class RecordsetModel;
class NumericKeyFilter;
class MainCommands;
class PlotGridController;
class PieceGridController;

// The window a fuels specialist keeps one inventory open in: menus, toolbar, the
// inventory-parameter block, the plot and piece grids and the results tabs. Created once,
// hidden, at start-up; loadWindow() prepares it before the first inventory is opened.
class MainWindow : public QMainWindow, public MainWindowServices {
    Q_OBJECT
public:
    explicit MainWindow(AppState &state, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The window's load: photo and lookup connections, species and age-class lists, grids.
    // Throws brn::Error when a database cannot be opened (the caller reports it and ends).
    void loadWindow();
    // Refills the species lists from gRsSpecies (after the preferences changed what is in use).
    void rebuildSpeciesLists();

    AppState &state() { return m_state; }
    // What every activation does (the first showing and every return from another
    // window of the program): change handlers work again, the percent left is recomputed.
    void activate();
    // True from the first activation on; closing and the save question ask nothing before it.
    bool isActivated() const { return m_activated; }

    // MainWindowServices
    void setCaption(const QString &caption) override;
    void setBusy(bool busy) override;
    void repaintNow() override;
    QString controlText(AreaControl control) const override;
    void setControlText(AreaControl control, const QString &text) override;
    void setControlToolTip(AreaControl control, const QString &tip) override;
    int selectCompositionSpecies(int slot, const QString &speciesText) override;
    void setAgeClassText(const QString &text) override;
    int ageClassPosition() const override;
    bool useChinkapin() const override;
    void bindPlotGrid(Recordset *plots) override;
    void commitGridEdits() override;
    void commitBoxEntries() override;
    void showStatus(StatusMode mode, const QString &text) override;
    void setCalcEnabled(bool enabled) override;
    bool calcEnabled() const override;
    void setUpForInventoryType() override;
    void syncGrids() override;
    void calcLoading() override;
    void closePhotoWindows() override;
    bool createPhotoSeriesDialog() override;
    PhotoChoiceDialog *photoChoiceDialog() override;

    // The log-lengths steps: length columns, their colours and "Print Piece Count Graphs".
    void chk3PlusLens_Click();
    // "Print Piece Count Graphs" follows the log-lengths box of a planar-intercept inventory.
    void followLogLengthsChoice();
    // Composition checks kept from the window's public interface; nothing calls them.
    void vldSpPercent();
    void vldLrgeWdyBp();

    // The photo-series dialogs live elsewhere; they register here.
    std::function<void()> closePhotoWindowsHandler;
    std::function<bool()> createPhotoSeriesHandler;
    // The plot grid asks for the photo dialog on the current plot (photo series).
    std::function<void()> showPhotoDialogHandler;
    // The photo dialog, for the commands that save or calculate.
    std::function<PhotoChoiceDialog *()> photoChoiceDialogHandler;

    // The toolbar action with this key ("Calc", "Save", ...), or nullptr.
    QAction *barButton(const QString &key) const { return m_barButtons.value(key); }

    // Menus and their items, named as the menu items are.
    QMenu *mnuFile = nullptr;
    QAction *mnuNew = nullptr, *mnuNewPhoto = nullptr, *mnuOpen = nullptr, *mnuOpenPhoto = nullptr;
    QAction *mnu1 = nullptr, *mnuSave = nullptr, *mnuSaveAs = nullptr, *Mnu2 = nullptr, *mnuImport = nullptr;
    QAction *mnumin1 = nullptr, *mnuPrinterSetup = nullptr, *mnuPerferences = nullptr, *mnuMP = nullptr;
    QAction *mnubar1 = nullptr, *mnuExit = nullptr;
    QMenu *mnuData = nullptr;
    QAction *mnuValidate = nullptr, *mnuBrowse = nullptr, *mnuBrowsePhotos = nullptr;
    QMenu *mnuCalcAA = nullptr;
    QAction *mnuCalc = nullptr;
    QMenu *mnuReports = nullptr;
    QAction *mnuInputs = nullptr, *mnuLoadingText = nullptr, *mnuPhoto = nullptr;
    QAction *mnuGraphsLoading = nullptr, *mnuPCGraphs = nullptr, *mnuGraphsStats = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpContents = nullptr, *mnuWeb = nullptr, *mnuAbout = nullptr;
    QMenu *mnuPUHelp = nullptr;        // the (empty) right-button pop-up
    QAction *mnuHelpItem = nullptr;    // hidden, no command

    QToolBar *barMain = nullptr;
    QLabel *lblFileType = nullptr;

    // Tabs: tabMain 0 "Data Entry", 1 "Results - Quick View"; tabResults 0..7.
    QTabWidget *tabMain = nullptr;
    QTabWidget *tabResults = nullptr;

    // Inventory-parameter block.
    QLineEdit *txtAreaLocation = nullptr, *txtOrg = nullptr, *txtDate = nullptr, *txtInventoryBy = nullptr;
    QPushButton *cmdCalendar = nullptr;
    QCalendarWidget *calDate = nullptr;
    QLabel *lblAgeClass = nullptr;
    QComboBox *cboAgeClass = nullptr;
    QLabel *lblFoilage = nullptr;
    QComboBox *cboNeedles = nullptr;
    std::array<QLineEdit *, 2> txtAcres{};   // element 1 is always hidden
    std::array<QLabel *, 2> lblAcres{};
    QGroupBox *freTransects = nullptr;
    QLineEdit *txtTranLen1 = nullptr, *txtTranLen2 = nullptr, *txtTranLen3 = nullptr, *txtTranLen4 = nullptr;
    QGroupBox *freBreaks = nullptr;
    QLineEdit *txtLrgeWdyBp1 = nullptr, *txtLrgeWdyBp2 = nullptr, *txtLrgeWdyBp3 = nullptr;
    QGroupBox *freFuelComp = nullptr;
    QComboBox *cboSpPercent1 = nullptr, *cboSpPercent2 = nullptr, *cboSpPercent3 = nullptr;
    QLineEdit *txtPercent1 = nullptr, *txtPercent2 = nullptr, *txtPercent3 = nullptr;
    QLineEdit *txtDBH1 = nullptr, *txtDBH2 = nullptr, *txtDBH3 = nullptr;
    QLabel *lblPercentMixed = nullptr;
    QCheckBox *chk3PlusLens = nullptr;
    QLabel *lblNoSpecies = nullptr;    // "When No Species Entered", hidden
    QRadioButton *opt431 = nullptr, *opt888 = nullptr;
    QPushButton *cmdNotes = nullptr;

    // Hidden species pick list of the piece grid: columns "Species" and "Code".
    QTreeWidget *lstSpecies = nullptr;

    // Grids and their panels.
    QWidget *elePlots = nullptr;       // holds both grids
    QTableView *grdPlot = nullptr;
    QLabel *grdPlotCaption = nullptr;  // the plot grid's title
    QWidget *eleBot = nullptr;         // holds the piece grid
    QTableView *grdMaterial = nullptr;
    QLabel *grdMaterialCaption = nullptr;
    int mSpeciesCodeColumn = 3;        // the SpeciesCode column of grdMaterial

    // Button bar of the data-entry tab.
    QPushButton *cmdAddPlot = nullptr, *cmdDeletePlot = nullptr, *cmdSort = nullptr, *cmdCopy = nullptr;
    QPushButton *cmdAddMaterial = nullptr, *cmdDeleteMaterial = nullptr;
    QLabel *lblStatus = nullptr;

    // Results tab: a host frame for each chart, the stack boxes and the paging buttons
    // (elements 0..3: fines, 3.1+, piece count, live).
    QFrame *chtTotal = nullptr, *chtPC = nullptr, *chtFines = nullptr, *chtLarge = nullptr, *chtPlotPC = nullptr;
    QFrame *chtLive = nullptr, *chtStatA = nullptr, *chtStatB = nullptr, *chtStatC = nullptr;
    QCheckBox *chkStackFines = nullptr, *chkStackLarge = nullptr, *chkStackPC = nullptr, *chkStackLive = nullptr;
    std::array<QPushButton *, 4> cmdPrevPlot{};
    std::array<QPushButton *, 4> cmdNextPlot{};

    // The grids' controllers: rows, cell rules, species pick list.
    PlotGridController *plotGrid() const { return m_plotGrid; }
    PieceGridController *pieceGrid() const { return m_pieceGrid; }
    // The menu and toolbar commands.
    MainCommands *commands() const { return m_commands; }

signals:
    // Raised before tabMain changes tab; set cancel to keep the tab shown so far.
    void tabMainSwitching(int from, int to, bool &cancel);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Construction, one area each.
    void buildMenus();
    void buildToolBar();
    QWidget *buildDataEntryTab();
    QWidget *buildParameterBlock();
    QWidget *buildFuelComposition();
    QWidget *buildGrids();
    QWidget *buildButtonBar();
    QWidget *buildResultsTab();
    void connectInputRules();
    void connectGrids();

    void buildCalendar();

    // Life cycle.
    void unloadWindow();
    // The composition lists leave "Rotten" out at the window's load, not after the preferences.
    void fillSpeciesLists(bool withRotten = false);
    void initializeMainWindow();

    // Input rules.
    void onTextChangedNeedsCalc(QLineEdit *box);
    void onNeedlesChanged();
    void onAgeClassChanged();
    void onSpeciesChosen(int slot);
    void onPercentChanged(int slot);
    void onDbhChanged(int slot);
    void setPercentLeft(const QString &caption);
    void updatePercentLeft();
    void onDateEditingFinished();
    // A numeric box refused a key: the message stays while the user types on in that box.
    void showKeyRefusal(QWidget *keySource, const QString &message);
    // Keys to keeper, or to a control inside it, leave the status line's message as it is,
    // until the focus leaves keeper, another message is shown or keeper lets go (clear: the
    // message goes too).
    void keepStatusFor(QWidget *keeper);
    void letGoOfStatus(QWidget *keeper, bool clear);
    bool keysKeepStatus(const QWidget *receiver) const;
    void cmdCalendar_Click();
    void calDate_DateClick(const QDate &date);
    void onTabMainChanged(int to);

    QComboBox *speciesBox(int slot) const;
    QLineEdit *percentBox(int slot) const;
    QLineEdit *dbhBox(int slot) const;
    QWidget *control(AreaControl control) const;

    AppState &m_state;
    bool m_activated = false;
    WaitCursor m_waitCursor;
    int m_tabMainCurrent = 0;
    bool m_inTabSwitch = false;
    QPointer<QWidget> m_statusKeeper;   // the box or grid whose message the status line shows
    QMetaObject::Connection m_focusWatch;   // ends before the members it uses go
    QHash<QString, QAction *> m_barButtons;
    RecordsetModel *m_plotModel = nullptr;
    RecordsetModel *m_materialModel = nullptr;
    MainCommands *m_commands = nullptr;           // a child of the window
    PlotGridController *m_plotGrid = nullptr;     // children of the window
    PieceGridController *m_pieceGrid = nullptr;
};

}
