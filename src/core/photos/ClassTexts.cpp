/*
 * Turns class breaks and other photo numbers into the texts shown for them, and reads such texts
 * back as numbers. The bounds go through plainNumber, whose 15 digits hide binary rounding: 0.2
 * plus 0.1 shows as 0.3.
 */
#include "photos/ClassTexts.h"
#include "charts/SizeClassTexts.h"
#include "support/VbConversions.h"

#include <cmath>

namespace brn {

int BreakCount(const BookBreaks &b)
{
    return LargeClassCount(b.inches4, b.inches5, b.inches6) - 1;
}

// A number in up to 15 significant digits, as the stored data were always shown.
static QString plainNumber(double value)
{
    QString text = QString::number(value, 'g', 15);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString UpperBound(double inches)
{
    QString text = plainNumber(inches);
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    // The sign is already off here, so -0.5 loses its zero as well and gives "-.5", while 0.5
    // gives " .5".
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + text;
}

QString LowerBoundAfter(double inches)
{
    return plainNumber(inches + 0.1);
}

QVariant FormatTwoDecimals(const QVariant &value)
{
    if (vb::isNull(value))
        return {};
    const double number = vb::toDouble(value);
    if (!std::isfinite(number))
        return QString::number(number);
    // Round the value as it reads in 15 digits, so 1.005 is a tie and goes up.
    double hundredths = std::round(QString::number(number * 100.0, 'g', 15).toDouble());
    // For example, -0.001 becomes -0.1 hundredths and rounds to minus zero, which would print with
    // a sign.
    if (hundredths == 0)
        hundredths = 0;   // no "-0.00"
    return QString::number(hundredths / 100.0, 'f', 2);
}

double PanelNumber(const QVariant &text)
{
    return vb::Val(vb::toText(text));
}

bool IsNumberBelowZero(const QVariant &value)
{
    if (vb::isNull(value))
        return false;
    bool ok = false;
    // A text must be a number from end to end: " -2 " counts, "-2 in" leaves ok false.
    const double number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                               : value.toDouble(&ok);
    return ok && number < 0;
}

}
