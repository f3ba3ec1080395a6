#include "mainwin/GridDelegate.h"
#include "mainwin/GridSetup.h"
#include "mainwin/UserEditRule.h"
#include "support/VbConversions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QToolTip>

#include <utility>

namespace brn {

namespace {
const char *const OriginalText = "brnOriginalText";
const char *const EditorRow = "brnRow";
const char *const EditorColumn = "brnColumn";
}

GridDelegate::GridDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void GridDelegate::setColumns(const GridColumns &columns)
{
    m_columns = columns;
}

void GridDelegate::setNumberFormat(int column, const QString &format)
{
    if (column >= 0 && column < m_columns.size())
        m_columns[column].numberFormat = format;
}

const GridColumn *GridDelegate::column(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return nullptr;
    return &m_columns[index.column()];
}

CellKind GridDelegate::cellKind(const QModelIndex &index) const
{
    const KeyRule rule = m_hooks.keyRule ? m_hooks.keyRule(index) : KeyRule::AnyKey;
    const GridColumn *c = column(index);
    if (c)
        return CellKindOf(*c, rule);
    CellKind kind;
    kind.rule = rule;
    return kind;
}

bool GridDelegate::takesTypedText(const QModelIndex &index, const QString &current, const TextEdit &edit,
                                  NumberEntry *entry)
{
    const CellKind kind = cellKind(index);
    const EditVerdict verdict = CellEdit(kind, current, edit);
    if (!verdict.accepted && !verdict.message.isEmpty()) {
        if (entry && kind.numeric() && edit.inserted.size() == 1)
            entry->keyRefused(edit.inserted.at(0), verdict.refusal, verdict.message);
        emit keyRefused(index, verdict.message);
    }
    return verdict.accepted;
}

bool GridDelegate::takesKeyOnClosedCell(const QModelIndex &index, const QString &typed)
{
    const ClosedCellSeparator before = std::exchange(m_closedCellSeparator, {});
    if (!index.isValid() || typed.isEmpty())
        return true;
    const bool sameCell = before.row == index.row() && before.column == index.column();
    // The entry this key would begin: a separator refused on the closed cell goes on to the
    // entry that the next key it takes opens.
    NumberEntry entry;
    entry.begin(QString(), sameCell ? before.message : QString());
    const bool taken = takesTypedText(index, QString(), TextEdit{0, 0, typed}, &entry);
    if (!entry.refusedSeparator().isEmpty())
        m_closedCellSeparator = {index.row(), index.column(), entry.refusedSeparator()};
    return taken;
}

void GridDelegate::valueStored(const QModelIndex &cell)
{
    // A value refused on its way into this cell is said until a good one is stored there;
    // what keys this edit dropped stays said while the edit lasts.
    if (m_held.holds(cell) && !m_held.untilEditEnds)
        releaseStatus(true);
}

void GridDelegate::holdStatus(const QModelIndex &cell, bool untilEditEnds)
{
    m_held = {cell.row(), cell.column(), untilEditEnds};
    emit statusHeld();
}

void GridDelegate::releaseStatus(bool clear) const
{
    // Called from Qt's const editor hooks: the hold is the delegate's own state.
    m_held = {};
    emit const_cast<GridDelegate *>(this)->statusReleased(clear);
}

QString GridDelegate::cellText(const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    initStyleOption(&option, index);
    return option.text;
}

QRect GridDelegate::buttonRect(const QRect &cell)
{
    const int side = std::min(cell.height(), 18);
    return QRect(cell.right() - side + 1, cell.top() + (cell.height() - side) / 2, side, side);
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (m_hooks.beforeEdit && !m_hooks.beforeEdit(index))
        return nullptr;
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    const GridColumn *c = column(index);
    editor->setAlignment((c && c->alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    editor->setProperty(EditorRow, index.row());
    editor->setProperty(EditorColumn, index.column());
    // Every change meets the cell's rule: pastes by key, menu or middle button, drops, and the
    // typed keys that the event filter has judged first (a refused one keeps the selection).
    auto *self = const_cast<GridDelegate *>(this);
    new UserEditRule(
        editor,
        [self, editor](const QString &before, const TextEdit &edit) {
            return CellEdit(self->cellKind(self->editorIndex(editor)), before, edit);
        },
        [self, editor](const QString &message) { emit self->keyRefused(self->editorIndex(editor), message); },
        [self, editor](const QString &, const TextEdit &edit, const QString &after) {
            self->m_entries[editor].changeTaken(edit, after);
        });
    return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    const QString text = vb::plainText(index.data(Qt::EditRole));
    line->setText(text);
    line->setProperty(OriginalText, text);
    line->selectAll();
    const bool separatorBefore = m_closedCellSeparator.row == index.row()
                                 && m_closedCellSeparator.column == index.column();
    m_entries[editor].begin(text, separatorBefore ? m_closedCellSeparator.message : QString());
    m_closedCellSeparator = {};
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    const QString text = line->text();
    const QString original = line->property(OriginalText).toString();
    NumberEntry &entry = m_entries[editor];
    const QString notTheNumberTyped = entry.commitRefusal(text);
    // A text the owner refuses anyway is left to it, which says its own why.
    if (!notTheNumberTyped.isEmpty() && (!m_hooks.storesText || m_hooks.storesText(index, text))) {
        // The cell keeps its value; an editor left open shows it again.
        line->setText(original);
        entry.begin(original);
        emit const_cast<GridDelegate *>(this)->commitRefused(index, notTheNumberTyped);
        return;
    }
    // Nothing typed, nothing stored; a value typed over itself is stored, as the user's.
    if (text == original && !line->isModified())
        return;
    line->setProperty(OriginalText, text);
    line->setModified(false);
    const QScopedValueRollback<const QWidget *> storing(m_storing, editor);
    if (m_hooks.commitText)
        m_hooks.commitText(index, text);
    else
        model->setData(index, text);
}

void GridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    m_entries.remove(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
    if (m_held.untilEditEnds && m_held.holds(index))
        releaseStatus(false);
    if (m_hooks.editEnded)
        m_hooks.editEnded(index);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const GridColumn *c = column(index);
    if (!c)
        return;
    // The stored value in this grid's current format (a new piece row turns some to "##0").
    option->text = FormatGridValue(index.data(Qt::EditRole), c->numberFormat);
    option->displayAlignment = (c->alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const GridColumn *c = column(index);
    if (!c || !c->cellButton) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem textOption = option;
    textOption.rect.setRight(buttonRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(painter, textOption, index);

    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
    QStyleOption arrow;
    arrow.rect = button.rect.adjusted(4, 4, -4, -4);
    arrow.state = QStyle::State_Enabled;
    arrow.palette = option.palette;
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, option.widget);
}

bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        m_closedCellSeparator = {};   // a cell opened by the mouse begins afresh
    const GridColumn *c = column(index);
    if (c && c->cellButton
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
            || event->type() == QEvent::MouseButtonDblClick)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            if (event->type() == QEvent::MouseButtonRelease)
                emit buttonClicked(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool GridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    if (event && event->type() == QEvent::ToolTip && m_hooks.tip && index.isValid()) {
        const QString tip = m_hooks.tip(index);
        if (!tip.isEmpty()) {
            QToolTip::showText(event->globalPos(), tip, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QModelIndex GridDelegate::editorIndex(QWidget *editor) const
{
    // An editor lives on the view's viewport.
    QWidget *viewport = editor->parentWidget();
    auto *view = qobject_cast<QAbstractItemView *>(viewport ? viewport->parentWidget() : nullptr);
    if (!view || !view->model())
        return {};
    return view->model()->index(editor->property(EditorRow).toInt(), editor->property(EditorColumn).toInt());
}

bool GridDelegate::eventFilter(QObject *watched, QEvent *event)
{
    auto *line = qobject_cast<QLineEdit *>(watched);
    if (line && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on as Tab does: the editor is stored and closed once, here, and
            // nothing is left queued for it after the view has let it go.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            return eventFilter(watched, &tab);
        }
        if (const int direction = ControlTabDirection(key)) {
            // Out of the grid: the cell is stored as Tab would store it.
            auto *view = qobject_cast<QAbstractItemView *>(line->parentWidget() ? line->parentWidget()->parentWidget() : nullptr);
            emit commitData(line);
            emit closeEditor(line, QAbstractItemDelegate::NoHint);
            if (view)
                FocusNextControl(view, direction > 0);
            return true;
        }
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && m_hooks.leavesOnTab) {
            const QModelIndex index = editorIndex(line);
            if (m_hooks.leavesOnTab(index)) {
                emit commitData(line);
                emit closeEditor(line, QAbstractItemDelegate::NoHint);
                emit tabbedOut(index);
                return true;
            }
        }
        const QString typed = key->text();
        if (m_held.row >= 0 && !typed.isEmpty() && !m_held.holds(editorIndex(line)) && key->key() != Qt::Key_Tab
            && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Escape)
            releaseStatus(true);   // the user edits another cell: the message goes
        // Delete, Escape and the shortcuts carry control characters: keys, not typing.
        const QString character = TypedText(key);
        if (!character.isEmpty()) {
            const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
            const TextEdit typing{at, int(line->selectedText().size()), character};
            if (!takesTypedText(editorIndex(line), line->text(), typing, &m_entries[line]))
                return true;   // a refused key is dropped
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

}
