#pragma once

namespace brn::calc {

class AreaRecord;
struct SpeciesParameterRows;

// The area's needle loading, tons per acre: over the composition slots 1 to 3 whose percent
// is set, percent / 100 × the 0-3" area mean × the species' foliage factor at its DBH ×
// NeedlesRetainedPercent / 100. A slot whose code or DBH cannot be read, or whose code is
// in no row of the foliage table, adds nothing.
double NeedleLoading(const SpeciesParameterRows &foliage, const AreaRecord &area, double fine0to3Mean);

}
