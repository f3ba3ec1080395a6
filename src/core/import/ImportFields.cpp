#include "import/ImportFields.h"

#include <QRegularExpression>
#include <limits>

namespace brn {

QStringList SplitImportLine(const QString &line)
{
    if (line.isEmpty())
        return {};
    return line.split(u',');
}

// Any white space, a no-break space from a spreadsheet as much as a blank.
static bool isBlank(QChar c)
{
    return c.isSpace();
}

bool IsImportNumeric(const QString &field)
{
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$)"));
    // White space of any kind around the number (a no-break space from a spreadsheet) is
    // passed over, as it is where a stored value is read.
    return number.match(field.trimmed()).hasMatch();
}

namespace {

// The characters of a field that spell its number, blanks passed over; empty when the
// field does not begin with a number.
QString numberText(const QString &field)
{
    QString number;
    bool digits = false, point = false, exponent = false, exponentDigits = false;
    for (const QChar c : field) {
        if (isBlank(c))
            continue;
        const bool digit = c >= u'0' && c <= u'9';
        if (digit) {
            number += c;
            (exponent ? exponentDigits : digits) = true;
        } else if ((c == u'+' || c == u'-') && (number.isEmpty() || (exponent && number.back().toLower() == u'e'))) {
            number += c;
        } else if (c == u'.' && !point && !exponent) {
            number += c;
            point = true;
        } else if ((c == u'e' || c == u'E') && digits && !exponent) {
            number += c;
            exponent = true;
        } else {
            break;
        }
    }
    if (!digits)
        return {};
    if (exponent && !exponentDigits) {
        // "12e" or "12e+" reads as 12
        while (!number.isEmpty() && !number.back().isDigit() && number.back() != u'.')
            number.chop(1);
    }
    return number;
}

}

double ImportValue(const QString &field)
{
    const QString number = numberText(field);
    if (number.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = number.toDouble(&ok);   // QString::toDouble is the C locale
    if (ok)
        return v;
    // Beyond what a double holds: keep the sign, so range tests still fail it.
    return number.startsWith(u'-') ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

bool ImportValueTooSmall(const QString &field)
{
    const QString number = numberText(field);
    bool ok = false;
    // QString::toDouble fails with infinity when a number is too large, with 0 when too small.
    return !number.isEmpty() && number.toDouble(&ok) == 0 && !ok;
}

QString FieldOrEmpty(const QStringList &fields, int k)
{
    return k >= 1 && k <= fields.size() ? fields.at(k - 1) : QString();
}

}
