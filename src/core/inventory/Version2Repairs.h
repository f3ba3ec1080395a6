#pragma once
#include "inventory/InventoryKind.h"

#include <QString>

namespace brn {

class Connection;

// Brings the species of a converted version-2 inventory up to date: each composition
// slot whose code has a lookup Species row gets that row's SpeciesText; for a planar-
// intercept inventory, each piece row whose species is some row's OldSpeciesText gets
// that row's SpeciesText and SpeciesCode. Anything without a lookup row stays as it is.
// Works inside the caller's transaction; throws brn::Error on failure.
void UpdateConvertedSpecies(const Connection &inventory, const Connection &lookup, InventoryKind kind);

// Moves each 3.1+ diameter above 0 and below 4 inches into its plot's 1.1 to 3 inch
// count: the diameter becomes 0 and ParticleCount1_3 one more (a missing count counts
// as 0). Negative diameters are left for the validation to report. Works inside the
// caller's transaction; returns how many diameters moved; throws brn::Error on failure.
int Fix3InchLogs(const Connection &inventory);

// The notice shown once when Fix3InchLogs moved any diameter.
QString threeInchLogNotice();

}
