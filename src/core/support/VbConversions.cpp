#include "support/VbConversions.h"
#include "support/Error.h"

#include <cmath>
#include <limits>

namespace brn::vb {

double roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    // So 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(value); // default rounding mode is to nearest, ties to even
}

int16_t CInt(double value)
{
    const double r = roundHalfEven(value);
    // Tested after rounding: 32767.4 passes as 32767, while 32767.5 becomes 32768 and throws. NaN
    // would slip through both comparisons, hence the isfinite test.
    if (!std::isfinite(r) || r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
        throw Error(ErrorNumber::Overflow, QStringLiteral("Overflow"));
    return static_cast<int16_t>(r);
}

double Val(const QString &text)
{
    int i = 0;
    const int n = text.size();
    // Past the end this gives a null character, which matches nothing below, so looking ahead
    // needs no bounds check.
    auto at = [&](int k) { return k < n ? text.at(k) : QChar(); };
    while (i < n && (at(i) == u' ' || at(i) == u'\t' || at(i) == u'\n' || at(i) == u'\r'))
        ++i;
    QString number;
    if (at(i) == u'+' || at(i) == u'-')
        number += text.at(i++);
    bool digits = false, point = false;
    while (i < n) {
        const QChar c = at(i);
        // isDigit() also accepts digits of other scripts, which the C-locale conversion below
        // would refuse.
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            digits = true;
        } else if (c == u'.' && !point) {
            number += c;
            point = true;
        } else {
            // A second point ends the number too: "1.2.3" gives 1.2.
            break;
        }
        ++i;
    }
    if (!digits)
        return 0.0;
    if (at(i) == u'e' || at(i) == u'E') {
        int j = i + 1;
        QString exponent = QStringLiteral("e");
        if (at(j) == u'+' || at(j) == u'-')
            exponent += text.at(j++);
        bool expDigits = false;
        while (j < n && at(j).isDigit() && at(j).unicode() < 128) {
            exponent += at(j++);
            expDigits = true;
        }
        // An exponent counts only with a digit in it, so "12e+" still reads as 12.
        if (expDigits)
            number += exponent;
    }
    bool ok = false;
    const double v = number.toDouble(&ok); // QString::toDouble uses the C locale
    return ok ? v : 0.0;
}

bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

double toDouble(const QVariant &value)
{
    if (isNull(value))
        return 0.0;
    switch (value.typeId()) {
    case QMetaType::QString:
        return Val(value.toString());
    case QMetaType::Bool:
        return value.toBool() ? YesValue : NoValue;
    default:
        return value.toDouble();
    }
}

QString toText(const QVariant &value)
{
    return isNull(value) ? QString() : value.toString();
}

QString plainText(const QVariant &value)
{
    if (isNull(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only the plain space goes; tabs and no-break spaces stay, unlike with QString::trimmed().
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

}
