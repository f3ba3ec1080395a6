#pragma once
#include "mainwin/PieceRows.h"
#include "support/ScopedEventFilter.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTreeWidget>

class QWidget;

namespace brn {

// The piece grid's species pick list: a two-column list ("Species", "Code") that opens
// upwards over a grid cell, reports the entry clicked and hides when it loses the focus.
// It drives the window's own list when given one, else a list of its own.
class SpeciesPickList : public QObject {
    Q_OBJECT
public:
    explicit SpeciesPickList(QObject *parent = nullptr);
    ~SpeciesPickList() override;

    // Uses the window's list (filled by the window) instead of an own one.
    void useList(QTreeWidget *list);
    // Fills the own list; a window's list is left to its window.
    void fill(const QVector<SpeciesPickEntry> &entries);
    bool ownsList() const { return m_owned; }

    // Shows the list on host's top-level window with its bottom edge at the bottom of cell
    // (host coordinates) and its left edge at the cell's left.
    void showOver(QWidget *host, const QRect &cell);
    void hide();
    bool isShown() const;
    QTreeWidget *list() const { return m_list; }
    // The list's width: its first column and a margin of 300 twips.
    static int listWidth(const QTreeWidget *list);

signals:
    void chosen(const brn::SpeciesPickEntry &entry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ensureList(QWidget *host);
    void attach(QTreeWidget *list);
    void onItem(QTreeWidgetItem *item);

    QPointer<QTreeWidget> m_list;
    bool m_owned = false;
    QVector<SpeciesPickEntry> m_pending;
    bool m_hasPending = false;
    ScopedEventFilter m_listFilter;   // removed before the list or this object goes
};

}
