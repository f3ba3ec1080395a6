#include "inventory/PiecePlots.h"

namespace brn {

// A CAST gives the plot's side numeric affinity, so SQLite reads a PlotID of no type that
// spells a number as that number before it compares, and an index on a typed PlotID still
// serves.

QString PiecesOfPlotCondition()
{
    return QStringLiteral("PlotID = CAST(? AS NUMERIC)");
}

QString PieceOfPlotCondition(const QString &plot, const QString &piece)
{
    return QStringLiteral("%1.PlotID = CAST(%2.ID AS NUMERIC)").arg(piece, plot);
}

QString PlotKeyExpression(const QString &idColumn)
{
    return QStringLiteral("CAST(%1 AS NUMERIC)").arg(idColumn);
}

QString PieceKeyExpression(const QString &plotIdColumn)
{
    // A PlotID equals its own number, under the comparison above, exactly when it is one or
    // spells one.
    return QStringLiteral("(CASE WHEN %1 = CAST(%1 AS NUMERIC) THEN CAST(%1 AS NUMERIC) END)").arg(plotIdColumn);
}

}
