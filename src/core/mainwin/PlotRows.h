#pragma once
#include "inventory/InventoryKind.h"
#include "inventory/Recordset.h"
#include "mainwin/GridCellRules.h"

#include <QString>

namespace brn {

struct AppState;
class Connection;

// Plot numbers are 16-bit: the largest one a plot can get.
constexpr int MaxPlotNumber = 32767;

// The largest stored PlotNumber + 1 (1 when no plot has a number). Throws brn::Error
// (Overflow) when the next number would pass MaxPlotNumber, so nothing is added.
int NextPlotNumber(const Connection &inventory);

// Add Plot: marks the inventory as needing calculation, appends a plot with the next
// number and every entry and result field 0 (labels one blank) and leaves gRsPlot on the
// new plot, last in PlotNumber order. Returns the new plot's ID.
qint64 AppendPlot(AppState &state);

// The values of gRsPlot's current plot; throws brn::Error when there is none.
Recordset::Row CurrentPlotValues(const Recordset &plots);
// Duplicate Plot: writes every field of source but ID and PlotNumber into the current
// plot, leaving the fields whose source value is Null as they are.
void CopyPlotValues(Recordset &plots, const Recordset::Row &source);

// Sort Plot: reads the plot keys again in PlotNumber order; the first plot is current.
void SortPlots(AppState &state);

// Delete Plot: asks "Plot <number>", then "Do you wish to delete these plot records?" on the
// next line (nothing asked without a current plot); on Yes removes the current
// plot and exactly its own 3.1+ pieces in one transaction and says so on the status line.
// Returns true when the plot was deleted. Leaves the pieces recordset closed after a delete.
bool DeleteCurrentPlot(AppState &state);

// What a plot cell of this kind keeps of a committed text, typed or pasted: what keys could
// not have typed into it is refused as they are.
CellVerdict CheckPlotCell(InventoryKind kind, const QString &field, const CellKind &cell, const QString &text);

}
