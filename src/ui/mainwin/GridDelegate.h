#pragma once
#include "mainwin/GridCellRules.h"
#include "mainwin/GridColumns.h"
#include "mainwin/NumberEntry.h"

#include <QHash>

#include <QStyledItemDelegate>
#include <functional>

class QLineEdit;

namespace brn {

// Draws and edits the cells of a recordset grid column by column: number formats,
// alignment, cell buttons, the rules of typed keys and pasted texts, and masks (colours come
// from the model). What a committed text becomes is the owner's business (commitText).
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Hooks {
        // Before an editor opens; false keeps the cell closed.
        std::function<bool(const QModelIndex &)> beforeEdit;
        // A changed text left the editor.
        std::function<void(const QModelIndex &, const QString &)> commitText;
        std::function<KeyRule(const QModelIndex &)> keyRule;
        // Whether Tab in this cell's open editor leaves the grid (tabbedOut) instead of
        // moving to the next cell.
        std::function<bool(const QModelIndex &)> leavesOnTab;
        // The cell's tip; empty: no tip.
        std::function<QString(const QModelIndex &)> tip;
        // The cell's editor has gone, by any way its edit ended (stored, abandoned, or the
        // cursor moved away); the view may still move the cursor for that edit.
        std::function<void(const QModelIndex &)> editEnded;
        // Whether commitText would store this text (none: it would).
        std::function<bool(const QModelIndex &, const QString &)> storesText;
    };

    explicit GridDelegate(QObject *parent = nullptr);

    void setColumns(const GridColumns &columns);
    const GridColumns &columns() const { return m_columns; }
    void setNumberFormat(int column, const QString &format);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // What the cell takes: its key rule, mask and data width.
    CellKind cellKind(const QModelIndex &index) const;
    // Whether typed text may go into the cell as this change of its text current (key rule,
    // mask, data width and largest number), saying why a refused one was not entered
    // (keyRefused) and telling the cell's entry (when given) what it refused. Every other
    // change of an open cell meets the same rule as it lands.
    bool takesTypedText(const QModelIndex &index, const QString &current, const TextEdit &edit,
                        NumberEntry *entry = nullptr);
    // Whether a key typed on the grid with no cell open may open this cell (invalid: no
    // cell to type into); a separator refused here is remembered for the entry that the
    // next key opens in the same cell.
    bool takesKeyOnClosedCell(const QModelIndex &index, const QString &typed);
    // A good value was stored in this cell: the message of a value refused there goes.
    void valueStored(const QModelIndex &cell);

    // The message now on the status line is this cell's: the grid's keys leave it there
    // until a key edits another cell or, with untilEditEnds, until this cell's edit ends
    // (statusHeld, then statusReleased).
    void holdStatus(const QModelIndex &cell, bool untilEditEnds);
    // Whether editor's text is being stored now: the store may bind the grids anew (a
    // working copy moved to one of this run's own), and the editor is the store's to close.
    bool storing(const QWidget *editor) const { return editor && editor == m_storing; }
    // The cell's text as the column shows it.
    QString cellText(const QModelIndex &index) const;
    // The cell button's area within a cell of this rectangle.
    static QRect buttonRect(const QRect &cell);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

signals:
    void buttonClicked(const QModelIndex &index);
    // A typed character or another change (a paste, a drop) was not entered into this cell,
    // for the reason given.
    void keyRefused(const QModelIndex &index, const QString &message);
    // The cell's entry was not stored, as what it holds is not the number typed; the cell
    // keeps its value.
    void commitRefused(const QModelIndex &index, const QString &message);
    // Keys in this grid leave the status line as it is (holdStatus) / no longer do; with
    // clear, a key edited another cell and the held message is to go.
    void statusHeld();
    void statusReleased(bool clear);
    // Tab left this cell's editor after its text was committed (see Hooks::leavesOnTab).
    void tabbedOut(const QModelIndex &index);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const GridColumn *column(const QModelIndex &index) const;
    QModelIndex editorIndex(QWidget *editor) const;
    void releaseStatus(bool clear) const;

    GridColumns m_columns;
    Hooks m_hooks;
    // The cell whose message the status line holds (row -1: none).
    struct HeldStatus {
        int row = -1;
        int column = -1;
        bool untilEditEnds = false;
        bool holds(const QModelIndex &index) const { return index.row() == row && index.column() == column; }
    };
    mutable HeldStatus m_held;
    // The entry of each open editor, from its opening to its end.
    mutable QHash<const QObject *, NumberEntry> m_entries;
    // A separator refused on a closed cell, for the entry the next key opens there.
    struct ClosedCellSeparator {
        int row = -1;
        int column = -1;
        QString message;
    };
    mutable ClosedCellSeparator m_closedCellSeparator;
    mutable const QWidget *m_storing = nullptr;
};

}
