#pragma once
#include "calc/CalcResult.h"

namespace brn {

struct AppState;

// The photo-series calculation of the open inventory: each plot's totals of the loadings
// copied from its photos, the area means, the statistics and the needle loading (foliage
// factors of the species in use, from state.gRsSpecies). Writes through
// state.gConnInventory and leaves the transaction to its caller. Throws brn::Error on any
// failure, also when the inventory has no plots.
CalcResult CalcPhotoSeriesTotals(AppState &state);

}
