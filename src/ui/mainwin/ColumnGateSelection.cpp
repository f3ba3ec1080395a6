/*
 * Keeps the current cell of a grid out of columns that do not pass the proxy's test, by
 * redirecting setCurrentIndex within the requested row.
 */
#include "mainwin/ColumnGateSelection.h"
#include "mainwin/GridColumnProxy.h"

namespace brn {

ColumnGateSelection::ColumnGateSelection(GridColumnProxy *model, int fallbackColumn, QObject *parent)
    : QItemSelectionModel(model, parent), m_columns(model), m_fallbackColumn(fallbackColumn)
{
}

QModelIndex ColumnGateSelection::admitted(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != m_columns || m_columns->columnPasses(index.column()))
        return index;
    const QModelIndex current = currentIndex();
    // The current column is kept if it passes: from column 2, a move to a barred column 5 in row 7
    // lands on row 7, column 2. The fallback is not tested.
    const int column = current.isValid() && m_columns->columnPasses(current.column()) ? current.column()
                                                                                        : m_fallbackColumn;
    return m_columns->index(index.row(), column);
}

void ColumnGateSelection::setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command)
{
    QItemSelectionModel::setCurrentIndex(admitted(index), command);
}

}
