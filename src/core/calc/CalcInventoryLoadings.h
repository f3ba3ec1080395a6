#pragma once
#include "calc/CalcInputs.h"
#include "calc/CalcResult.h"

namespace brn {

struct AppState;

// The fuel loading calculation of the open inventory: the planar-intercept loadings when
// state.gInventoryType is PlanarIntercept, the photo-series totals otherwise. All results
// are written in one transaction, so either every result is stored or none is; then the
// area, plot and piece recordsets are read again (keeping their current rows) so bound
// views show the results. Pending edits of those recordsets are stored first.
// Only a Done result wrote anything; on the others the inventory still needs a calculation.
CalcResult CalcInventoryLoadings(AppState &state, const CalcInputs &inputs);

// The calculation and its transaction alone, for callers without bound recordsets.
CalcResult WriteInventoryLoadings(AppState &state, const CalcInputs &inputs);
// Reads the area, plot and piece recordsets again, each keeping its current row.
void RefreshCalculatedRecordsets(AppState &state);

}
