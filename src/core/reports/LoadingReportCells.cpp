/*
 * Turns stored values into the text of report cells. The fixed-width functions share numberOf,
 * which tells a number from a missing or non-numeric value, and differ in what follows: single
 * cells go through numberCell with their formatter, sums add up the numbers, and a statistic looks
 * at its deviation first.
 */
#include "reports/LoadingReportCells.h"
#include "support/FormatFixed.h"

#include <optional>

namespace brn::reports {

namespace {

// Text counts as a number only when all of it parses after trimming: " 12.5 " is 12.5, while "12A"
// gives no number.
std::optional<double> numberOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok ? std::optional<double>(number) : std::nullopt;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

QString blankCell(int integerDigits, int decimals)
{
    // The extra character stands for the decimal point: 4 and 2 digits make 7 blanks.
    return QString(integerDigits + decimals + 1, u' ');
}

QString numberCell(const QVariant &value, int integerDigits, int decimals,
                   QString (*format)(double, int, int))
{
    if (const auto number = numberOf(value))
        return format(*number, integerDigits, decimals);
    if (!value.isValid() || value.isNull())
        return blankCell(integerDigits, decimals);
    // Text longer than the cell is not cut, so it makes the cell wider.
    return value.toString().rightJustified(integerDigits + decimals + 1, u' ');
}

}

QString FixedCell(const QVariant &value, int integerDigits, int decimals)
{
    return numberCell(value, integerDigits, decimals, FormatFixed);
}

QString StoredCell(const QVariant &value, int integerDigits, int decimals)
{
    return numberCell(value, integerDigits, decimals, FormatAsStored);
}

QString StatisticCell(const QVariant &value, const QVariant &standardDeviation, int integerDigits, int decimals)
{
    if (IsBlankText(standardDeviation))
        return blankCell(integerDigits, decimals);
    return FixedCell(value, integerDigits, decimals);
}

QString FixedSum(const QVariantList &values, int integerDigits, int decimals)
{
    double sum = 0;
    for (const QVariant &value : values) {
        const auto number = numberOf(value);
        if (!number)
            return blankCell(integerDigits, decimals);
        // Adds unrounded numbers, so a sum can differ from its printed parts: 0.004 twice prints
        // as 0.00 and 0.00, but the sum as 0.01.
        sum += *number;
    }
    return FormatFixed(sum, integerDigits, decimals);
}

QString PlainNumberText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Fifteen digits hide binary rounding: the sum of 0.1 and 0.2 reads 0.3.
    return ok ? QString::number(number, 'g', 15) : value.toString();
}

bool IsBlankText(const QVariant &value)
{
    return !value.isValid() || value.isNull() || value.toString().trimmed().isEmpty();
}

}
