#pragma once
#include <QString>

namespace brn {

// value rounded to `decimals`, right-aligned in integerDigits + decimals + 1 characters,
// never cut; C locale, no thousands separators.
QString FormatFixed(double value, int integerDigits, int decimals);

// As FormatFixed, but a value with more decimals than `decimals` shows them all (as held,
// to at most 15 significant digits) rather than rounded: 2.5 with no decimals is "2.5",
// 1.236 with two "1.236"; a value with fewer shows as FormatFixed has it. The field
// keeps FormatFixed's width.
QString FormatAsStored(double value, int integerDigits, int decimals);

}
