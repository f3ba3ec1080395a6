/*
 * Turns stored field values into optional numbers and into the label texts built from them.
 * ChartNumber decides what counts as a number, and the plot and break texts go through it, so a
 * missing value becomes empty text there.
 */
#include "charts/ChartNumbers.h"
#include "support/FormatFixed.h"

#include <QLocale>
#include <cmath>

namespace brn {

std::optional<double> ChartNumber(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // Text is parsed apart from other types so that blanks around it are dropped first.
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);   // C locale
        return ok ? std::optional<double>(number) : std::nullopt;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

QString PlotNumberLabel(const QVariant &plotNumber)
{
    const std::optional<double> number = ChartNumber(plotNumber);
    if (!number)
        return {};
    const double whole = std::round(*number);   // halves away from zero, as the pattern does
    // Rounding -0.4 gives negative zero, which would print as "-0"; the comparison swaps in plain
    // 0.
    return QString::number(whole == 0 ? 0.0 : whole, 'f', 0);
}

namespace {

QString plainNumber(double value)
{
    if (value == 0)
        return QStringLiteral("0");   // no "-0"
    // Fifteen digits hide binary rounding: 0.2 + 0.1 prints as 0.3 rather than
    // 0.30000000000000004.
    return QString::number(value, 'g', 15);
}

}

QString BreakText(const QVariant &classBreak)
{
    const std::optional<double> value = ChartNumber(classBreak);
    return value ? plainNumber(*value) : QString();
}

QString NextBoundText(const QVariant &classBreak)
{
    const std::optional<double> value = ChartNumber(classBreak);
    return value ? plainNumber(*value + 0.1) : QString();
}

QString DecimalText(double value, int decimals)
{
    return FormatFixed(value, 1, decimals).trimmed();
}

}
