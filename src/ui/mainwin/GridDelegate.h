#pragma once
#include "mainwin/GridCellRules.h"
#include "mainwin/GridColumns.h"

#include <QStyledItemDelegate>
#include <functional>

namespace brn {

// Draws and edits the cells of a recordset grid column by column: number formats,
// alignment, cell buttons, typed-key rules and masks (colours come from the model). What
// a committed text becomes is the owner's business (commitText).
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
    };

    explicit GridDelegate(QObject *parent = nullptr);

    void setColumns(const GridColumns &columns);
    const GridColumns &columns() const { return m_columns; }
    void setNumberFormat(int column, const QString &format);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Whether a typed character may go into the cell (key rule, mask and data width).
    bool acceptsKey(const QModelIndex &index, const QString &current, int replacedLength, const QString &typed) const;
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
    // Tab left this cell's editor after its text was committed (see Hooks::leavesOnTab).
    void tabbedOut(const QModelIndex &index);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const GridColumn *column(const QModelIndex &index) const;
    QModelIndex editorIndex(QWidget *editor) const;

    GridColumns m_columns;
    Hooks m_hooks;
};

// A stored value as the editor starts with it: numbers without grouping, as stored.
QString EditText(const QVariant &value);

}
