#include "support/FormatFixed.h"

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

}
