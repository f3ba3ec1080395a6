#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace brn::reports {

// The inch mark of the report captions.
inline constexpr char16_t InchMark = u'"';

// A stored value as a fixed-width report cell: a number or numeric text through
// FormatFixed, other text padded on the left to the same width. A value that is not
// there (a statistic left empty for want of plots) gives a blank cell of that width
// rather than a failed report.
QString FixedCell(const QVariant &value, int integerDigits, int decimals);
// The same for a value the user entered or imported, which prints as stored: more
// decimals than the column's are shown, not rounded away (FormatAsStored).
QString StoredCell(const QVariant &value, int integerDigits, int decimals);

// A deviation, standard error or percent error cell, given the standard deviation of its
// quantity: without a deviation (fewer than two values) the error terms are undefined,
// not the 0 stored for them, and print blank like the deviation; otherwise as FixedCell.
QString StatisticCell(const QVariant &value, const QVariant &standardDeviation, int integerDigits, int decimals);

// The sum of stored values as a fixed-width cell; blank when any of them is missing.
QString FixedSum(const QVariantList &values, int integerDigits, int decimals);

// A number in its plain text form (12, 12.5), at most 15 significant digits; Null gives
// an empty text and other text stays as stored.
QString PlainNumberText(const QVariant &value);

// True when the value is Null or text that is blank after trimming.
bool IsBlankText(const QVariant &value);

}
