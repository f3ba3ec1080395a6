/*
 * Builds and runs a modal settings window with one tab for the organization text and one for a
 * table of species with check boxes. The constructor makes the widgets first and fills them
 * afterwards: the species rows come from a recordset opened on the lookup connection and shown
 * through a model, the organization from the settings. Species changes are written while the
 * window is open, the organization only on the way out through the Close button.
 * RunPreferencesCommand drives the sequence: it looks for a load error, runs the window, then
 * requeries the shared species recordset and calls the rebuild callback.
 */
#include "mainwin/PreferencesDialog.h"
#include "inventory/AppState.h"
#include "mainwin/FlatLook.h"
#include "mainwin/Preferences.h"
#include "mainwin/PreferencesSpeciesModel.h"
#include "support/Error.h"
#include "support/UserDialogs.h"
#include "support/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace brn {

namespace {
// Window and column sizes in pixels (the designed twips at 15 twips a pixel).
constexpr int WindowWidth = 457;
constexpr int WindowHeight = 282;
// At 15 twips a pixel these 37 pixels are 555 twips, and the 267 of the species column are 4005.
constexpr int UseColumnWidth = 37;
constexpr int SpeciesColumnWidth = 267;

QPushButton *flatButton(const QString &text, const QString &name, bool hoverColours, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumWidth(80);
    // Enter moves on in the boxes; it must not close the window behind the user's back.
    button->setAutoDefault(false);
    MakeFlatButton(button, hoverColours);
    return button;
}

// Draws the Use check box in the middle of its cell and toggles it there.
class CentredCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the cell in two passes: first the normal item without its check box, then the box
    // alone in the rectangle from checkRect. The copy for the box is taken before the
    // HasCheckIndicator flag is cleared. Without clearing it, the style would draw a second box at
    // its usual place beside the text.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
        QStyleOptionViewItem check = cell;
        check.rect = checkRect(cell);
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        // The primitive reads on or off from the state flags, so the item's check state is
        // translated here. The focus flag is dropped from the box, while the cell's own drawing
        // keeps it.
        check.state = (check.state & ~QStyle::State_HasFocus)
                      | (cell.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, cell.widget);
    }

    // Toggles on the release of the left button inside the drawn box, or on Space or Select;
    // clicks elsewhere in the cell change nothing. Returning true tells the view that the event
    // has been used up.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
            return false;
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton || !checkRect(option).contains(mouse->position().toPoint()))
                return false;
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Space && key != Qt::Key_Select)
                return false;
        } else {
            // Press and double click are swallowed without a change, because the toggle belongs to
            // the release; acting on both would flip the box twice in one click.
            return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        }
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    // Shared by paint and editorEvent, so the box reacts exactly where it is drawn. A 13 by 13
    // indicator in a cell of 37 by 21 starts 12 pixels from the left and 4 from the top.
    static QRect checkRect(const QStyleOptionViewItem &option)
    {
        const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        QStyleOptionButton button;
        const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &button, option.widget);
        return QStyle::alignedRect(option.direction, Qt::AlignCenter, indicator.size(), option.rect);
    }
};
}

// The order matters: loadSpecies and the organization text both need widgets that buildWindow
// creates. Without settings the organization box stays empty.
PreferencesDialog::PreferencesDialog(AppState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    KeepWithinScreen(this);
    setObjectName(QStringLiteral("frmPrefer"));
    ApplyFlatLook(this);
    buildWindow();
    loadSpecies();
    if (m_state.settings)
        txtOrg->setText(OrganizationToEdit(*m_state.settings));
}

void PreferencesDialog::buildWindow()
{
    setWindowTitle(QStringLiteral("Preferences"));
    resize(WindowWidth, WindowHeight);

    tabPrefer = new QTabWidget(this);
    tabPrefer->setObjectName(QStringLiteral("tabPrefer"));

    auto *general = new QWidget;
    auto *generalLayout = new QVBoxLayout(general);
    txtOrg = new QLineEdit;
    txtOrg->setObjectName(QStringLiteral("txtOrg"));
    auto *orgLabel = new QLabel(QStringLiteral("Organization"));
    orgLabel->setBuddy(txtOrg);
    generalLayout->addWidget(orgLabel);
    generalLayout->addWidget(txtOrg);
    generalLayout->addStretch();

    auto *species = new QWidget;
    auto *speciesLayout = new QVBoxLayout(species);
    grdSpeciesUse = new QTableView;
    grdSpeciesUse->setObjectName(QStringLiteral("grdSpeciesUse"));
    speciesLayout->addWidget(new QLabel(QStringLiteral("Species to use (Check those present in your area):")));
    speciesLayout->addWidget(grdSpeciesUse);

    // Tabs are numbered in the order they are added, so these two calls must stay in step with
    // GeneralTab = 0 and SpeciesTab = 1.
    tabPrefer->addTab(general, QStringLiteral("General"));
    tabPrefer->addTab(species, QStringLiteral("Species"));
    tabPrefer->setCurrentIndex(SpeciesTab);

    // Only Close takes the hover colours.
    cmdSelectAll = flatButton(QStringLiteral("Select All"), QStringLiteral("cmdSelectAll"), false, this);
    cmdSelectNone = flatButton(QStringLiteral("Select None"), QStringLiteral("cmdSelectNone"), false, this);
    cmdClose = flatButton(QStringLiteral("Close"), QStringLiteral("cmdClose"), true, this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdSelectAll);
    buttons->addWidget(cmdSelectNone);
    buttons->addStretch();
    buttons->addWidget(cmdClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabPrefer);
    layout->addLayout(buttons);

    // Select All and Select None act on the species list: shown with its tab only.
    const auto showListButtons = [this](int tab) {
        cmdSelectAll->setVisible(tab == SpeciesTab);
        cmdSelectNone->setVisible(tab == SpeciesTab);
    };
    connect(tabPrefer, &QTabWidget::currentChanged, this, showListButtons);
    // Called once by hand because the species tab was selected before the signal was connected, so
    // no currentChanged arrives for the starting tab. The lambda uses both list buttons, which
    // therefore have to exist by now.
    showListButtons(tabPrefer->currentIndex());

    connect(cmdSelectAll, &QPushButton::clicked, this, [this] { setUseOnAll(true); });
    connect(cmdSelectNone, &QPushButton::clicked, this, [this] { setUseOnAll(false); });
    connect(cmdClose, &QPushButton::clicked, this, &PreferencesDialog::closeStoringOrganization);
}

// A failed read does not leave the constructor as an exception: its text is kept in m_loadError,
// for the caller to test before showing the window.
void PreferencesDialog::loadSpecies()
{
    m_model = new PreferencesSpeciesModel(this);
    connect(m_model, &PreferencesSpeciesModel::writeFailed, this, &PreferencesDialog::reportWriteFailure);
    try {
        OpenSpeciesUseList(m_state.gConnLookup, m_species);
    } catch (const Error &e) {
        m_loadError = e.errorLine();
    }
    // The model gets a null recordset if the open failed, so it is never bound to a closed one.
    m_model->bind(m_species.isOpen() ? &m_species : nullptr);

    // The model is set before the column widths, since the header has no sections to size until it
    // knows the model's columns.
    grdSpeciesUse->setModel(m_model);
    grdSpeciesUse->setItemDelegateForColumn(PreferencesSpeciesModel::UseColumn, new CentredCheckDelegate(grdSpeciesUse));
    grdSpeciesUse->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSpeciesUse->setSelectionMode(QAbstractItemView::SingleSelection);
    // This stops text editors from opening, but not the check boxes: the view offers mouse and key
    // events to the delegate's editorEvent before it looks at the edit triggers.
    grdSpeciesUse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSpeciesUse->verticalHeader()->hide();
    grdSpeciesUse->verticalHeader()->setDefaultSectionSize(grdSpeciesUse->fontMetrics().height() + 6);
    grdSpeciesUse->setColumnWidth(PreferencesSpeciesModel::UseColumn, UseColumnWidth);
    grdSpeciesUse->setColumnWidth(PreferencesSpeciesModel::SpeciesColumn, SpeciesColumnWidth);
    grdSpeciesUse->horizontalHeader()->setStretchLastSection(true);
}

void PreferencesDialog::setUseOnAll(bool use)
{
    try {
        SetUseOnAllSpecies(m_state.gConnLookup, m_species, use);
    } catch (const Error &e) {
        reportWriteFailure(e.errorLine());
    }
}

// Both write paths end here: a single check box through the model's writeFailed signal, and Select
// All or Select None through setUseOnAll. Without a dialogs object the failure passes silently.
void PreferencesDialog::reportWriteFailure(const QString &errorLine)
{
    if (m_state.dialogs)
        m_state.dialogs->message(QStringLiteral("The species in use could not be saved.\n") + errorLine,
                                 MsgButtons::Ok, MsgIcon::Exclamation);
}

// Escape and the title-bar box do not come through here, so they leave the stored organization as
// it was.
void PreferencesDialog::closeStoringOrganization()
{
    // Stored before the closing check, which may still keep the window open.
    if (m_state.settings)
        StoreOrganization(*m_state.settings, txtOrg->text());
    accept();
}

// accept() and reject() both lead to this override, which makes it the one place for the check
// that some species is in use.
void PreferencesDialog::done(int result)
{
    // Without a species list there is nothing to protect.
    if (m_species.isOpen() && !AnySpeciesInUse(m_species)) {
        if (m_state.dialogs)
            m_state.dialogs->message(NoSpeciesInUseMessage, MsgButtons::Ok, MsgIcon::Exclamation);
        // Leaving without calling QDialog::done keeps the window visible and its exec() loop
        // running, so the user can check a species and try again.
        return;
    }
    QDialog::done(result);
}

// The result of exec() is ignored on purpose: check boxes are saved as they change, so the species
// may differ even after Escape. Only a failed load returns false, and it skips both the requery
// and the rebuild.
bool RunPreferencesCommand(AppState &state, QWidget *parent, const std::function<void()> &rebuildSpeciesLists)
{
    {
        // The inner block ends the dialog's life, and with it the dialog's own species recordset,
        // before the shared one is requeried.
        PreferencesDialog dialog(state, parent);
        if (!dialog.loadError().isEmpty()) {
            if (state.dialogs)
                state.dialogs->message(QStringLiteral("The species list could not be read.\n") + dialog.loadError(),
                                       MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
        dialog.exec();
    }
    try {
        if (state.gRsSpecies.isOpen())
            state.gRsSpecies.requery();
    } catch (const Error &e) {
        if (state.dialogs)
            state.dialogs->message(QStringLiteral("The species in use could not be read again.\n") + e.errorLine(),
                                   MsgButtons::Ok, MsgIcon::Exclamation);
    }
    // Runs even if the requery failed, as that error is only reported. An empty function is
    // allowed and skipped.
    if (rebuildSpeciesLists)
        rebuildSpeciesLists();
    return true;
}

}
