/*
 * Turns a plain table view into an editable recordset grid. SetUpGrid() finds or makes the models,
 * gives the delegate its columns and hooks, and only then puts the delegate on the view. The other
 * functions serve a grid in use: they find and store its open editor, put keys typed on a closed
 * cell to the delegate, and carry Ctrl+Tab out to the neighbouring control.
 */
#include "mainwin/GridSetup.h"
#include "inventory/RecordsetModel.h"
#include "mainwin/GridColumnProxy.h"
#include "mainwin/GridDelegate.h"
#include "mainwin/UserEditRule.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace brn {

namespace {

// Ctrl+Tab on a grid with no cell open.
class ControlTabFilter : public QObject {
public:
    explicit ControlTabFilter(QAbstractItemView *grid) : QObject(grid), m_grid(grid) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || watched != m_grid)
            return false;
        const int direction = ControlTabDirection(static_cast<QKeyEvent *>(event));
        if (direction == 0)
            return false;
        FocusNextControl(m_grid, direction > 0);
        return true;
    }

private:
    QAbstractItemView *m_grid;
};

}

QStringList GridFields(const GridColumns &columns)
{
    QStringList fields;
    for (const GridColumn &c : columns)
        fields << c.dataField;
    return fields;
}

GridModels AdoptGridModels(QTableView *view, const GridColumns &columns, QObject *owner)
{
    // Both casts must succeed: a view with another kind of model, or a proxy over another source,
    // falls through and gets new models.
    if (auto *proxy = qobject_cast<GridColumnProxy *>(view->model()))
        if (auto *records = qobject_cast<RecordsetModel *>(proxy->sourceModel()))
            return {records, proxy};
    GridModels models;
    models.records = new RecordsetModel(owner);
    models.records->bind(nullptr, GridFields(columns));   // the columns exist before any rows
    models.columns = new GridColumnProxy(columns, owner);
    models.columns->setSourceModel(models.records);
    view->setModel(models.columns);
    // Widths come last, since the header has no sections to size until the view has its model.
    ApplyColumnWidths(view, columns);
    return models;
}

void SetUpGridBehaviour(QTableView *view, GridDelegate *delegate)
{
    view->setItemDelegate(delegate);
    // One plot or piece row at a time: the commands act on the current row only.
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    view->setTabKeyNavigation(true);
    // The filter is the view's child and goes with it, so nobody has to keep or delete it.
    view->installEventFilter(new ControlTabFilter(view));
    view->setWordWrap(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view->horizontalHeader()->setSectionsMovable(false);
    // Fixed row heights keep scrolling through thousands of rows cheap.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

GridModels SetUpGrid(QTableView *view, const GridColumns &columns, GridDelegate *delegate,
                     GridDelegate::Hooks hooks, QObject *owner)
{
    const GridModels models = AdoptGridModels(view, columns, owner);
    delegate->setColumns(columns);
    delegate->setHooks(std::move(hooks));
    SetUpGridBehaviour(view, delegate);
    return models;
}

QLineEdit *OpenEditor(const QAbstractItemView *view)
{
    if (!view)
        return nullptr;
    // A closed editor is hidden at once and deleted later.
    const auto editors = view->viewport()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
    // isHidden() asks about the editor alone, so one in a grid on a tab not showing still counts
    // as open; isVisible() would miss it.
    for (QLineEdit *editor : editors)
        if (!editor->isHidden())
            return editor;
    return nullptr;
}

void CommitOpenEditor(QAbstractItemView *view)
{
    QLineEdit *editor = OpenEditor(view);
    if (!editor)
        return;
    QAbstractItemDelegate *delegate = view->itemDelegateForIndex(view->currentIndex());
    // Storing can lead back here through a commit of the grids; a second commitData for the same
    // editor would store the cell twice.
    if (const auto *grid = qobject_cast<const GridDelegate *>(delegate); grid && grid->storing(editor))
        return;   // its store, under way, closes it
    // The value is stored while the editor still exists, then the editor is closed; NoHint keeps
    // the view from opening another cell.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool RefusesKeyOutsideEditor(const QAbstractItemView *view, GridDelegate *delegate, const QKeyEvent *key)
{
    const QModelIndex current = view->currentIndex();
    const QString typed = TypedText(key);
    // Typing 5 on an editable cell passes that cell and "5"; on a locked cell, or with no current
    // cell, the delegate gets an invalid index with the same text.
    const bool typing = current.isValid() && !typed.isEmpty() && (view->model()->flags(current) & Qt::ItemIsEditable);
    return !delegate->takesKeyOnClosedCell(typing ? current : QModelIndex(), typed);
}

int ControlTabDirection(const QKeyEvent *key)
{
    if (!(key->modifiers() & Qt::ControlModifier) || (key->modifiers() & Qt::AltModifier))
        return 0;
    // Shift+Tab may arrive as Key_Backtab or as Key_Tab with Shift held; both count as backward.
    if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier)))
        return -1;
    return key->key() == Qt::Key_Tab ? 1 : 0;
}

void FocusNextControl(QAbstractItemView *grid, bool forward)
{
    // The window moves its focus on from its focus widget, the grid, as on a Tab that no
    // control took.
    QWidget *window = grid->window();
    // With an open editor holding the focus, the move would otherwise start from inside the grid.
    if (window->focusWidget() != grid)
        grid->setFocus(Qt::OtherFocusReason);
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(window, &tab);
}

}
