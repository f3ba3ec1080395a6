#include "mainwin/MainWindow.h"
#include "mainwin/FlatLook.h"
#include "mainwin/GridColumnProxy.h"
#include "mainwin/GridDelegate.h"
#include "mainwin/GridSetup.h"
#include "mainwin/InputRules.h"
#include "mainwin/MainCommands.h"
#include "mainwin/NotesWindow.h"
#include "mainwin/NumericKeyFilter.h"
#include "mainwin/PieceGridController.h"
#include "mainwin/PlotGridController.h"
#include "mainwin/SpeciesPickList.h"
#include "mainwin/ToolbarIcons.h"
#include "photos/PhotoDialogs.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPreviewHost.h"

#include "inventory/AppState.h"
#include "inventory/InventoryFileDialogs.h"
#include "inventory/RecordsetModel.h"
#include "inventory/SaveInventory.h"
#include "inventory/SystemHelpers.h"
#include "support/Error.h"
#include "support/PaintAlone.h"
#include "support/ScreenFit.h"
#include "support/SettingsStore.h"
#include "support/UserDialogs.h"
#include "support/VbConversions.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brn {

namespace {

const QString NoSpecies = QString::fromLatin1(NoSpeciesText);

// Species texts sort as the lists always have: without regard to letter case.
bool sortsBefore(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

void insertSorted(QComboBox *box, const QString &text, int code)
{
    int at = 0;
    while (at < box->count() && !sortsBefore(text, box->itemText(at)))
        ++at;
    box->insertItem(at, text, code);
}

}

MainWindow::MainWindow(AppState &state, QWidget *parent) : QMainWindow(parent), m_state(state)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Brandolin 3"));
    ApplyFlatLook(this);

    buildMenus();
    buildToolBar();

    tabMain = new QTabWidget;
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->addTab(buildDataEntryTab(), QStringLiteral("Data Entry"));
    tabMain->addTab(buildResultsTab(), QStringLiteral("Results - Quick View"));
    setCentralWidget(tabMain);
    buildCalendar();

    const QHash<QString, QIcon> imgIcons = ToolbarIcons(style());
    for (const char *key : {"Exit", "Save", "Open Intercept", "New Intercept", "Open Photo", "New Photo", "Validate",
                            "Calc", "Help", "Notes"})
        if (QAction *button = barButton(QString::fromLatin1(key)))
            button->setIcon(imgIcons.value(QString::fromLatin1(key)));

    connectInputRules();
    connectGrids();
    connect(tabMain, &QTabWidget::currentChanged, this, &MainWindow::onTabMainChanged);
    m_commands = new MainCommands(m_state, *this);
    // Photo-series dialogs: the photo dialog of the plot grid, its closing, the creation dialog.
    InstallPhotoDialogs(*this, m_state);

    qApp->installEventFilter(this);   // the window sees every key first
    resize(1180, 800);
    setMinimumSize(960, 640);
    // Centred when first shown, its frame within the screen's free area.
    KeepWithinScreen(this, ScreenPlacement::Centred);
    m_state.mainWindow = this;
}

MainWindow::~MainWindow()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // The focus moves while the child widgets are destroyed, after this window's members:
    // nothing a child says then (a combo box's choice on losing the focus, a numeric box's
    // entry refused as it loses the focus) may reach them.
    disconnect(m_focusWatch);
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
    for (NumericKeyFilter *keys : findChildren<NumericKeyFilter *>())
        keys->setRefusalNotice({});
    // The grid controllers filter events of the grids and the pick list: they go first,
    // taking their filters with them, before any widget is destroyed.
    delete m_plotGrid;
    m_plotGrid = nullptr;
    delete m_pieceGrid;
    m_pieceGrid = nullptr;
    if (m_state.mainWindow == this)
        m_state.mainWindow = nullptr;
    m_plotModel->unbind();
    m_materialModel->unbind();
}

void MainWindow::connectGrids()
{
    // The controllers adopt the models the grids were built with.
    m_plotGrid = new PlotGridController(m_state, grdPlot, this);
    m_pieceGrid = new PieceGridController(m_state, grdMaterial, this);
    m_plotGrid->setPieceGrid(m_pieceGrid);
    m_pieceGrid->setSpeciesList(lstSpecies);
    connect(cmdAddPlot, &QPushButton::clicked, m_plotGrid, &PlotGridController::addPlot);
    connect(cmdDeletePlot, &QPushButton::clicked, m_plotGrid, &PlotGridController::deletePlot);
    connect(cmdSort, &QPushButton::clicked, m_plotGrid, &PlotGridController::sortPlots);
    connect(cmdCopy, &QPushButton::clicked, m_plotGrid, &PlotGridController::duplicatePlot);
    connect(cmdAddMaterial, &QPushButton::clicked, m_pieceGrid, &PieceGridController::addRow);
    connect(cmdDeleteMaterial, &QPushButton::clicked, m_pieceGrid, &PieceGridController::deleteRow);
    connect(cmdNotes, &QPushButton::clicked, this, [this] { RunNotesCommand(m_state, this); });
    connect(m_plotGrid, &PlotGridController::deletePlotEnabled, cmdDeletePlot, &QPushButton::setEnabled);
    // A grid's cell message stays while the user goes on in that grid.
    for (QTableView *grid : {grdPlot, grdMaterial}) {
        auto *delegate = grid == grdPlot ? m_plotGrid->delegate() : m_pieceGrid->delegate();
        connect(delegate, &GridDelegate::statusHeld, this, [this, grid] { keepStatusFor(grid); });
        connect(delegate, &GridDelegate::statusReleased, this, [this, grid](bool clear) { letGoOfStatus(grid, clear); });
    }
    connect(m_plotGrid, &PlotGridController::photoDialogRequested, this, [this] {
        if (showPhotoDialogHandler)
            showPhotoDialogHandler();
    });
}

void MainWindow::loadWindow()
{
    mSpeciesCodeColumn = 3;
    m_state.gSuppressChange = true;

    SettingsStore *settings = m_state.settings;
    const QString marker = m_state.folder.file(QStringLiteral("NewInstall"));
    if (QFile::exists(marker)) {
        QFile::remove(marker);
        if (settings)
            settings->remove(QStringLiteral("PhotoDir"), QString::fromLatin1(SettingsStore::OlderApplicationName));
    }
    const QString defaultPhotoDir = FindCDROMDrive() + QStringLiteral("photoimages/");
    m_state.gPhotoDir = settings ? settings->get(QStringLiteral("PhotoDir"), defaultPhotoDir) : defaultPhotoDir;

    auto openDatabase = [](Connection &connection, const QString &path, const QString &what) {
        try {
            connection.open(path);
        } catch (const Error &e) {
            throw Error(e.number(), QStringLiteral("The %1 %2 could not be opened: %3").arg(what, path, e.description()));
        }
    };
    openDatabase(m_state.gConnPhoto, m_state.folder.photoDbPath(), QStringLiteral("photo database"));
    openDatabase(m_state.gConnLookup, m_state.gLookupDbPath, QStringLiteral("lookup database"));

    m_state.gRsSpecies.open(m_state.gConnLookup,
                            QStringLiteral("select * from Species where Use = -1 order by SpeciesText;"));
    m_state.gRsAgeClass.open(m_state.gConnLookup, QStringLiteral("select * from AgeClass;"));

    cboAgeClass->clear();
    for (m_state.gRsAgeClass.moveFirst(); !m_state.gRsAgeClass.eof(); m_state.gRsAgeClass.moveNext())
        cboAgeClass->addItem(vb::toText(m_state.gRsAgeClass.value(QStringLiteral("AgeClassText"))),
                             m_state.gRsAgeClass.value(QStringLiteral("AgeClassCode")));
    cboAgeClass->setCurrentIndex(-1);
    cboAgeClass->setEditText(QString());

    fillSpeciesLists();
    initializeMainWindow();
    m_materialModel->bind(&m_state.gRsMaterial3Plus, m_materialModel->fields());
    ApplyColumnWidths(grdMaterial, PieceGridColumns());
}

void MainWindow::fillSpeciesLists(bool withRotten)
{
    for (QComboBox *box : {cboSpPercent1, cboSpPercent2, cboSpPercent3}) {
        const QSignalBlocker block(box);
        box->clear();
        box->addItem(NoSpecies, 0);
    }
    lstSpecies->clear();
    lstSpecies->addTopLevelItem(new QTreeWidgetItem({NoSpecies, QStringLiteral("000")}));

    Recordset &species = m_state.gRsSpecies;
    if (species.isOpen()) {
        for (species.moveFirst(); !species.eof(); species.moveNext()) {
            const QVariant text = species.value(QStringLiteral("SpeciesText"));
            if (vb::isNull(text))
                continue;
            const int code = int(vb::Val(vb::toText(species.value(QStringLiteral("SpeciesCode")))));
            const QString shown = vb::toText(text);
            if (withRotten || shown != QLatin1String("Rotten"))
                for (QComboBox *box : {cboSpPercent1, cboSpPercent2, cboSpPercent3}) {
                    const QSignalBlocker block(box);
                    insertSorted(box, shown, code);
                }
            lstSpecies->addTopLevelItem(new QTreeWidgetItem({shown.trimmed(), QString::number(code)}));
        }
    }
    lstSpecies->resizeColumnToContents(0);
    lstSpecies->resizeColumnToContents(1);
    lstSpecies->setFixedWidth(SpeciesPickList::listWidth(lstSpecies));

    // "<No Species>" sorts first; choosing it now only sets the tool tips.
    for (int slot = 1; slot <= 3; ++slot) {
        QComboBox *box = speciesBox(slot);
        const QSignalBlocker block(box);
        box->setCurrentIndex(0);
        onSpeciesChosen(slot);
    }
}

void MainWindow::rebuildSpeciesLists()
{
    const bool suppress = m_state.gSuppressChange;
    QString shown[3];
    QString tips[3];
    for (int slot = 1; slot <= 3; ++slot) {
        shown[slot - 1] = speciesBox(slot)->currentText();
        tips[slot - 1] = speciesBox(slot)->toolTip();
    }
    m_state.gSuppressChange = true;
    // After the preferences every species in use is offered, "Rotten" included.
    fillSpeciesLists(true);
    // The inventory's choices stay as they were, listed or not.
    for (int slot = 1; slot <= 3; ++slot) {
        QComboBox *box = speciesBox(slot);
        const QSignalBlocker block(box);
        box->setCurrentIndex(box->findText(shown[slot - 1], Qt::MatchExactly));
        box->setEditText(shown[slot - 1]);
        box->setToolTip(tips[slot - 1]);
    }
    m_state.gSuppressChange = suppress;
}

void MainWindow::initializeMainWindow()
{
    {
        const QSignalBlocker block(cboNeedles);
        cboNeedles->clear();
        for (int value = 0; value <= 100; value += 10)
            cboNeedles->addItem(QString::number(value));
        cboNeedles->setCurrentIndex(-1);
        cboNeedles->setEditText(QString());
    }
    ApplyColumnWidths(grdPlot, PlotGridColumns());
}

void MainWindow::activate()
{
    m_state.gSuppressChange = false;
    updatePercentLeft();
    m_activated = true;
}

void MainWindow::unloadWindow()
{
    // Nothing more is told of print jobs once the window that tells of them goes.
    if (m_state.reports && m_state.reports->host())
        m_state.reports->host()->endPrintJobWatching();
    const auto windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (*it != this && (*it)->isVisible())
            (*it)->close();
    try {
        m_state.gConnInventory.close();
    } catch (...) {
    }
    try {
        m_state.gConnLookup.close();
    } catch (...) {
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activate();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // "Save Changes?" with a save that must succeed before the window may go; the last
    // file is recorded whatever the answer.
    if (m_commands && !m_commands->confirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
    unloadWindow();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Once per key: the first receiver of a key is the focused control. A key that a
        // control hands on is not typed again: a grid gives the key that opened a cell to
        // the cell's editor, after the cell's start-of-edit message was shown.
        if (widget && widget == QApplication::focusWidget() && widget->window() == this && event->spontaneous()) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Not over a refusal in the box or grid being typed in: the keys after a
            // refused decimal point would wipe the one message that tells why 42.5 reads 425.
            if (!key->text().isEmpty() && !keysKeepStatus(widget))
                showStatus(StatusMode::StatusClear, QString());
            // An open grid cell moves on by itself (its delegate takes Enter as Tab): a Tab
            // sent after it would reach an editor the grid has already closed.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && widget != OpenEditor(grdPlot)
                && widget != OpenEditor(grdMaterial)) {
                // Enter moves on as Tab does, once the control has had the key.
                QTimer::singleShot(0, this, [this] {
                    QWidget *focus = QApplication::focusWidget();
                    if (!focus || focus->window() != this)
                        return;
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
                    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
                    QApplication::sendEvent(focus, &press);
                    QApplication::sendEvent(focus, &release);
                });
            }
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // The pick-only combo boxes open their list on a click in their text.
        for (QComboBox *box : {cboSpPercent1, cboSpPercent2, cboSpPercent3, cboAgeClass})
            if (box && watched == box->lineEdit() && box->isEnabled()) {
                box->showPopup();
                return true;
            }
        return false;
    }
    if (event->type() == QEvent::FocusOut && watched == txtDate) {
        onDateEditingFinished();
        return false;
    }
    return false;
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    QMainWindow::mousePressEvent(event);
    if (event->button() == Qt::RightButton && !mnuPUHelp->isEmpty())
        mnuPUHelp->popup(event->globalPosition().toPoint());
}

void MainWindow::onTabMainChanged(int to)
{
    if (m_inTabSwitch) {
        m_tabMainCurrent = to;
        return;
    }
    const int from = m_tabMainCurrent;
    m_inTabSwitch = true;
    bool cancel = false;
    emit tabMainSwitching(from, to, cancel);
    if (cancel)
        tabMain->setCurrentIndex(from);
    m_inTabSwitch = false;
    m_tabMainCurrent = tabMain->currentIndex();
}

// MainWindowServices

void MainWindow::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void MainWindow::setBusy(bool busy)
{
    m_waitCursor.set(busy);
}

void MainWindow::repaintNow()
{
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QWidget *MainWindow::control(AreaControl c) const
{
    switch (c) {
    case AreaControl::AreaLocation: return txtAreaLocation;
    case AreaControl::Org: return txtOrg;
    case AreaControl::Date: return txtDate;
    case AreaControl::InventoryBy: return txtInventoryBy;
    case AreaControl::Acres: return txtAcres[0];
    case AreaControl::Needles: return cboNeedles;
    case AreaControl::TranLen1: return txtTranLen1;
    case AreaControl::TranLen2: return txtTranLen2;
    case AreaControl::TranLen3: return txtTranLen3;
    case AreaControl::TranLen4: return txtTranLen4;
    case AreaControl::LrgeWdyBp1: return txtLrgeWdyBp1;
    case AreaControl::LrgeWdyBp2: return txtLrgeWdyBp2;
    case AreaControl::LrgeWdyBp3: return txtLrgeWdyBp3;
    case AreaControl::AgeClass: return cboAgeClass;
    case AreaControl::SpPercent1: return cboSpPercent1;
    case AreaControl::SpPercent2: return cboSpPercent2;
    case AreaControl::SpPercent3: return cboSpPercent3;
    case AreaControl::Percent1: return txtPercent1;
    case AreaControl::Percent2: return txtPercent2;
    case AreaControl::Percent3: return txtPercent3;
    case AreaControl::DBH1: return txtDBH1;
    case AreaControl::DBH2: return txtDBH2;
    case AreaControl::DBH3: return txtDBH3;
    case AreaControl::ThreePlusLens: return chk3PlusLens;
    }
    return nullptr;
}

QString MainWindow::controlText(AreaControl c) const
{
    QWidget *w = control(c);
    if (c == AreaControl::Date) {
        // Whatever form was typed, a date is read in the one form the box shows.
        const std::optional<QDate> date = ParseDateText(txtDate->text());
        return date ? ShownDateText(*date) : txtDate->text();
    }
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    if (auto *check = qobject_cast<QCheckBox *>(w))
        return QString::number(check->checkState() == Qt::Checked ? 1 : check->checkState() == Qt::PartiallyChecked ? 2 : 0);
    return QString();
}

void MainWindow::setControlText(AreaControl c, const QString &text)
{
    QWidget *w = control(c);
    if (c == AreaControl::Date) {
        // A stored date shows in the one form the box uses.
        const std::optional<QDate> date = ParseDateText(text);
        txtDate->setText(date ? ShownDateText(*date) : text);
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(text);
        return;
    }
    if (auto *check = qobject_cast<QCheckBox *>(w)) {
        const int value = int(vb::Val(text));
        check->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        // An unchanged state raises no change: the menu still follows the loaded choice.
        if (check == chk3PlusLens)
            followLogLengthsChoice();
        return;
    }
    if (c == AreaControl::AgeClass) {
        setAgeClassText(text);
        return;
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        if (combo == cboNeedles) {
            combo->setEditText(text);
            return;
        }
        // A species box shows the text; the entry of that text, if any, becomes current.
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
        combo->setEditText(text);
    }
}

void MainWindow::setControlToolTip(AreaControl c, const QString &tip)
{
    if (QWidget *w = control(c))
        w->setToolTip(tip);
}

int MainWindow::selectCompositionSpecies(int slot, const QString &speciesText)
{
    QComboBox *box = speciesBox(slot);
    if (!box)
        return -1;
    const int index = box->findText(speciesText, Qt::MatchExactly);
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
    box->setEditText(speciesText);
    return index < 0 ? -1 : box->itemData(index).toInt();
}

void MainWindow::setAgeClassText(const QString &text)
{
    const int index = cboAgeClass->findText(text, Qt::MatchExactly);
    {
        const QSignalBlocker block(cboAgeClass);
        cboAgeClass->setCurrentIndex(index);
        cboAgeClass->setEditText(text);
    }
    onAgeClassChanged();
}

int MainWindow::ageClassPosition() const
{
    const int index = cboAgeClass->currentIndex();
    if (index < 0 || cboAgeClass->itemText(index) != cboAgeClass->currentText())
        return 0;
    return index + 1;
}

bool MainWindow::useChinkapin() const
{
    return opt431->isChecked();
}

void MainWindow::bindPlotGrid(Recordset *plots)
{
    m_plotGrid->bind(plots);
    // The pieces shown are those of the plot now current, however the plots were bound.
    if (plots && plots->isOpen())
        syncGrids();
}

void MainWindow::commitGridEdits()
{
    m_plotGrid->commitEdits();
    m_pieceGrid->commitEdits();
}

void MainWindow::commitBoxEntries()
{
    for (NumericKeyFilter *box : findChildren<NumericKeyFilter *>())
        box->commitEntry();
}

void MainWindow::showStatus(StatusMode mode, const QString &text)
{
    m_statusKeeper = nullptr;   // a new message is nobody's until a keeper claims it
    switch (mode) {
    case StatusMode::StatusInfo:
        lblStatus->setVisible(true);
        lblStatus->setStyleSheet(QStringLiteral("color: #0000ff;"));
        lblStatus->setText(text);
        break;
    case StatusMode::StatusError:
        lblStatus->setStyleSheet(QStringLiteral("color: #ff0000;"));
        lblStatus->setText(text);
        break;
    case StatusMode::StatusClear:
        lblStatus->clear();
        break;
    }
    // Seen while a long task holds the event loop; the rest of the window waits for it.
    PaintAlone(lblStatus);
}

void MainWindow::setCalcEnabled(bool enabled)
{
    mnuCalc->setEnabled(enabled);
    if (QAction *calc = barButton(QStringLiteral("Calc")))
        calc->setEnabled(enabled);
}

bool MainWindow::calcEnabled() const
{
    QAction *calc = barButton(QStringLiteral("Calc"));
    return calc && calc->isEnabled();
}

void MainWindow::syncGrids()
{
    m_pieceGrid->sync();
}

void MainWindow::calcLoading()
{
    m_commands->calcLoading();
}

void MainWindow::closePhotoWindows()
{
    if (closePhotoWindowsHandler)
        closePhotoWindowsHandler();
}

PhotoChoiceDialog *MainWindow::photoChoiceDialog()
{
    return photoChoiceDialogHandler ? photoChoiceDialogHandler() : nullptr;
}

bool MainWindow::createPhotoSeriesDialog()
{
    return createPhotoSeriesHandler ? createPhotoSeriesHandler() : false;
}

void MainWindow::vldSpPercent()
{
    const bool later = !cboSpPercent2->currentText().isEmpty() || !cboSpPercent3->currentText().isEmpty();
    const bool earlierEmpty = cboSpPercent1->currentText().isEmpty() || cboSpPercent2->currentText().isEmpty();
    if (later && earlierEmpty)
        m_state.dialogs->message(QStringLiteral("Err"), MsgButtons::Ok);
}

void MainWindow::vldLrgeWdyBp()
{
    const double b1 = vb::Val(txtLrgeWdyBp1->text());
    const double b2 = vb::Val(txtLrgeWdyBp2->text());
    const double b3 = vb::Val(txtLrgeWdyBp3->text());
    if (!(b2 >= b1 && b3 >= b2))
        m_state.dialogs->message(QStringLiteral("Error - Large BP"), MsgButtons::Ok);
}

QComboBox *MainWindow::speciesBox(int slot) const
{
    return slot == 1 ? cboSpPercent1 : slot == 2 ? cboSpPercent2 : slot == 3 ? cboSpPercent3 : nullptr;
}

QLineEdit *MainWindow::percentBox(int slot) const
{
    return slot == 1 ? txtPercent1 : slot == 2 ? txtPercent2 : slot == 3 ? txtPercent3 : nullptr;
}

QLineEdit *MainWindow::dbhBox(int slot) const
{
    return slot == 1 ? txtDBH1 : slot == 2 ? txtDBH2 : slot == 3 ? txtDBH3 : nullptr;
}

}
