#pragma once
#include "mainwin/GridColumns.h"

#include <QIdentityProxyModel>
#include <functional>

class QTableView;

namespace brn {

// Shows a grid's source model through its column descriptions: header captions (which
// the layout may change with setHeaderData), number formats, cell alignment and locked
// columns. Columns are those of the source, by index.
class GridColumnProxy : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit GridColumnProxy(GridColumns columns, QObject *parent = nullptr);

    const GridColumns &columns() const { return m_columns; }
    int columnOfField(const QString &field) const { return ColumnOfField(m_columns, field); }
    void setColumnLocked(int column, bool locked);
    // Back colour of a whole column (invalid colour: the view's default).
    void setColumnBackground(int column, const QColor &colour);
    // The column gate: a column it refuses holds no cell that may become current, so its
    // cells are neither enabled nor editable (the view's keys and clicks pass over them).
    void setColumnGate(std::function<bool(int column)> passes) { m_gate = std::move(passes); }
    bool columnPasses(int column) const { return !m_gate || m_gate(column); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    GridColumns m_columns;
    QVector<QColor> m_backgrounds;
    std::function<bool(int)> m_gate;
};

// Widths and visibility of the columns as described, on a view showing a GridColumnProxy;
// a column with an edit mask is at least as wide as its mask's digits need (DigitsWidth).
void ApplyColumnWidths(QTableView *view, const GridColumns &columns);
// The column width in which a cell of the view shows this many digits whole, not elided.
int DigitsWidth(const QTableView *view, int digits);

}
