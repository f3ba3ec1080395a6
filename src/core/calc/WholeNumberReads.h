#pragma once
#include <QString>

namespace brn::calc {

// The calculation reads some numbers as whole 16-bit numbers: the inventory area's transect
// lengths, class breaks, composition percents and composition diameters (DBH), and a plot's
// particle counts. Such a value is read as shown only when it is a whole number from -32768
// to 32767: 6.6 would be used as 7, 0.4 as 0 and 32768 as 0. The boxes and cells that take
// these values accept whole numbers only; the import refuses any other value and the
// validation names one that another tool stored, so no loading is computed from a number
// other than the one the user sees.

enum class WholeReadFault {
    None,         // read as it stands
    NotWhole,     // rounded to the nearest whole number
    OutOfRange,   // beyond the 16-bit range: read as 0
};

WholeReadFault WholeReadFaultOf(double value);

constexpr int LargestWholeRead = 32767;
constexpr int SmallestWholeRead = -32768;

// The ending of a message naming such a value, after "<name> holds <value>": ", which is not
// a whole number (the calculation would use 7)." or ", which is more than 32767 (the
// calculation would use 0)."; empty for a value read as it stands.
QString WholeReadFaultText(double value);

// Whether the calculation reads an InventoryArea or Plot field so (the name in any case).
bool IsReadAsWholeNumber(const QString &field);

}
