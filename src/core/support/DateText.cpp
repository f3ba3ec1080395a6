#include "support/DateText.h"

#include <QCalendar>
#include <QDateTime>

namespace brn {

// Two-digit years name the years 1930 to 2029. Qt reads yy as 19yy, and 1900 has no 29
// February: the fields are read in the Julian calendar, where every fourth year has one,
// and the day is then made in its own year of the common calendar (invalid if it has none).
static QDate withTwoDigitYear(const QLocale &locale, const QString &text, const QString &form)
{
    const QCalendar julian(QCalendar::System::Julian);
    const QDate read = locale.toDate(text, form, julian);
    if (!read.isValid())
        return {};
    const QCalendar::YearMonthDay parts = julian.partsFromDate(read);
    return QDate(parts.year < 1930 ? parts.year + 100 : parts.year, parts.month, parts.day);
}

// The form with every year field (a run of y outside quoted text) written with `digits` y's.
static QString withYearDigits(const QString &form, int digits)
{
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < form.size(); ++i) {
        const QChar c = form.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u'y') {
            result += c;
            continue;
        }
        while (i + 1 < form.size() && form.at(i + 1) == u'y')
            ++i;
        result += QString(digits, u'y');
    }
    return result;
}

std::optional<QDate> ParseDateText(const QString &text, const QLocale &desktop)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const char *form : {"M/d/yyyy", "M/d/yy", "yyyy-M-d", "yyyy/M/d", "M-d-yyyy"}) {
        const QString f = QString::fromLatin1(form);
        const QDate date = f.contains(QLatin1String("yyyy")) ? QLocale::c().toDate(t, f)
                                                             : withTwoDigitYear(QLocale::c(), t, f);
        if (date.isValid())
            return date;
    }
    const QDateTime stamp = QDateTime::fromString(t, Qt::ISODate);
    if (stamp.isValid())
        return stamp.date();
    // The desktop's short form, whichever year length it writes, read with either.
    const QString shortForm = desktop.dateFormat(QLocale::ShortFormat);
    const QDate full = desktop.toDate(t, withYearDigits(shortForm, 4));
    if (full.isValid())
        return full;
    const QDate twoDigit = withTwoDigitYear(desktop, t, withYearDigits(shortForm, 2));
    if (twoDigit.isValid())
        return twoDigit;
    return std::nullopt;
}

QString ShownDateText(const QDate &date)
{
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

QString StoredDateText(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

}
