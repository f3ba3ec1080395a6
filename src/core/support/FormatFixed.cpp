#include "support/FormatFixed.h"

#include <algorithm>
#include <cmath>

namespace brn {

QString FormatFixed(double value, int integerDigits, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // "-0.00" would claim a sign the rounded value does not have.
    if (text.startsWith(u'-') && text.mid(1).remove(u'.').count(u'0') == text.mid(1).remove(u'.').size())
        text.remove(0, 1);
    // A ".00" pattern shows no integer digit for values below 1.
    if (integerDigits == 0 && decimals > 0) {
        if (text.startsWith(QStringLiteral("0.")))
            text.remove(0, 1);
        else if (text.startsWith(QStringLiteral("-0.")))
            text.remove(1, 1);
    }
    const int width = integerDigits + decimals + 1;
    return text.size() >= width ? text : text.rightJustified(width, u' ');
}

namespace {

// The fewest decimals, at least `least`, that show the value as held to 15 significant
// digits.
int decimalsHeld(double value, int least)
{
    if (!std::isfinite(value))
        return least;
    const double held = QString::number(value, 'g', 15).toDouble();
    constexpr int Most = 40;
    for (int decimals = std::max(least, 0); decimals < Most; ++decimals)
        if (QString::number(value, 'f', decimals).toDouble() == held)
            return decimals;
    return Most;
}

}

QString FormatAsStored(double value, int integerDigits, int decimals)
{
    const int shown = decimalsHeld(value, decimals);
    if (shown == decimals)
        return FormatFixed(value, integerDigits, decimals);
    return FormatFixed(value, integerDigits, shown).trimmed().rightJustified(integerDigits + decimals + 1, u' ');
}

}
