#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace brn {
class Connection;
class Recordset;
}

namespace brn::reports {

// The body rows of the planar-intercept plot loading table, 16 cells each.
// A plot row from the current row of a plot recordset.
QStringList PILoadingPlotRow(const Recordset &plot);
// Mean, S.D., S.E. and % Err rows from the current inventory-area row.
QList<QStringList> PILoadingStatisticRows(const Recordset &area);

// The body rows of the photo-series plot loading table, 16 cells each.
QStringList PSLoadingPlotRow(const Recordset &plot);
QList<QStringList> PSLoadingStatisticRows(const Recordset &area);

// Needle loading and the totals under a loading table.
struct LoadingTotals {
    QString needles;             // tpaneedles, 4 and 2
    QString needleAndKavel;      // tpatotal + tpaneedles
    QString needleKavelAndLive;  // + herbs and shrubs
};
// fixedWidth: the photo-series report writes its totals in the fixed 7-character field,
// the planar-intercept report as the bare number.
LoadingTotals LoadingTotalLines(const Recordset &area, bool fixedWidth);

// Rows of every plot of a plot recordset, walked on a clone so the caller's row stays.
template <typename RowOf>
QList<QStringList> AllPlotRows(const Recordset &plots, RowOf rowOf);

}

#include "inventory/Recordset.h"

template <typename RowOf>
QList<QStringList> brn::reports::AllPlotRows(const Recordset &plots, RowOf rowOf)
{
    QList<QStringList> rows;
    Recordset walk = plots.clone();
    if (walk.recordCount() > 0) {
        for (walk.moveFirst(); !walk.eof(); walk.moveNext())
            rows << rowOf(walk);
    }
    return rows;
}
