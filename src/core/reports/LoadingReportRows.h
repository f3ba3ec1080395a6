#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace brn {
class Connection;
class Recordset;
}

namespace brn::reports {

// The two plot loading tables: the planar-intercept one leads with the plot number, the
// photo-series one with the plot number and the plot's photos. From there on both have
// the same fifteen value columns.
enum class LoadingTable { PlanarIntercept, PhotoSeries };

// Number of columns before the first size class, and of the whole table.
int LeadColumns(LoadingTable table);
int LoadingColumns(LoadingTable table);

// The fifteen value columns of a plot or of the area means: the three fine classes and
// their total, the four 3.1"+ classes and their total, the plot total, herb, shrub and
// live total, the duff and fuel-bed depths. The area's live total is its stored TotLive
// in the planar-intercept table, the sum of herb and shrub in the photo-series table.
QStringList LoadingValueCells(LoadingTable table, const Recordset &rs, bool areaMeans);

// A plot row from the current row of a plot recordset.
QStringList LoadingPlotRow(LoadingTable table, const Recordset &plot);
// Mean, S.D., S.E. and % Err rows from the current inventory-area row.
QList<QStringList> LoadingStatisticRows(LoadingTable table, const Recordset &area);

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
