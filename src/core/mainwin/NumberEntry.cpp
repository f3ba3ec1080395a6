#include "mainwin/NumberEntry.h"

#include <algorithm>

namespace brn {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The desktop's separator when it is one character (Qt gives text).
bool isOneOf(QChar c, const QString &separator)
{
    return separator.size() == 1 && separator.at(0) == c;
}

}

bool IsNumberSeparator(QChar c, const QLocale &desktop)
{
    switch (c.unicode()) {
    case u'.':
    case u',':
    case u' ':
    case u'\'':
    case 0x00A0:   // no-break space
    case 0x2019:   // right single quotation mark
    case 0x202F:   // narrow no-break space
        return true;
    default:
        return isOneOf(c, desktop.decimalPoint()) || isOneOf(c, desktop.groupSeparator());
    }
}

QString WithDecimalPoint(const QString &typed, const QLocale &desktop)
{
    const QString point = desktop.decimalPoint();
    if (point.size() != 1 || point.at(0) == u'.')
        return typed;
    QString text = typed;
    text.replace(point.at(0), u'.');
    return text;
}

void NumberEntry::begin(const QString &text, const QString &refusedBefore)
{
    *this = NumberEntry();
    m_open = true;
    m_old = text;
    m_last = text;
    m_separator = refusedBefore;
}

void NumberEntry::keyRefused(QChar key, KeyRefusal why, const QString &message, const QLocale &desktop)
{
    if (!m_open || message.isEmpty())
        return;
    const bool separator = IsNumberSeparator(key, desktop);
    switch (why) {
    case KeyRefusal::OverLimit:
    case KeyRefusal::TooLong:
        // The number typed goes on past what the entry holds.
        if ((isDigit(key) || separator) && m_voided.isEmpty())
            m_voided = message;
        break;
    case KeyRefusal::NotADigit:
    case KeyRefusal::NotANumber:
        if (separator && m_separator.isEmpty())
            m_separator = message;
        break;
    case KeyRefusal::None:
        break;
    }
}

void NumberEntry::changeTaken(const TextEdit &edit, const QString &after)
{
    if (!m_open)
        return;
    // The first change replaces the old value as typing begins; a later one that leaves
    // nothing, or nothing but itself, is a new start.
    const bool afresh = m_changed && (after.isEmpty() || edit.inserted == after);
    m_changed = true;
    m_last = after;
    if (afresh) {
        m_separator.clear();
        m_voided.clear();
        return;
    }
    if (!m_separator.isEmpty() && m_voided.isEmpty() && std::any_of(edit.inserted.cbegin(), edit.inserted.cend(), isDigit))
        m_voided = m_separator;
}

QString NumberEntry::commitRefusal(const QString &text) const
{
    if (!m_open || m_voided.isEmpty() || text != m_last)
        return QString();
    return m_voided + QStringLiteral(", so \"") + OneLine(text) + QStringLiteral("\" was not stored");
}

}
