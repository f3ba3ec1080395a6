#pragma once
#include "calc/CalcResult.h"

namespace brn {
struct AppState;
struct CalcInputs;
}

namespace brn {

// The planar-intercept loadings of the open inventory: every plot's fine and 3.1+
// loadings, volumes, piece counts and totals, every piece row's share, and the area means,
// statistics and needle loading. Writes through state.gConnInventory and leaves the
// transaction (and the refresh of the recordsets) to its caller; nothing is written unless
// the result is Done. Throws brn::Error when the species table cannot be loaded or a
// statement fails.
CalcResult CalcPlanarIntercept(AppState &state, const CalcInputs &inputs);

}
