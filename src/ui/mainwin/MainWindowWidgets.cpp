// Construction of the main window's controls, one area at a time.
#include "mainwin/FlatLook.h"
#include "mainwin/GridSetup.h"
#include "mainwin/GridColumnProxy.h"
#include "mainwin/MainWindow.h"
#include "mainwin/ToolbarIcons.h"

#include "inventory/RecordsetModel.h"
#include "support/DateText.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brn {

namespace {

// Kept as a character to be joined between string literals, so that captions and tips showing inch
// sizes need no escaped quotes.
const QChar Inch = QLatin1Char('"');

// Right-aligned, so that a caption ends next to the field in the column beside it. Callers mostly
// pass no parent, because the layout the label is added to gives it one.
QLabel *label(const QString &text, QWidget *parent = nullptr)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A width of 0 or less sets no fixed width and leaves the size to the layout: "txtDate" with 90
// stays 90 pixels wide, while "txtOrg" with 0 grows with its column. An empty tip sets no tool
// tip.
QLineEdit *box(const char *name, int width, const QString &tip = QString())
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        e->setFixedWidth(width);
    if (!tip.isEmpty())
        e->setToolTip(tip);
    return e;
}

QPushButton *flatButton(const char *name, const QString &caption, const QString &tip = QString())
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty())
        b->setToolTip(tip);
    // The button can be reached with Tab but does not take the focus on a mouse click, so the
    // field or grid being worked in keeps it.
    b->setFocusPolicy(Qt::TabFocus);
    MakeFlatButton(b);
    return b;
}

// A combo box whose text can be set to anything by code but is never typed into.
QComboBox *pickOnlyCombo(const char *name)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    // Only an editable combo has a line edit, so this must come before the calls below that use
    // lineEdit() or the completer. The read-only line edit then blocks typing, while code can
    // still show a text that is not in the list.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setReadOnly(true);
    c->setCompleter(nullptr);
    return c;
}

// Settings shared by the plot grid and the piece grid. Models are not set here; buildGrids
// attaches them once both views exist.
QTableView *gridView(const char *name)
{
    auto *v = new QTableView;
    v->setObjectName(QString::fromLatin1(name));
    v->setAlternatingRowColors(true);
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing starts on typing, a double click or the platform's edit key. A single click only
    // selects, so a cell can be made current without opening its editor.
    v->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                       | QAbstractItemView::EditKeyPressed);
    v->verticalHeader()->setDefaultSectionSize(22);
    v->verticalHeader()->setMinimumWidth(24);
    v->horizontalHeader()->setHighlightSections(false);
    QFont headerFont = v->horizontalHeader()->font();
    // The header text is one point smaller than the style's own. headerHeight in the layout code
    // measures the view's font rather than this one.
    headerFont.setPointSizeF(headerFont.pointSizeF() - 1);
    v->horizontalHeader()->setFont(headerFont);
    v->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Tab moves from cell to cell inside the grid instead of passing the focus to the next
    // control.
    v->setTabKeyNavigation(true);
    v->setWordWrap(false);
    return v;
}

// A title bar to stand directly above a grid. It has no bottom border, so that it joins the grid's
// own frame, and the style sheet selects it by the object name set here, so the two names must
// stay the same.
QLabel *gridCaption(const QString &text)
{
    auto *l = new QLabel(text);
    l->setObjectName(QStringLiteral("gridCaption"));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("QLabel#gridCaption { background: #dfe6ee; border: 1px solid #b9c4d0;"
                                    " border-bottom: none; padding: 2px; font-weight: bold; }"));
    return l;
}

// An empty frame with a margin-free layout, so that whatever is added to the layout fills the
// frame. The minimum size keeps the frame from shrinking to nothing while it is empty.
QFrame *chartHost(const char *name)
{
    auto *f = new QFrame;
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setMinimumSize(200, 150);
    auto *layout = new QVBoxLayout(f);
    layout->setContentsMargins(0, 0, 0, 0);
    return f;
}

}

// Creates the menus and stores each action in its member, which setUpForInventoryType later shows,
// hides, enables or renames. Nothing is connected to a handler here. The order of the calls is the
// order on screen.
void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    // Appends an action to the menu and gives it an object name equal to its member's name, so
    // that it can also be found by name.
    auto item = [](QMenu *menu, const char *name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    auto separator = [](QMenu *menu, const char *name) {
        QAction *a = menu->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };

    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuNew = item(mnuFile, "mnuNew", QStringLiteral("New Planar Intercept..."));
    mnuNewPhoto = item(mnuFile, "mnuNewPhoto", QStringLiteral("New Photo Series..."));
    mnuOpen = item(mnuFile, "mnuOpen", QStringLiteral("Open Planar Intercept..."));
    mnuOpenPhoto = item(mnuFile, "mnuOpenPhoto", QStringLiteral("Open Photo Series..."));
    mnu1 = separator(mnuFile, "mnu1");
    mnuSave = item(mnuFile, "mnuSave", QStringLiteral("Save"));
    mnuSave->setShortcut(QKeySequence::Save);
    mnuSaveAs = item(mnuFile, "mnuSaveAs", QStringLiteral("Save As"));
    // This separator is kept in a member because setUpForInventoryType shows and hides it together
    // with the Import action below it.
    Mnu2 = separator(mnuFile, "Mnu2");
    mnuImport = item(mnuFile, "mnuImport", QStringLiteral("Import"));
    mnumin1 = separator(mnuFile, "mnumin1");
    mnuPrinterSetup = item(mnuFile, "mnuPrinterSetup", QStringLiteral("Printer Setup ..."));
    mnuPerferences = item(mnuFile, "mnuPerferences", QStringLiteral("Preferences ..."));
    mnuMP = item(mnuFile, "mnuMP", QStringLiteral("Manage Photo Series ..."));
    mnubar1 = separator(mnuFile, "mnubar1");
    mnuExit = item(mnuFile, "mnuExit", QStringLiteral("Exit"));

    mnuData = bar->addMenu(QStringLiteral("&Data"));
    mnuData->setObjectName(QStringLiteral("mnuData"));
    mnuValidate = item(mnuData, "mnuValidate", QStringLiteral("Validate Data"));
    mnuBrowse = item(mnuData, "mnuBrowse", QStringLiteral("View Data Base"));
    mnuBrowsePhotos = item(mnuData, "mnuBrowsePhotos", QStringLiteral("View Photo Series Using QPV"));
    // Both actions are created, so their members are valid, but they are neither shown nor
    // enabled.
    for (QAction *hidden : {mnuBrowse, mnuBrowsePhotos}) {
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }

    mnuCalcAA = bar->addMenu(QStringLiteral("&Calculate"));
    mnuCalcAA->setObjectName(QStringLiteral("mnuCalcAA"));
    mnuCalc = item(mnuCalcAA, "mnuCalc", QStringLiteral("Calculate Fuel Loadings"));
    mnuCalc->setShortcut(QKeySequence(Qt::Key_F5));

    mnuReports = bar->addMenu(QStringLiteral("&Reports"));
    mnuReports->setObjectName(QStringLiteral("mnuReports"));
    // The next three report actions are enabled according to the inventory kind by
    // setUpForInventoryType. The piece count graphs may also follow the log-lengths check box.
    mnuInputs = item(mnuReports, "mnuInputs", QStringLiteral("Planar Intercept Inputs"));
    mnuLoadingText = item(mnuReports, "mnuLoadingText", QStringLiteral("Planar Intercept Output"));
    mnuPhoto = item(mnuReports, "mnuPhoto", QStringLiteral("Photo Series Loading"));
    mnuGraphsLoading = item(mnuReports, "mnuGraphsLoading", QStringLiteral("Print Loading Graphs"));
    mnuPCGraphs = item(mnuReports, "mnuPCGraphs", QStringLiteral("Print Piece Count Graphs"));
    mnuGraphsStats = item(mnuReports, "mnuGraphsStats", QStringLiteral("Print Statistical Graphs"));

    mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpContents = item(mnuHelp, "mnuHelpContents", QStringLiteral("Help Contents"));
    mnuHelpContents->setShortcut(QKeySequence::HelpContents);
    mnuWeb = item(mnuHelp, "mnuWeb", QStringLiteral("Web Based Support"));
    mnuAbout = item(mnuHelp, "mnuAbout", QStringLiteral("About"));

    // The right-button pop-up and its item are never on the menu bar.
    mnuPUHelp = new QMenu(QStringLiteral("Help "), this);
    mnuPUHelp->setObjectName(QStringLiteral("mnuPUHelp"));
    // Owned by the window and not added to the pop-up here, so this method leaves the pop-up
    // without entries.
    mnuHelpItem = new QAction(QStringLiteral("Help on Item"), this);
    mnuHelpItem->setObjectName(QStringLiteral("mnuHelpItem"));
    mnuHelpItem->setVisible(false);
}

// Builds the picture bar from a table of keys and tips, then puts the file type caption at its
// right end. Icons are not set here, so until they are assigned the actions have only their key as
// text.
void MainWindow::buildToolBar()
{
    barMain = addToolBar(QStringLiteral("Main"));
    barMain->setObjectName(QStringLiteral("barMain"));
    barMain->setMovable(false);
    barMain->setFloatable(false);
    barMain->setIconSize(QSize(28, 28));
    barMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    barMain->setContextMenuPolicy(Qt::PreventContextMenu);
    setContextMenuPolicy(Qt::NoContextMenu);   // no menu to hide toolbars

    // The key serves three times: as the action's text, as its data and as its entry in
    // m_barButtons. Changing a key therefore affects any code that looks a button up by it.
    struct Button { const char *key; const char *tip; };
    const Button buttons[] = {
        {"New Intercept", "New Planar Intercept"}, {"Open Intercept", "Open Planar Intercept"},
        {"New Photo", "New Photo Series"}, {"Open Photo", "Open Photo Series"}, {"Save", "Save"},
        {" ", " "}, {"Validate", "Validate Data"}, {"Calc", "Calculate"}, {"Notes", "Edit Notes"},
        {"Exit", "Exit"}, {"Help", "Help"},
    };
    for (const Button &b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction *action = nullptr;
        if (key == QLatin1String(" ")) {
            action = barMain->addSeparator();   // the blank button: no picture, no command
        } else {
            action = barMain->addAction(key);
            action->setToolTip(QString::fromLatin1(b.tip));
        }
        // Storing the key on the action lets a handler tell which button was used from the action
        // alone. The separator gets its key " " in the same way.
        action->setData(key);
        m_barButtons.insert(key, action);
    }

    auto *spacer = new QWidget;
    // The empty expanding widget takes up the free width and so pushes the file type label to the
    // right edge.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barMain->addWidget(spacer);
    // Empty at first; setUpForInventoryType fills in the caption for the inventory kind.
    lblFileType = new QLabel;
    lblFileType->setObjectName(QStringLiteral("lblFileType"));
    lblFileType->setStyleSheet(QStringLiteral("QLabel#lblFileType { font-size: 13pt; font-weight: bold;"
                                              " color: #1f3f66; padding: 0 14px; }"));
    barMain->addWidget(lblFileType);
}

// Lays out the block above the grids in three columns: general data, transects with breaks, and
// species composition. The stretch factors 3, 0 and 2 share spare width between the outer columns,
// while the middle one keeps its natural width.
QWidget *MainWindow::buildParameterBlock()
{
    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    // Site, organization, date, crew, age class, foliage, acres.
    auto *general = new QGroupBox(QStringLiteral("Inventory"));
    auto *form = new QGridLayout(general);
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(4);
    txtAreaLocation = box("txtAreaLocation", 0, QStringLiteral("Enter the name of the sample area."));
    txtOrg = box("txtOrg", 0, QStringLiteral("Enter the name of your organization"));
    txtDate = box("txtDate", 90, QStringLiteral("Enter the date the inventory was performed"));
    txtDate->setPlaceholderText(ShownDateForm());   // the desktop's order
    cmdCalendar = flatButton("cmdCalendar", QStringLiteral("Calendar..."),
                             QStringLiteral("Set The Date Using The Calendar Tool"));
    txtInventoryBy = box("txtInventoryBy", 0);
    lblAgeClass = label(QStringLiteral("Age Class"));
    cboAgeClass = pickOnlyCombo("cboAgeClass");
    lblFoilage = label(QStringLiteral("% Foliage Retained"));
    // Unlike the pick-only combos, this one accepts typing. NoInsert keeps a typed percentage out
    // of the list, and without a completer a partly typed number is not filled out to a list
    // entry.
    cboNeedles = new QComboBox;
    cboNeedles->setObjectName(QStringLiteral("cboNeedles"));
    cboNeedles->setEditable(true);
    cboNeedles->setInsertPolicy(QComboBox::NoInsert);
    cboNeedles->setCompleter(nullptr);
    cboNeedles->setFixedWidth(70);
    cboNeedles->setToolTip(QStringLiteral("The percent of foliage retained on the kavel material"));
    // Two acres boxes are made, but the second pair is hidden below, and setUpForInventoryType
    // keeps it hidden while showing the first.
    for (int i = 0; i < 2; ++i) {
        txtAcres[i] = box(i == 0 ? "txtAcres" : "txtAcres1", 70,
                          QStringLiteral("The number of acres represented by the area sampled"));
        lblAcres[i] = label(QStringLiteral("Acres"));
    }
    txtAcres[1]->hide();
    lblAcres[1]->hide();

    // The date and its button, and the foliage and acres fields, go in nested rows because each
    // group has to share one cell of the form's second column.
    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(4);
    dateRow->addWidget(txtDate);
    dateRow->addWidget(cmdCalendar);
    dateRow->addStretch();
    auto *numbersRow = new QHBoxLayout;
    numbersRow->setSpacing(6);
    numbersRow->addWidget(cboNeedles);
    numbersRow->addSpacing(10);
    numbersRow->addWidget(lblAcres[0]);
    numbersRow->addWidget(txtAcres[0]);
    numbersRow->addWidget(lblAcres[1]);
    numbersRow->addWidget(txtAcres[1]);
    numbersRow->addStretch();

    form->addWidget(label(QStringLiteral("Site Name")), 0, 0);
    form->addWidget(txtAreaLocation, 0, 1);
    form->addWidget(label(QStringLiteral("Organization")), 1, 0);
    form->addWidget(txtOrg, 1, 1);
    form->addWidget(label(QStringLiteral("Date Taken")), 2, 0);
    form->addLayout(dateRow, 2, 1);
    form->addWidget(label(QStringLiteral("Taken By")), 3, 0);
    form->addWidget(txtInventoryBy, 3, 1);
    // The age class has a form row to itself, so hiding its label and combo together in
    // setUpForInventoryType leaves no stray control behind.
    form->addWidget(lblAgeClass, 4, 0);
    form->addWidget(cboAgeClass, 4, 1);
    form->addWidget(lblFoilage, 5, 0);
    form->addLayout(numbersRow, 5, 1);
    // Only the field column takes spare width; the captions keep the width of the longest one.
    form->setColumnStretch(1, 1);
    general->setMinimumWidth(330);
    row->addWidget(general, 3);

    // Transect lengths, class breaks and the log-lengths choice.
    auto *middle = new QVBoxLayout;
    middle->setSpacing(6);
    freTransects = new QGroupBox(QStringLiteral("Transect Lengths (ft)"));
    freTransects->setObjectName(QStringLiteral("freTransects"));
    auto *transects = new QGridLayout(freTransects);
    transects->setVerticalSpacing(3);
    auto *classes = new QLabel(QStringLiteral("Classes:"));
    // The heading spans both columns of row 0, which is why the boxes below go in row i + 1.
    transects->addWidget(classes, 0, 0, 1, 2);
    const QString transectTip = QStringLiteral("The length in feet of the transect line");
    // Labels, names and member addresses are matched by index, so the three arrays must keep the
    // same order. For i = 1, the label .26" - 1" stands beside txtTranLen2 in grid row 2.
    const QString rowLabels[4] = {
        QStringLiteral("0") + Inch + QStringLiteral(" - .25") + Inch,
        QStringLiteral(".26") + Inch + QStringLiteral(" - 1") + Inch,
        QStringLiteral("1.1") + Inch + QStringLiteral("- 3") + Inch,
        QStringLiteral("3.1") + Inch + QStringLiteral(" +"),
    };
    const char *transectNames[4] = {"txtTranLen1", "txtTranLen2", "txtTranLen3", "txtTranLen4"};
    // Holding the addresses of the members lets the loop store each new box straight into its own
    // field.
    QLineEdit **transectBoxes[4] = {&txtTranLen1, &txtTranLen2, &txtTranLen3, &txtTranLen4};
    for (int i = 0; i < 4; ++i) {
        *transectBoxes[i] = box(transectNames[i], 50, transectTip);
        transects->addWidget(label(rowLabels[i]), i + 1, 0);
        transects->addWidget(*transectBoxes[i], i + 1, 1);
    }
    middle->addWidget(freTransects);

    // Shown or hidden as a whole by setUpForInventoryType, so the three boxes inside need no
    // handling of their own.
    freBreaks = new QGroupBox(QStringLiteral("3.1") + Inch + QStringLiteral("+ Class Breaks"));
    freBreaks->setObjectName(QStringLiteral("freBreaks"));
    auto *breaks = new QHBoxLayout(freBreaks);
    breaks->setSpacing(4);
    const QString breakTip = QStringLiteral("Class breakpoints for categorization of the 3") + Inch
                             + QStringLiteral("+ kavel material");
    const char *breakNames[3] = {"txtLrgeWdyBp1", "txtLrgeWdyBp2", "txtLrgeWdyBp3"};
    // Same pattern as the transect boxes: names and member addresses share an index, and the boxes
    // stand left to right from the first break to the third.
    QLineEdit **breakBoxes[3] = {&txtLrgeWdyBp1, &txtLrgeWdyBp2, &txtLrgeWdyBp3};
    for (int i = 0; i < 3; ++i) {
        *breakBoxes[i] = box(breakNames[i], 44, breakTip);
        breaks->addWidget(*breakBoxes[i]);
    }
    breaks->addStretch();
    middle->addWidget(freBreaks);
    // The stretch at the end holds the groups at the top, also when one of them is hidden for the
    // inventory kind.
    middle->addStretch();
    row->addLayout(middle, 0);

    // Species composition, the log-lengths choice and the notes.
    auto *right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(buildFuelComposition());
    // Its state is read by followLogLengthsChoice and by chk3PlusLens_Click, which passes it on to
    // the piece grid. It starts unchecked.
    chk3PlusLens = new QCheckBox(QStringLiteral("Enter 3.1") + Inch + QStringLiteral("+ Log Lengths"));
    chk3PlusLens->setObjectName(QStringLiteral("chk3PlusLens"));
    chk3PlusLens->setToolTip(QStringLiteral("Check this Box to enter Log Lenghts in 3.1") + Inch
                             + QStringLiteral(" + Materials"));
    cmdNotes = flatButton("cmdNotes", QStringLiteral("Notes ..."), QStringLiteral("Edit Notes"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chk3PlusLens);
    bottom->addStretch();
    bottom->addWidget(cmdNotes);
    right->addLayout(bottom);
    right->addStretch();
    row->addLayout(right, 2);
    return frame;
}

// Builds three rows of species, percent and average DBH with a line for the unallocated percentage
// under them. The group is returned without a parent, and buildParameterBlock places it in its
// right-hand column.
QWidget *MainWindow::buildFuelComposition()
{
    freFuelComp = new QGroupBox(QStringLiteral("0-3") + Inch + QStringLiteral(" Fuel Composition"));
    freFuelComp->setObjectName(QStringLiteral("freFuelComp"));
    auto *grid = new QGridLayout(freFuelComp);
    grid->setVerticalSpacing(3);
    grid->setHorizontalSpacing(6);
    grid->addWidget(new QLabel(QStringLiteral("Species")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Percent")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Avg. DBH")), 0, 2);
    const char *species[3] = {"cboSpPercent1", "cboSpPercent2", "cboSpPercent3"};
    const char *percents[3] = {"txtPercent1", "txtPercent2", "txtPercent3"};
    const char *dbhs[3] = {"txtDBH1", "txtDBH2", "txtDBH3"};
    // These address arrays, like the name arrays above, are matched by index: entry 0 of each
    // belongs to the first species row.
    QComboBox **speciesBoxes[3] = {&cboSpPercent1, &cboSpPercent2, &cboSpPercent3};
    QLineEdit **percentBoxes[3] = {&txtPercent1, &txtPercent2, &txtPercent3};
    QLineEdit **dbhBoxes[3] = {&txtDBH1, &txtDBH2, &txtDBH3};
    // Each pass makes one complete row. Percent and DBH start as the text "0", so they hold a
    // number before anything is entered.
    for (int i = 0; i < 3; ++i) {
        *speciesBoxes[i] = pickOnlyCombo(species[i]);
        (*speciesBoxes[i])->setMinimumWidth(190);
        (*speciesBoxes[i])->setMaxVisibleItems(20);
        *percentBoxes[i] = box(percents[i], 50);
        *dbhBoxes[i] = box(dbhs[i], 50);
        (*percentBoxes[i])->setText(QStringLiteral("0"));
        (*dbhBoxes[i])->setText(QStringLiteral("0"));
        // Row 0 holds the headings, so species i goes in row i + 1, and the three species fill
        // rows 1 to 3.
        grid->addWidget(*speciesBoxes[i], i + 1, 0);
        grid->addWidget(*percentBoxes[i], i + 1, 1);
        grid->addWidget(*dbhBoxes[i], i + 1, 2);
    }
    auto *left = new QHBoxLayout;
    left->addStretch();
    left->addWidget(new QLabel(QStringLiteral("Percent yet to be allocated:")));
    lblPercentMixed = new QLabel(QStringLiteral("0"));
    lblPercentMixed->setObjectName(QStringLiteral("lblPercentMixed"));
    lblPercentMixed->setMinimumWidth(44);
    lblPercentMixed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    left->addWidget(lblPercentMixed);
    // Row 4 is the first one below the species rows, and the line spans all three columns. A
    // further species row would have to move it down.
    grid->addLayout(left, 4, 0, 1, 3);

    // Read by the calculation; never shown.
    lblNoSpecies = new QLabel(QStringLiteral("When No Species Entered"), freFuelComp);
    // Sharing freFuelComp as parent makes the two radio buttons exclusive: checking one clears the
    // other. The parent also owns them, since they are not added to a layout.
    opt431 = new QRadioButton(QStringLiteral("Use Chinkapin"), freFuelComp);
    opt888 = new QRadioButton(QStringLiteral("Use Mixed"), freFuelComp);
    opt431->setObjectName(QStringLiteral("opt431"));
    opt888->setObjectName(QStringLiteral("opt888"));
    opt431->setChecked(true);
    // Without a layout position these children would be drawn in the corner of the group box, so
    // they are hidden explicitly. The casts give the list one common pointer type.
    for (QWidget *hidden : {static_cast<QWidget *>(lblNoSpecies), static_cast<QWidget *>(opt431),
                            static_cast<QWidget *>(opt888)})
        hidden->hide();
    grid->setColumnStretch(0, 1);
    return freFuelComp;
}

// Stacks the plot grid above the piece grid in a splitter, gives each view a model chain of
// recordset model and column proxy, and creates the hidden species list. No recordset is attached
// yet.
QWidget *MainWindow::buildGrids()
{
    elePlots = new QSplitter(Qt::Vertical);
    elePlots->setObjectName(QStringLiteral("elePlots"));
    // The cast is valid because elePlots was assigned a QSplitter just above; it gives access to
    // the splitter's own calls.
    auto *splitter = static_cast<QSplitter *>(elePlots);
    // Neither pane can be dragged down to nothing, so a grid disappears only when code hides it.
    splitter->setChildrenCollapsible(false);

    auto *plots = new QWidget;
    auto *plotsLayout = new QVBoxLayout(plots);
    plotsLayout->setContentsMargins(0, 0, 0, 0);
    plotsLayout->setSpacing(0);
    grdPlotCaption = gridCaption(QStringLiteral("Plots"));
    grdPlot = gridView("grdPlot");
    plotsLayout->addWidget(grdPlotCaption);
    plotsLayout->addWidget(grdPlot);
    splitter->addWidget(plots);

    // Wrapping the caption and the grid in one widget lets setUpForInventoryType hide the whole
    // lower pane with a single call, and the splitter then gives its space to the plots.
    eleBot = new QWidget;
    eleBot->setObjectName(QStringLiteral("eleBot"));
    auto *pieces = new QVBoxLayout(eleBot);
    pieces->setContentsMargins(0, 0, 0, 0);
    pieces->setSpacing(0);
    grdMaterialCaption = gridCaption(QStringLiteral("3.1") + Inch + QStringLiteral("+   Diameters and Lengths (in/ft)"));
    grdMaterial = gridView("grdMaterial");
    grdMaterial->setMinimumHeight(TwipsToPixels(1755) / 2);
    pieces->addWidget(grdMaterialCaption);
    pieces->addWidget(grdMaterial);
    splitter->addWidget(eleBot);
    // The stretch indexes follow the order in which the panes were added: 0 is the plots and 1 the
    // pieces. Extra height is shared 3 to 2.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    // Both models carry their columns before any recordset is bound, so the views keep
    // their column widths and hidden columns across every later binding.
    auto *plotProxy = new GridColumnProxy(PlotGridColumns(), this);
    m_plotModel = new RecordsetModel(this);
    m_plotModel->bind(nullptr, GridFields(PlotGridColumns()));
    plotProxy->setSourceModel(m_plotModel);
    // The view works on the proxy, so its column numbers are the proxy's. setUpForInventoryType
    // gets the proxy back from grdPlot->model() to turn a field into a column.
    grdPlot->setModel(plotProxy);
    auto *pieceProxy = new GridColumnProxy(PieceGridColumns(), this);
    m_materialModel = new RecordsetModel(this);
    m_materialModel->bind(nullptr, GridFields(PieceGridColumns()));
    pieceProxy->setSourceModel(m_materialModel);
    // The piece grid is chained in the same way, so indexes taken from this view belong to the
    // proxy and not to m_materialModel.
    grdMaterial->setModel(pieceProxy);

    // The piece grid's species pick list opens over the grid when called.
    lstSpecies = new QTreeWidget(this);
    // Its parent is the window and it is in no layout, so it can lie over the grid without moving
    // other controls. Whoever opens it has to position it.
    lstSpecies->setObjectName(QStringLiteral("lstSpecies"));
    lstSpecies->setHeaderLabels({QStringLiteral("Species"), QStringLiteral("Code")});
    lstSpecies->setRootIsDecorated(false);
    // Entries stay in the order in which they are added.
    lstSpecies->setSortingEnabled(false);
    lstSpecies->setFixedHeight(TwipsToPixels(2310));
    lstSpecies->hide();

    return elePlots;
}

// Makes the row under the grids: the status line at the left and the plot and piece buttons at the
// right.
QWidget *MainWindow::buildButtonBar()
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(6);
    lblStatus = new QLabel;
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setFrameShape(QFrame::StyledPanel);
    lblStatus->setFrameShadow(QFrame::Sunken);
    lblStatus->setMinimumHeight(24);
    // The status line takes all spare width, so the buttons stay at the right. Its height is
    // fixed, so the row does not grow with the window.
    lblStatus->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Lets the user select the status text with the mouse, for instance to copy a message.
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(lblStatus, 1);
    cmdAddPlot = flatButton("cmdAddPlot", QStringLiteral("Add Plot"), QStringLiteral("Add a Plot Record"));
    cmdDeletePlot = flatButton("cmdDeletePlot", QStringLiteral("Delete Plot"), QStringLiteral("Delete Selected Plot"));
    cmdSort = flatButton("cmdSort", QStringLiteral("Sort Plot"), QStringLiteral("Sort by Plot Number"));
    cmdCopy = flatButton("cmdCopy", QStringLiteral("Duplicate Plot"), QStringLiteral("Duplicate Selected Plot"));
    cmdAddMaterial = flatButton("cmdAddMaterial", QStringLiteral("Add 3.1") + Inch + QStringLiteral("+ Row"));
    cmdDeleteMaterial = flatButton("cmdDeleteMaterial", QStringLiteral("Delete 3.1") + Inch + QStringLiteral("+ Row"));
    // The list order is the order from left to right. The two piece buttons are hidden by
    // setUpForInventoryType when the layout has no piece grid.
    for (QPushButton *b : {cmdAddPlot, cmdDeletePlot, cmdSort, cmdCopy, cmdAddMaterial, cmdDeleteMaterial})
        row->addWidget(b);
    return bar;
}

// Stacks the three parts of the entry page. Only the grids have a stretch factor, so they get the
// extra height when the window grows.
QWidget *MainWindow::buildDataEntryTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("vseEntry"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(8, 8, 8, 6);
    column->setSpacing(8);
    column->addWidget(buildParameterBlock());
    column->addWidget(buildGrids(), 1);
    column->addWidget(buildButtonBar());
    return page;
}

// Creates the chart frames first and then hands them out to eight pages. The frames stay empty
// here.
QWidget *MainWindow::buildResultsTab()
{
    tabResults = new QTabWidget;
    tabResults->setObjectName(QStringLiteral("tabResults"));
    tabResults->setDocumentMode(true);
    // Position in this array is the tab index. Index 3 must remain the piece count page, because
    // setUpForInventoryType enables or disables that tab by number.
    const QString captions[8] = {
        QStringLiteral("Summary"),
        QStringLiteral("KVL Loading:  0") + Inch + QStringLiteral(" - 3") + Inch,
        QStringLiteral("KVL Loading: 3.1") + Inch + QStringLiteral("+"),
        QStringLiteral("3.1") + Inch + QStringLiteral("+ Piece Count"),
        QStringLiteral("Live Loading"),
        QStringLiteral("Percent Error"),
        QStringLiteral("Stand. Deviation"),
        QStringLiteral("Stand. Error"),
    };
    // Nine frames serve eight pages, because the summary page holds two side by side.
    chtTotal = chartHost("chtTotal");
    chtPC = chartHost("chtPC");
    chtFines = chartHost("chtFines");
    chtLarge = chartHost("chtLarge");
    chtPlotPC = chartHost("chtPlotPC");
    chtLive = chartHost("chtLive");
    chtStatA = chartHost("chtStatA");
    chtStatB = chartHost("chtStatB");
    chtStatC = chartHost("chtStatC");

    const QString stack = QStringLiteral("Stack Bars (Cumulative Tons Per Acre)");
    // The arrays for the four paged charts share one index, which is also the index into
    // cmdPrevPlot and cmdNextPlot.
    QFrame *pagedCharts[4] = {chtFines, chtLarge, chtPlotPC, chtLive};
    QCheckBox **stacks[4] = {&chkStackFines, &chkStackLarge, &chkStackPC, &chkStackLive};
    const char *stackNames[4] = {"chkStackFines", "chkStackLarge", "chkStackPC", "chkStackLive"};

    for (int tab = 0; tab < 8; ++tab) {
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(6, 6, 6, 6);
        if (tab == 0) {
            auto *split = new QHBoxLayout;
            split->addWidget(chtTotal, 1);
            split->addWidget(chtPC, 1);
            column->addLayout(split, 1);
        } else if (tab <= 4) {
            // Tab 0 is the summary, so the paged charts begin at tab 1. Tab 3, the piece count,
            // gives element 2: chtPlotPC, chkStackPC and cmdPrevPlot[2].
            const int element = tab - 1;
            column->addWidget(pagedCharts[element], 1);
            auto *controls = new QHBoxLayout;
            *stacks[element] = new QCheckBox(stack);
            (*stacks[element])->setObjectName(QString::fromLatin1(stackNames[element]));
            // The four buttons of each kind share one object name, so a single button is
            // identified by its array index and not by its name.
            cmdPrevPlot[element] = flatButton("cmdPrevPlot", QStringLiteral("< Previous10 Plots"));
            cmdNextPlot[element] = flatButton("cmdNextPlot", QStringLiteral("Next 10 Plots >"));
            // Both tags are stored as text in a dynamic property, so code reading them gets a
            // string and must convert it before counting.
            cmdPrevPlot[element]->setProperty("tag", QStringLiteral("1"));
            cmdNextPlot[element]->setProperty("tag", QStringLiteral("10"));
            // Paging at the left, previous first; the stack box at the right.
            controls->addWidget(cmdPrevPlot[element]);
            controls->addWidget(cmdNextPlot[element]);
            controls->addStretch();
            controls->addWidget(*stacks[element]);
            column->addLayout(controls);
        } else {
            // The last three tabs each show one statistics frame without paging or stacking: tab 5
            // gets chtStatA, tab 6 chtStatB and tab 7 chtStatC.
            QFrame *stat = tab == 5 ? chtStatA : tab == 6 ? chtStatB : chtStatC;
            column->addWidget(stat, 1);
        }
        // Pages are added in loop order, so each one's index equals the loop variable and matches
        // its caption.
        tabResults->addTab(page, captions[tab]);
    }
    return tabResults;
}

// The calendar is a child of the window outside any layout, so it can open over the entry form. It
// stays hidden until code shows it, and its position is not set here.
void MainWindow::buildCalendar()
{
    calDate = new QCalendarWidget(this);
    calDate->setObjectName(QStringLiteral("calDate"));
    calDate->setGridVisible(true);
    calDate->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // As an overlay it has to paint its own background; otherwise the controls beneath could show
    // through.
    calDate->setAutoFillBackground(true);
    // The size is fixed from the hint after the week-number column has been removed, so that the
    // hint does not include it.
    calDate->setFixedSize(calDate->sizeHint());
    calDate->hide();
}

}
