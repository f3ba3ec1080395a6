#pragma once
#include <QString>

namespace brn {

// How a 3.1+ piece row names its plot, the one way the piece grid, Delete Plot, the
// calculation, the validation, the reports and the conversions find a plot's pieces: its
// PlotID equals the plot's ID as numbers, as SQLite compares a number with a text that
// spells one. A piece table that another tool wrote without a type for PlotID may hold the
// ID as a text: '2', ' 2' and '2.0' name plot 2, '2a' names no plot.

// The condition on a piece row that takes the pieces of the plot whose ID is bound to its
// one parameter.
QString PiecesOfPlotCondition();

// The condition that joins a piece row to its plot, each named by its table or alias.
QString PieceOfPlotCondition(const QString &plot, const QString &piece);

// SQL expressions of the number by which that rule matches a plot's ID column and a piece's
// PlotID column: a plot and a piece match when both are equal. A PlotID that names no plot
// gives Null.
QString PlotKeyExpression(const QString &idColumn);
QString PieceKeyExpression(const QString &plotIdColumn);

}
