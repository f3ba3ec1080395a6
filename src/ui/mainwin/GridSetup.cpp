#include "mainwin/GridSetup.h"
#include "inventory/RecordsetModel.h"
#include "mainwin/GridColumnProxy.h"
#include "mainwin/GridDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace brn {

QStringList GridFields(const GridColumns &columns)
{
    QStringList fields;
    for (const GridColumn &c : columns)
        fields << c.dataField;
    return fields;
}

GridModels AdoptGridModels(QTableView *view, const GridColumns &columns, QObject *owner)
{
    if (auto *proxy = qobject_cast<GridColumnProxy *>(view->model()))
        if (auto *records = qobject_cast<RecordsetModel *>(proxy->sourceModel()))
            return {records, proxy};
    GridModels models;
    models.records = new RecordsetModel(owner);
    models.records->bind(nullptr, GridFields(columns));   // the columns exist before any rows
    models.columns = new GridColumnProxy(columns, owner);
    models.columns->setSourceModel(models.records);
    view->setModel(models.columns);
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
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool RefusesKeyOutsideEditor(const QAbstractItemView *view, const GridDelegate *delegate, const QKeyEvent *key)
{
    const QModelIndex current = view->currentIndex();
    const QString typed = key->text();
    return current.isValid() && !typed.isEmpty() && typed.at(0).unicode() >= 32
           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
           && (view->model()->flags(current) & Qt::ItemIsEditable)
           && !delegate->acceptsKey(current, QString(), 0, typed);
}

}
