/*
 * Runs the grid of plots and keeps its current row in step with the position of the plot
 * recordset. When the user moves, onCurrentChanged positions the recordset and has the pieces
 * reloaded; when code moves the record, showCurrentPlot moves the cursor with m_following set, so
 * that onCurrentChanged does not answer. The commands that add, copy, sort or delete plots commit
 * the open cell first, then change the records, then bring cursor and pieces after them. The
 * inventory kind decides which columns the cursor may enter and how a typed value is checked.
 */
#include "mainwin/PlotGridController.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"
#include "inventory/RecordsetModel.h"
#include "inventory/SystemHelpers.h"
#include "mainwin/ColumnGateSelection.h"
#include "mainwin/GridCellCommit.h"
#include "mainwin/GridColumnProxy.h"
#include "mainwin/GridDelegate.h"
#include "mainwin/GridSetup.h"
#include "mainwin/PieceGridController.h"
#include "mainwin/PieceRows.h"
#include "mainwin/PlotRows.h"
#include "photos/AcceptedPlotValues.h"
#include "support/Error.h"
#include "support/UserDialogs.h"
#include "support/WindowHelpers.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace brn {

namespace {
const QString PlotNumberField = QStringLiteral("PlotNumber");
const QString ShrubField = QStringLiteral("WoodyTonsPerAcre");
}

PlotGridController::PlotGridController(AppState &state, QTableView *grdPlot, QObject *parent)
    : QObject(parent), m_state(state), m_view(grdPlot), m_delegate(new GridDelegate(this)),
      m_columns(PlotGridColumns())
{
    // The handlers are matched by position. The two empty slots are those the piece grid uses for
    // its tips and for the end of an edit.
    const GridModels models = SetUpGrid(m_view, m_columns, m_delegate, {
        [this](const QModelIndex &index) { return beforeEdit(index); },
        [this](const QModelIndex &index, const QString &text) { commitText(index, text); },
        [this](const QModelIndex &index) { return keyRule(index); },
        [this](const QModelIndex &index) { return leavesOnTab(index); },
        {},
        {},
        [this](const QModelIndex &index, const QString &text) {
            // The same check as in commitText, without storing. It depends on the inventory kind
            // as well as on the field.
            const QString field = fieldOf(index.column());
            return !field.isEmpty()
                   && CheckPlotCell(m_state.gInventoryType, field, m_delegate->cellKind(index), text).accepted;
        },
    }, this);
    m_model = models.records;
    m_proxy = models.columns;

    // No cell of the other inventory kind's columns becomes current, hidden or not.
    m_gates = {PlotColumnGate(m_columns, InventoryKind::PlanarIntercept),
               PlotColumnGate(m_columns, InventoryKind::PhotoSeries)};
    // columnPasses looks up the inventory kind each time it is asked, so the gate follows a change
    // of kind without being set again.
    m_proxy->setColumnGate([this](int column) { return columnPasses(column); });
    QItemSelectionModel *ungated = m_view->selectionModel();
    m_view->setSelectionModel(new ColumnGateSelection(m_proxy, columnOfField(PlotNumberField), m_view));
    // setSelectionModel does not delete the model it replaces, so the old one is deleted here,
    // after the view has let go of it.
    delete ungated;
    // A column header that highlights nothing needs no selection; given the grid's, Qt asks
    // it about the neighbours of every section painted, and a gated column answers only after
    // walking every row (its cells are disabled).
    if (QHeaderView *columns = m_view->horizontalHeader(); !columns->highlightSections())
        columns->setSelectionModel(new QItemSelectionModel(m_proxy, columns));

    // This has to follow the exchange above: a connection made to the earlier selection model
    // would have gone with it.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &PlotGridController::onCurrentChanged);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &PlotGridController::onModelReset);
    ReportRefusedKeys(m_state, m_delegate);
    connect(m_delegate, &GridDelegate::buttonClicked, this, [this](const QModelIndex &index) {
        if (m_state.gInventoryType != InventoryKind::PhotoSeries)
            return;
        m_view->setCurrentIndex(index);   // the button acts on its own plot
        emit photoDialogRequested();
    });
    connect(m_delegate, &GridDelegate::tabbedOut, this, &PlotGridController::moveToPieceGrid);
    // A row number makes its plot current, as a click in one of its cells does.
    connect(m_view->verticalHeader(), &QHeaderView::sectionPressed, this, [this](int row) {
        m_view->setCurrentIndex(m_proxy->index(row, cursorColumn()));
    });
    m_viewFilter.watch(m_view, this);
    m_viewportFilter.watch(m_view->viewport(), this);
    onModelReset();
}

PlotGridController::~PlotGridController() = default;

bool PlotGridController::columnPasses(int column) const
{
    // The index follows the order in which the constructor fills m_gates: 0 for planar intercept,
    // 1 for any other kind.
    const QVector<bool> &gate = m_gates[planarIntercept() ? 0 : 1];
    return column >= 0 && column < gate.size() && gate[column];
}

int PlotGridController::cursorColumn() const
{
    // The view refuses a cell of a gated column outright, so a move keeps the cursor's
    // column only while the gate lets it pass.
    const QModelIndex current = m_view->currentIndex();
    // The plot number column is the fallback, both without a current cell and when the cursor
    // stands in a column the gate now closes.
    return current.isValid() && columnPasses(current.column()) ? current.column() : columnOfField(PlotNumberField);
}

bool PlotGridController::hasCurrentPlot() const
{
    const Recordset *plots = m_model->recordset();
    // An open recordset can still stand before its first or after its last record, as an empty one
    // does, and then no plot is current.
    return plots && plots->isOpen() && !plots->bof() && !plots->eof();
}

void PlotGridController::bind(Recordset *plots)
{
    m_model->bind(plots, GridFields(m_columns));
}

void PlotGridController::onModelReset()
{
    // The key rules follow the stored types of the open inventory's Plot table.
    const Connection &inventory = m_state.gConnInventory;
    if (m_model->recordset())
        m_keyRules.follow(inventory);
    // The record position leads here: the cursor goes to the recordset's plot, not to the first
    // row as in the piece grid.
    showCurrentPlot();
    emit deletePlotEnabled(hasCurrentPlot());
}

void PlotGridController::setPieceGrid(PieceGridController *pieces)
{
    m_pieces = pieces;
}

void PlotGridController::commitEdits()
{
    CommitOpenEditor(m_view);
}

void PlotGridController::showCurrentPlot()
{
    const int row = hasCurrentPlot() ? m_model->recordset()->position() : -1;
    const int column = cursorColumn();
    // While the flag is set, onCurrentChanged returns at once. Without it, the move would position
    // the recordset again and reload the pieces.
    m_following = true;
    // An invalid index clears the cursor when no plot is current.
    m_view->setCurrentIndex(row < 0 ? QModelIndex() : m_proxy->index(row, column));
    m_following = false;
}

void PlotGridController::setColumnCaption(const QString &field, const QString &caption)
{
    const int column = columnOfField(field);
    // Captions may break lines with a carriage return, while Qt breaks header text at a line feed.
    // replace() works in place, hence the copy of the const caption.
    if (column >= 0)
        m_proxy->setHeaderData(column, Qt::Horizontal, QString(caption).replace(u'\r', u'\n'));
}

void PlotGridController::setColumnVisible(const QString &field, bool visible)
{
    const int column = columnOfField(field);
    if (column >= 0)
        m_view->setColumnHidden(column, !visible);
}

int PlotGridController::columnOfField(const QString &field) const
{
    return ColumnOfField(m_columns, field);
}

bool PlotGridController::planarIntercept() const
{
    return m_state.gInventoryType == InventoryKind::PlanarIntercept;
}

QString PlotGridController::fieldOf(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].dataField : QString();
}

// An Error from AppendPlot is not caught here but passes to addPlot or duplicatePlot, each of
// which reports it in its own way.
void PlotGridController::appendPlotWithPieces()
{
    commitEdits();
    AppendPlot(m_state);
    // The grid has to stand on the new plot before the pieces are added.
    showCurrentPlot();
    if (planarIntercept()) {
        // A planar intercept plot starts with four piece rows. With a piece grid, each addRow also
        // reloads it; without one, the records are added directly and shown by syncPieces below.
        for (int i = 0; i < 4; ++i) {
            if (m_pieces)
                m_pieces->addRow();
            else
                AddPieceRow(m_state);
        }
    }
    syncPieces();
    m_view->setFocus();
    // The pieces are already in step with this plot, so this move to the plot number cell must not
    // reload them again.
    m_following = true;
    m_view->setCurrentIndex(m_proxy->index(m_state.gRsPlot.position(), columnOfField(PlotNumberField)));
    m_following = false;
    showCurrentRowWhole();
}

void PlotGridController::showCurrentRowWhole()
{
    // The new last row is not yet in the grid's scroll range, which the view updates later.
    m_view->doItemsLayout();
    m_view->scrollTo(m_view->currentIndex(), QAbstractItemView::EnsureVisible);
}

void PlotGridController::addPlot()
{
    try {
        appendPlotWithPieces();
    } catch (const Error &e) {
        reportFailure(QStringLiteral("Error while adding a plot:"), e);
    }
}

void PlotGridController::duplicatePlot()
{
    try {
        // Committed before the values are read, so a cell still being edited is copied with its
        // new text.
        commitEdits();
        // A photo choice not accepted yet is not the plot's to copy.
        const Recordset::Row source = AcceptedPlotValues(m_state, m_state.gRsPlot);
        // The source values were taken into a row of their own beforehand, because appending makes
        // the new plot current, and CopyPlotValues then writes into that one.
        appendPlotWithPieces();
        CopyPlotValues(m_state.gRsPlot, source);
        showCurrentPlot();
        showCurrentRowWhole();
    } catch (const Error &e) {
        ShowStatus(m_state, StatusMode::StatusError,
                   QStringLiteral("Can't duplicate. Select a plot first. ") + e.description());
    }
}

void PlotGridController::sortPlots()
{
    try {
        commitEdits();
        SortPlots(m_state);
        // Sorting can give the current plot another row, so the cursor is set from the record
        // position again before the pieces are reloaded.
        showCurrentPlot();
        syncPieces();
    } catch (const Error &e) {
        reportFailure(QStringLiteral("Error while sorting the plots:"), e);
    }
}

void PlotGridController::deletePlot()
{
    FlashButton(qobject_cast<QAbstractButton *>(sender()), false);
    try {
        commitEdits();
        // The pieces' open cell is stored too, while the plot it belongs to is still current.
        if (m_pieces)
            m_pieces->commitEdits();
        // A false answer leaves both grids as they are.
        if (DeleteCurrentPlot(m_state)) {
            showCurrentPlot();
            syncPieces();
        }
    } catch (const Error &e) {
        reportFailure(QStringLiteral("Error while deleting the plot:"), e);
    }
    // Sent after the try block, so the delete button's state is also brought up to date after a
    // failure.
    emit deletePlotEnabled(hasCurrentPlot());
}

void PlotGridController::onCurrentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Three moves are ignored: those made by this class under m_following, those to no cell, and
    // those within one row. Going from row 3, column 1 to row 3, column 2 reloads nothing; going
    // to row 4 does.
    if (m_following || !current.isValid() || (previous.isValid() && current.row() == previous.row()))
        return;
    Recordset *plots = m_model->recordset();
    if (!plots || !plots->isOpen())
        return;
    // The cell left was stored by the view before the cursor moved; the piece grid's edit
    // goes in before its rows are replaced.
    if (m_pieces)
        m_pieces->commitEdits();
    try {
        plots->setPosition(current.row());
    } catch (const Error &e) {
        ShowStatus(m_state, StatusMode::StatusError, e.errorLine());
    }
    // The pieces are synced even if positioning failed; the failure has then been shown in the
    // status line.
    syncPieces();
}

void PlotGridController::syncPieces()
{
    // With no piece grid set, the main window is asked to sync its grids; with neither, nothing
    // happens.
    if (m_pieces)
        m_pieces->sync();
    else if (m_state.mainWindow)
        m_state.mainWindow->syncGrids();
}

bool PlotGridController::beforeEdit(const QModelIndex &)
{
    SetNeedsCalc(m_state);
    return true;
}

void PlotGridController::commitText(const QModelIndex &index, const QString &text)
{
    const QString field = fieldOf(index.column());
    // Goes on only if the text was stored, so a refused value is never passed to PlotValueTyped.
    if (field.isEmpty()
        || !StoreCellVerdict(m_state, m_delegate, m_proxy, index,
                             CheckPlotCell(m_state.gInventoryType, field, m_delegate->cellKind(index), text)))
        return;
    if (m_state.gInventoryType == InventoryKind::PhotoSeries && index.column() != 1) {
        try {
            // PlotValueTyped gets the state and the field but no row, so the edited row's record
            // is made current first. Column 1 is left out of this step.
            m_state.gRsPlot.setPosition(index.row());
            PlotValueTyped(m_state, field);
        } catch (const Error &e) {
            ShowStatus(m_state, StatusMode::StatusError, e.errorLine());
        }
    }
}

KeyRule PlotGridController::keyRule(const QModelIndex &index) const
{
    return m_keyRules.of(fieldOf(index.column()));
}

bool PlotGridController::leavesOnTab(const QModelIndex &index) const
{
    // Tab leaves the plot grid at this column for planar intercept only; in a photo series it
    // keeps its usual way through the cells.
    return planarIntercept() && fieldOf(index.column()).compare(ShrubField, Qt::CaseInsensitive) == 0;
}

void PlotGridController::moveToPieceGrid()
{
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid()) {
        m_following = true;
        // The cursor goes back to the plot number, so that the plot grid is entered there next
        // time. The row stays the same, so the pieces need no reload.
        m_view->setCurrentIndex(m_proxy->index(current.row(), columnOfField(PlotNumberField)));
        m_following = false;
    }
    // The Tab reason matters: the piece grid's event filter looks for it and then puts its cursor
    // in the species column.
    if (m_pieces)
        m_pieces->view()->setFocus(Qt::TabFocusReason);
}

bool PlotGridController::eventFilter(QObject *watched, QEvent *event)
{
    // The event type first: the watched widgets are compared by address only.
    if (event->type() == QEvent::KeyPress && watched == m_viewFilter.watched() && !OpenEditor(m_view)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // This handles Tab on a cell that is not being edited; the delegate's tabbedOut signal
        // leads to the same move. Shift+Tab does not match, as it arrives with a modifier.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && leavesOnTab(m_view->currentIndex())) {
            moveToPieceGrid();
            return true;
        }
        if (RefusesKeyOutsideEditor(m_view, m_delegate, key))
            return true;   // a refused key opens no cell
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_viewportFilter.watched()
        && m_state.gInventoryType == InventoryKind::PhotoSeries) {
        // Returning true keeps the double click from the view, so it opens the photo dialog and
        // not a cell editor.
        emit photoDialogRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void PlotGridController::reportFailure(const QString &head, const Error &error)
{
    if (m_state.dialogs)
        m_state.dialogs->message(head + u'\r' + error.errorLine(), MsgButtons::Ok, MsgIcon::Critical, QString());
}

}
