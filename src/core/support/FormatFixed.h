#pragma once
#include <QString>

namespace brn {

// value rounded to `decimals`, right-aligned in integerDigits + decimals + 1 characters,
// never cut; C locale, no thousands separators.
QString FormatFixed(double value, int integerDigits, int decimals);

}
