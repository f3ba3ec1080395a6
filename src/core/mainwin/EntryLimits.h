#pragma once
#include <QString>
#include <optional>

namespace brn {

// The largest number, in size, that a data-entry cell of the plot or piece grid takes for
// a field: as many digits as the cell lets a user type (its edit mask, else its data
// width), and for a plot number no more than MaxPlotNumber. Fields without such a cell
// have no limit (nullopt). Field names in any case.
std::optional<double> LargestEntry(const QString &field);

// Whether a number may be stored in a field: finite, and no larger in size than the
// field's LargestEntry. The grids and the import judge their numbers by it.
bool EntryInRange(const QString &field, double value);

// The refusal of a number out of range, as the grids' status line shows it.
QString OutOfRangeMessage(const QString &field, const QString &text);

}
