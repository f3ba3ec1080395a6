/*
 * Asks at start-up for a new or an existing inventory of one of two types and passes the answer
 * on. ShowEntranceDialog keeps at most one dialog loaded: it creates it, registers it with
 * EndProgramWhenClosed and calls load(), which may go straight to the main window instead.
 * Otherwise Continue reads the tab and its radio buttons, and a successful EntranceContinue swaps
 * the dialog for the main window, while Exit runs EndProgram. Two flags carry state between
 * events: m_exiting keeps Exit from starting twice, and m_activatedByClick keeps an activation
 * from undoing the click that caused it.
 */
#include "startup/EntranceDialog.h"
#include "inventory/AppState.h"
#include "mainwin/FlatLook.h"
#include "startup/CommandLine.h"
#include "startup/ForestPicture.h"
#include "startup/ProgramWindows.h"
#include "support/ScreenFit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace brn {

// CustomizeWindowHint with just the title hint asks the desktop for a title bar without a close
// box. A desktop may show one all the same, which closeEvent deals with.
EntranceDialog::EntranceDialog(AppState &state, const QString &argumentText, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_state(state)
    , m_argumentText(argumentText)
{
    KeepWithinScreen(this);
    setObjectName(QStringLiteral("frmEntrance"));
    setWindowTitle(QStringLiteral("Brandolin 3"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);

    Image1 = new ForestPicture(this);
    Image1->setFixedSize(64, 64);
    Label1 = new QLabel(QStringLiteral("What would you like to do?"), this);
    QFont font = Label1->font();
    font.setPointSize(18);
    Label1->setFont(font);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(palette);

    tabEntrance = new QTabWidget(this);
    tabEntrance->addTab(buildTab(PlanarInterceptTab, QStringLiteral("Start a new Planar Intercept inventory"),
                                 QStringLiteral("Open existing Planar Intercept inventory")),
                        QStringLiteral("Planar Intercept"));
    tabEntrance->addTab(buildTab(PhotoSeriesTab, QStringLiteral("Start a new Photo Series inventory"),
                                 QStringLiteral("Open existing Photo Series inventory")),
                        QStringLiteral("Photo Series"));
    // Changing tabs puts the choice back to "new" on the tab now shown. The signal gives -1 when
    // no tab is current, hence the lower bound.
    connect(tabEntrance, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab >= 0 && tab < int(optNew.size()))
            optNew[tab]->setChecked(true);
    });

    cmdContinue = new QPushButton(QStringLiteral("Continue"), this);
    cmdContinue->setToolTip(QStringLiteral("Proceed with Selected Action"));
    cmdContinue->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Exit"), this);
    cmdCancel->setToolTip(QStringLiteral("Close Program"));
    for (QPushButton *button : {cmdContinue, cmdCancel}) {
        button->setMinimumWidth(100);
        MakeFlatButton(button);
    }
    connect(cmdContinue, &QPushButton::clicked, this, &EntranceDialog::cmdContinue_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &EntranceDialog::cmdCancel_Click);

    auto *heading = new QHBoxLayout;
    heading->addWidget(Image1);
    heading->addSpacing(12);
    heading->addWidget(Label1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdContinue);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(tabEntrance);
    layout->addLayout(buttons);
    // The dialog is held at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Builds one tab's page and stores its two options under index. The index must equal the tab's
// position, because the other methods use the current tab number to look up the options. Both
// buttons share the page as parent, which makes them exclude each other without touching the other
// tab's choice.
QWidget *EntranceDialog::buildTab(int index, const QString &newText, const QString &existingText)
{
    auto *page = new QWidget;
    optNew[index] = new QRadioButton(newText, page);
    optNew[index]->setToolTip(QStringLiteral("Double click to Open a New Inventory"));
    optNew[index]->setChecked(true);
    optExisting[index] = new QRadioButton(existingText, page);
    optExisting[index]->setToolTip(QStringLiteral("Double click to Open an Inventory"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(optNew[index]);
    layout->addWidget(optExisting[index]);
    layout->addStretch();
    // eventFilter turns a double click on either option into Continue.
    for (QRadioButton *option : {optNew[index], optExisting[index]})
        option->installEventFilter(this);
    return page;
}

// To be called once, before the dialog is shown. After false the dialog has already been closed
// and is due for deletion, so the caller must not show it.
bool EntranceDialog::load()
{
    ApplyFlatLook(this);
    if (EntranceLoad(m_state, m_argumentText) == EntranceStart::ShowMainWindow) {
        showMainWindowAndClose();
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}

void EntranceDialog::cmdContinue_Click()
{
    const int tab = tabEntrance->currentIndex();
    const InventoryKind kind = tab == PlanarInterceptTab ? InventoryKind::PlanarIntercept : InventoryKind::PhotoSeries;
    // With the second tab shown and its lower option checked, for example, this gives PhotoSeries
    // and ExistingInventory. If EntranceContinue then returns false, the dialog stays open for
    // another try.
    const EntranceChoice choice = optNew[tab]->isChecked() ? EntranceChoice::NewInventory
                                : optExisting[tab]->isChecked() ? EntranceChoice::ExistingInventory
                                                                : EntranceChoice::None;
    if (EntranceContinue(m_state, kind, choice))
        showMainWindowAndClose();
}

void EntranceDialog::cmdCancel_Click()
{
    const QPointer<EntranceDialog> self(this);   // gone when the program ends
    // While this is set, closeEvent accepts a close from the desktop instead of starting Exit
    // again. It is reset when another window refuses to close and the dialog lives on, so that
    // Exit works the next time.
    m_exiting = true;
    EndProgram(m_state, this);
    if (self)
        m_exiting = false;
}

void EntranceDialog::showMainWindowAndClose()
{
    ShowMainWindow(m_state);
    close();
}

// Left empty because QDialog answers Escape with reject(), which would otherwise dismiss the
// dialog.
void EntranceDialog::reject()
{
}

bool EntranceDialog::event(QEvent *event)
{
    // Each activation starts again on the planar-intercept tab.
    if (event->type() == QEvent::WindowActivate) {
        // After an activating click, eventFilter has already chosen the tab, and the click may
        // since have changed it. The flag holds for one activation only.
        if (!m_activatedByClick)
            tabEntrance->setCurrentIndex(PlanarInterceptTab);
        m_activatedByClick = false;
    }
    return QDialog::event(event);
}

void EntranceDialog::showEvent(QShowEvent *event)
{
    // Every press reaches the window before the widget under it.
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
    QDialog::showEvent(event);
}

bool EntranceDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Without a window manager a click activates the window only after the click itself
    // has been handled: the activation's tab comes first, so the click (on the other
    // tab, say) is not undone by it.
    if (watched == windowHandle() && event->type() == QEvent::MouseButtonPress && !isActiveWindow()) {
        tabEntrance->setCurrentIndex(PlanarInterceptTab);
        m_activatedByClick = true;
        // The press goes on to its widget. A click on the second tab of an inactive dialog thus
        // selects the first tab, then the second, and the activation that follows leaves the
        // second in place.
        return false;
    }
    if (auto *option = qobject_cast<QRadioButton *>(watched)) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            // The option is checked before Continue reads it, so the double click acts on the
            // option under the pointer.
            option->setChecked(true);
            cmdContinue_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EntranceDialog::closeEvent(QCloseEvent *event)
{
    // The window's own close box, where the desktop offers one, means Exit.
    if (event->spontaneous() && !m_exiting) {
        // The dialog must stay open for now: EndProgram closes it last, and not at all if another
        // window refuses.
        event->ignore();
        cmdCancel_Click();
        return;
    }
    // Not QDialog's close, which would go through the refused reject().
    event->accept();
}

void ShowEntranceDialog(AppState &state, bool readCommandLine)
{
    // Becomes null by itself when the closed dialog is deleted, so the next call builds a new one.
    static QPointer<EntranceDialog> loaded;
    if (loaded) {
        loaded->show();
        loaded->raise();
        loaded->activateWindow();
        return;
    }
    const QString argumentText = readCommandLine ? ArgumentText(QCoreApplication::arguments().mid(1)) : QString();
    auto *dialog = new EntranceDialog(state, argumentText);
    // Set before load() runs, so a call arriving meanwhile finds this dialog instead of creating a
    // second.
    loaded = dialog;
    EndProgramWhenClosed(dialog);
    if (!dialog->load())
        return;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // The size must be settled first, since the centring uses the dialog's rectangle.
        dialog->adjustSize();
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
    }
    dialog->show();
}

}
