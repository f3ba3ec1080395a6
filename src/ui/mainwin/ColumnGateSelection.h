#pragma once
#include <QItemSelectionModel>

namespace brn {

class GridColumnProxy;

// The selection model of a grid with a column gate: no cell of a column that the gate
// refuses becomes current, whatever moves the cursor (mouse, keys, code). A move into such
// a column lands on the same row in the column that was current, or else in the fallback.
class ColumnGateSelection : public QItemSelectionModel {
    Q_OBJECT
public:
    ColumnGateSelection(GridColumnProxy *model, int fallbackColumn, QObject *parent);

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override;

private:
    QModelIndex admitted(const QModelIndex &index) const;

    GridColumnProxy *m_columns;
    int m_fallbackColumn;
};

}
