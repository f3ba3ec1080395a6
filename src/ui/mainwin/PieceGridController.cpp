/*
 * Runs the grid of the current plot's pieces. The delegate calls back into beforeEdit, commitText
 * and editEnded as a cell is edited, and accepted text goes through m_proxy towards the recordset
 * behind m_model. sync reloads the rows and binds them again, and a model reset leads to
 * onModelReset, which renews the key rules and places the cursor. Edits still open are committed
 * before rows are added, deleted or reloaded, since those steps change the records under the
 * editor. Species take a path of their own, from the pick list through chooseSpecies.
 */
#include "mainwin/PieceGridController.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"
#include "inventory/RecordsetModel.h"
#include "inventory/SystemHelpers.h"
#include "mainwin/GridCellCommit.h"
#include "mainwin/GridColumnProxy.h"
#include "mainwin/GridDelegate.h"
#include "mainwin/GridSetup.h"
#include "mainwin/PieceRows.h"
#include "mainwin/SpeciesPickList.h"
#include "support/Error.h"
#include "support/UserDialogs.h"
#include "support/VbConversions.h"
#include "support/WindowHelpers.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>

namespace brn {

namespace {
const QString SpeciesField = QStringLiteral("Species");
const QColor LengthColour(255, 255, 128);
const QColor White(255, 255, 255);
}

PieceGridController::PieceGridController(AppState &state, QTableView *grdMaterial, QObject *parent)
    : QObject(parent), m_state(state), m_view(grdMaterial), m_delegate(new GridDelegate(this)),
      m_pickList(new SpeciesPickList(this)), m_columns(PieceGridColumns())
{
    // The handlers are matched by position, so a slot without one is still filled, with {}. The
    // empty fourth slot is where the plot grid passes leavesOnTab.
    const GridModels models = SetUpGrid(m_view, m_columns, m_delegate, {
        [this](const QModelIndex &index) { return beforeEdit(index); },
        [this](const QModelIndex &index, const QString &text) { commitText(index, text); },
        [this](const QModelIndex &index) { return keyRule(index); },
        {},
        [this](const QModelIndex &index) { return tip(index); },
        [this](const QModelIndex &index) { editEnded(index); },
        [this](const QModelIndex &index, const QString &text) {
            // Judges a text by the same check that commitText stores by, but stores nothing. A
            // column without a field accepts no text.
            const QString field = fieldOf(index.column());
            return !field.isEmpty() && CheckPieceCell(field, m_delegate->cellKind(index), text, logLengthsChecked()).accepted;
        },
    }, this);
    m_model = models.records;
    m_proxy = models.columns;

    connect(m_proxy, &QAbstractItemModel::modelReset, this, &PieceGridController::onModelReset);
    ReportRefusedKeys(m_state, m_delegate);
    connect(m_delegate, &GridDelegate::buttonClicked, this, [this](const QModelIndex &index) {
        // showSpeciesList and chooseSpecies work on the current row, so the clicked button's row
        // has to become current first.
        m_view->setCurrentIndex(index);
        showSpeciesList();
    });
    connect(m_pickList, &SpeciesPickList::chosen, this, &PieceGridController::chooseSpecies);
    // Two filters are needed because keys and focus changes reach the view itself, while mouse
    // events go to its viewport.
    m_viewFilter.watch(m_view, this);
    m_viewportFilter.watch(m_view->viewport(), this);
    // The connection above answers later resets only, so the starting state is set by a direct
    // call.
    onModelReset();
}

PieceGridController::~PieceGridController() = default;

int PieceGridController::columnOfField(const QString &field) const
{
    return ColumnOfField(m_columns, field);
}

QString PieceGridController::fieldOf(int column) const
{
    // An invalid index has column -1 and so gives an empty name, which callers take as a column
    // without a field.
    return column >= 0 && column < m_columns.size() ? m_columns[column].dataField : QString();
}

void PieceGridController::setLogLengths(bool shown)
{
    const QModelIndex current = m_view->currentIndex();
    // Columns are told apart by the first letter of their caption, so rewording a header can
    // change what this switch does to it. Column 0 is never touched. With the switch on, columns
    // that start with neither L nor D keep their colour.
    for (int i = 1; i < m_proxy->columnCount(); ++i) {
        const QString caption = m_proxy->headerData(i, Qt::Horizontal).toString();
        if (caption.startsWith(u'L')) {
            m_view->setColumnHidden(i, !shown);
            if (shown)
                m_proxy->setColumnBackground(i, LengthColour);
        } else if (caption.startsWith(u'D') || !shown) {
            m_proxy->setColumnBackground(i, White);
        }
    }
    m_view->viewport()->update();
    // The cursor noted at the start is set again, because hiding columns can affect the current
    // cell.
    if (current.isValid() && current.row() < m_proxy->rowCount())
        m_view->setCurrentIndex(current);
}

void PieceGridController::setSpeciesList(QTreeWidget *lstSpecies)
{
    m_pickList->useList(lstSpecies);
}

void PieceGridController::fillSpeciesList()
{
    m_pickList->fill(SpeciesPickEntries(m_state.gRsSpecies));
}

void PieceGridController::showSpeciesList()
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return;
    // A list supplied by the window is left as the window filled it; the controller's own list, or
    // one not made yet, is filled at each opening.
    if (!m_pickList->list() || m_pickList->ownsList())
        fillSpeciesList();   // the species in use now
    const int species = columnOfField(SpeciesField);
    // The list is placed at the species cell of the row, whichever column the cursor is in.
    // visualRect answers in viewport coordinates, hence the viewport as the widget passed on.
    const QRect cell = m_view->visualRect(m_proxy->index(current.row(), species));
    m_pickList->showOver(m_view->viewport(), cell);
}

void PieceGridController::chooseSpecies(const SpeciesPickEntry &entry)
{
    const QModelIndex current = m_view->currentIndex();
    Recordset *pieces = m_model->recordset();
    if (!current.isValid() || !pieces || !pieces->isOpen())
        return;
    try {
        // Grid rows and record positions run in step, so the row number serves as the position.
        // SetPieceSpecies gets only the recordset and the entry, which is why the record is made
        // current first.
        pieces->setPosition(current.row());
        SetPieceSpecies(*pieces, entry);
        SetNeedsCalc(m_state);
    } catch (const Error &e) {
        ShowStatus(m_state, StatusMode::StatusError, e.errorLine());
    }
    // The focus returns to the grid after a failure too, since the error was caught above.
    m_view->setFocus();
}

void PieceGridController::commitEdits()
{
    CommitOpenEditor(m_view);
}

void PieceGridController::bindPieces()
{
    Recordset &pieces = m_state.gRsMaterial3Plus;
    // A recordset that is not open is bound as null, which is why the other methods test
    // m_model->recordset() before using it.
    m_model->bind(pieces.isOpen() ? &pieces : nullptr, GridFields(m_columns));
}

void PieceGridController::onModelReset()
{
    const Connection &inventory = m_state.gConnInventory;
    if (m_model->recordset())
        m_keyRules.follow(inventory);
    // The grid starts on its first row, in the column it was in.
    const int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column()
                                                        : columnOfField(SpeciesField);
    // An empty grid has no row 0, so the cursor is then left as it is.
    if (m_proxy->rowCount() > 0)
        m_view->setCurrentIndex(m_proxy->index(0, column));
}

// Does nothing for a photo series or while no plot table is open. Otherwise the order matters: the
// open cell is stored, then the pieces are read again, then bound.
void PieceGridController::sync()
{
    if (m_state.gInventoryType == InventoryKind::PhotoSeries || !m_state.gRsPlot.isOpen())
        return;
    commitEdits();
    try {
        ReloadPieces(m_state);
    } catch (const Error &e) {
        ShowStatus(m_state, StatusMode::StatusError, e.errorLine());
    }
    // This runs after a failed reload too, so the grid is bound according to whether the recordset
    // is open now.
    bindPieces();
}

void PieceGridController::addRow()
{
    commitEdits();
    // A false from AddPieceRow ends the method only when there is no plot, that is, when gRsPlot
    // is closed or has no records. Any other false still goes on to sync.
    try {
        // The numbers keep showing their stored decimals: no whole-number format afterwards.
        if (!AddPieceRow(m_state) && (!m_state.gRsPlot.isOpen() || m_state.gRsPlot.recordCount() == 0)) {
            QCoreApplication::processEvents();
            return;
        }
    } catch (const Error &e) {
        reportFailure(QStringLiteral("Error while adding a 3.1\"+ row:"), e);
        return;
    }
    sync();
}

void PieceGridController::deleteRow()
{
    // sender() is the button only when its signal called this slot; after a direct call the cast
    // gives null.
    FlashButton(qobject_cast<QAbstractButton *>(sender()), false);
    commitEdits();
    try {
        Recordset *pieces = m_model->recordset();
        // DeleteCurrentPieceRow is given the state and no row, so the record under the grid's
        // cursor is made current before the call.
        if (pieces && pieces->isOpen() && m_view->currentIndex().isValid())
            pieces->setPosition(m_view->currentIndex().row());
        DeleteCurrentPieceRow(m_state);
    } catch (const Error &e) {
        reportFailure(QStringLiteral("Error while deleting the 3.1\"+ row:"), e);
    }
    m_view->viewport()->update();
}

// Answers whether the cell may be edited. Only the species column is refused; a missing species
// gives a message and a note in m_speciesFirstRow, but the edit still opens.
bool PieceGridController::beforeEdit(const QModelIndex &index)
{
    const QString field = fieldOf(index.column());
    if (field.compare(SpeciesField, Qt::CaseInsensitive) == 0)
        return false;   // a species comes only from the pick list
    Recordset *pieces = m_model->recordset();
    if (pieces && pieces->isOpen()) {
        // The species check is just a reminder, so an error while reading the record is dropped
        // and does not hold up the edit.
        try {
            pieces->setPosition(index.row());
            if (SpeciesMissing(*pieces)) {
                ShowStatus(m_state, StatusMode::StatusError, QStringLiteral("Please enter a species first"));
                m_speciesFirstRow = index.row();   // the edit goes on; then the species cell
            }
        } catch (const Error &) {
        }
    }
    // The recalculation mark is set when the edit opens, before it is known whether the text will
    // change.
    SetNeedsCalc(m_state);
    return true;
}

void PieceGridController::editEnded(const QModelIndex &index)
{
    if (m_speciesFirstRow < 0 || index.row() != m_speciesFirstRow)
        return;
    // Cleared before the move is queued, so one reminder causes at most one jump. An edit that
    // ends in another row leaves the reminder waiting.
    m_speciesFirstRow = -1;
    // Once the view has moved the cursor for the edit (Tab, Enter): still on that row, the
    // cursor goes to its species cell.
    QMetaObject::invokeMethod(this, [this, row = index.row()] {
        const QModelIndex current = m_view->currentIndex();
        // If the cursor has gone to another row in the meantime, it stays there.
        if (current.isValid() && current.row() == row)
            m_view->setCurrentIndex(m_proxy->index(row, columnOfField(SpeciesField)));
    }, Qt::QueuedConnection);
}

bool PieceGridController::logLengthsChecked() const
{
    // The check box is read as text, with 1 for checked. Without a main window the lengths count
    // as not checked.
    return m_state.mainWindow && m_state.mainWindow->controlText(AreaControl::ThreePlusLens) == QLatin1String("1");
}

void PieceGridController::commitText(const QModelIndex &index, const QString &text)
{
    const QString field = fieldOf(index.column());
    if (!field.isEmpty())
        StoreCellVerdict(m_state, m_delegate, m_proxy, index,
                         CheckPieceCell(field, m_delegate->cellKind(index), text, logLengthsChecked()));
}

KeyRule PieceGridController::keyRule(const QModelIndex &index) const
{
    return m_keyRules.of(fieldOf(index.column()));
}

QString PieceGridController::tip(const QModelIndex &index) const
{
    // Reads the row through a const recordset with rowAt, not setPosition, so asking for a tip
    // does not move the current record.
    const Recordset *pieces = m_model->recordset();
    if (!index.isValid() || !pieces || !pieces->isOpen() || index.row() >= pieces->recordCount())
        return QString();
    const int ordinal = pieces->fieldIndex(QStringLiteral("SpeciesCode"));
    // The recordset may have no SpeciesCode field, and then there is no tip.
    if (ordinal < 0)
        return QString();
    try {
        return SpeciesCodeTip(m_state, pieces->rowAt(index.row()).at(ordinal));
    } catch (const Error &) {
        return QString();
    }
}

bool PieceGridController::eventFilter(QObject *watched, QEvent *event)
{
    // The event type first: the watched widgets are compared by address only.
    const QEvent::Type type = event->type();
    // This branch does not return: the view still gets the focus event and does its own handling.
    if (type == QEvent::FocusIn && watched == m_viewFilter.watched()) {
        // Arriving by Tab puts the cursor on the first column that takes input.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && m_proxy->rowCount() > 0) {
            // The row the cursor was in is kept; row 0 is used only when there was no current
            // cell.
            const int row = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : 0;
            m_view->setCurrentIndex(m_proxy->index(row, columnOfField(SpeciesField)));
        }
    }
    if (type == QEvent::KeyPress && watched == m_viewFilter.watched() && !OpenEditor(m_view)
        && RefusesKeyOutsideEditor(m_view, m_delegate, static_cast<QKeyEvent *>(event)))
        return true;   // a refused key opens no cell
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease)
        && watched == m_viewportFilter.watched() && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        // The right button presses nothing in the grid; its release in the species column
        // abandons that cell's edit, as Escape does.
        if (type == QEvent::MouseButtonRelease && m_view->currentIndex().column() == columnOfField(SpeciesField)) {
            QWidget *target = OpenEditor(m_view);
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack. With no editor open, the view gets the Escape.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(target ? target : static_cast<QWidget *>(m_view), &escape);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void PieceGridController::reportFailure(const QString &head, const Error &error)
{
    if (m_state.dialogs)
        m_state.dialogs->message(head + u'\r' + error.errorLine(), MsgButtons::Ok, MsgIcon::Critical, QString());
}

}
