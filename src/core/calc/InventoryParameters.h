#pragma once

namespace brn {
struct CalcInputs;
}

namespace brn::calc {

class AreaRecord;
struct CalcState;

// Sets what every plot of a planar-intercept run shares: transect lengths, class breaks,
// composition-weighted squared-diameter coefficients and the non-horizontal correction
// factors of the age class. Needs the species rows loaded. Returns false, with nothing
// else to be done by the run, when the age class is outside 0 to 4.
bool SetInventoryParameters(CalcState &state, const AreaRecord &area, const CalcInputs &inputs);

}
