/*
 * Reads stored values and typed text as numbers by one strict rule, kept in NumberInText(): the
 * whole trimmed text must be a number. The variant functions build on it, and BoxNumber() falls
 * back on the looser vb::Val().
 */
#include "support/StoredNumber.h"
#include "support/VbConversions.h"

#include <cmath>

namespace brn {

std::optional<double> NumberInText(const QString &text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);   // C locale
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

namespace {

bool isNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return true;
    // Other types are judged by their text: a bool reads as "true" and so holds no number.
    default:
        return false;
    }
}

}

std::optional<double> StoredNumber(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (isNumberType(value))
        return value.toDouble();
    return NumberInText(value.toString());
}

bool HoldsNoNumber(const QVariant &value)
{
    if (!value.isValid() || value.isNull() || isNumberType(value))
        return false;
    const QString text = value.toString();
    return !text.trimmed().isEmpty() && !NumberInText(text);
}

double BoxNumber(const QString &text)
{
    if (const std::optional<double> number = NumberInText(text))
        return *number;
    return vb::Val(text);
}

QString ShownStoredText(const QString &text)
{
    constexpr int MostShown = 40;
    QString shown;
    for (const QChar c : text)
        shown += c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
            ? QChar(u' ') : c;
    // Each control character became one space, so the length is unchanged; a longer text ends up
    // as 40 characters and three dots.
    if (shown.size() > MostShown)
        shown = shown.left(MostShown) + QStringLiteral("...");
    return shown;
}

}
