#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace brn {

struct AppState;
class Connection;
class Recordset;
class ReportFrame;

// The planar-intercept input-data report: parameters, the plot data of every plot, the
// 3.1+ pieces by plot and species, then the notes. Reads no result field.
void WritePIInputReport(AppState &state, ReportFrame &frame);
void PrintPIInputReport(AppState &state, ReportFrame &frame);
// Its plot data table, laid out with its title and captions repeated on every page it
// runs on to.
void WritePIInputPlotTable(AppState &state, ReportFrame &frame);

// The pieces of the report: every piece row with a species under its plot, in ascending
// plot number.
QString InputPiecesQuery();
// How many rows that query gives.
QString InputPiecesCountQuery();

// A plot data row (12 cells) from the current row of a plot recordset.
QStringList PIInputPlotRow(const Recordset &plot);
// The pieces table rows (22 cells: plot, species, 20 pieces); lengths shown with a slash
// when log lengths are entered. Rows without a species name are left out. progress is
// told of every row read, and how many there are; it may throw to stop the reading.
QList<QStringList> PIInputPieceRows(const Connection &inventory, bool withLengths,
                                    const std::function<void(qint64 done, qint64 total)> &progress = {});

}
