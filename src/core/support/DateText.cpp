#include "support/DateText.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

namespace brn {

namespace {

enum class Field { Day, Month, MonthName, Year };

// A date form taken apart: its three fields in order and the literal text before, between
// and after them (literals[0] before the first field, literals[3] after the last).
struct DateForm {
    std::array<Field, 3> fields{};
    std::array<QString, 4> literals;
    bool fourDigitYearOnly = false;

    bool numeric() const
    {
        return std::find(fields.begin(), fields.end(), Field::MonthName) == fields.end();
    }
};

// The form of a Qt date format with exactly one day, one month and one year; nullopt for
// any other (a weekday, a missing or doubled field).
std::optional<DateForm> splitForm(const QString &format)
{
    DateForm form;
    int count = 0;
    QString literal;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            // Quoted text; two quotes stand for one.
            qsizetype j = i + 1;
            if (j < format.size() && format.at(j) == u'\'') {
                literal += u'\'';
                i = j + 1;
                continue;
            }
            for (; j < format.size(); ++j) {
                if (format.at(j) != u'\'') {
                    literal += format.at(j);
                } else if (j + 1 < format.size() && format.at(j + 1) == u'\'') {
                    literal += u'\'';
                    ++j;
                } else {
                    break;
                }
            }
            i = j + 1;
            continue;
        }
        if (c != u'd' && c != u'M' && c != u'y') {
            literal += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if ((c == u'd' && run > 2) || count == 3)
            return std::nullopt;
        form.literals[count] = literal;
        literal.clear();
        form.fields[count++] = c == u'd' ? Field::Day : c == u'y' ? Field::Year
                                                      : run > 2 ? Field::MonthName : Field::Month;
        i += run;
    }
    if (count != 3)
        return std::nullopt;
    form.literals[3] = literal;
    const auto has = [&form](Field f) { return std::find(form.fields.begin(), form.fields.end(), f) != form.fields.end(); };
    if (!has(Field::Day) || !has(Field::Year) || (!has(Field::Month) && !has(Field::MonthName)))
        return std::nullopt;
    return form;
}

DateForm fixedForm(Field first, Field second, Field third, const QString &mark)
{
    DateForm form;
    form.fields = {first, second, third};
    form.literals = {QString(), mark, mark, QString()};
    return form;
}

const DateForm &usForm()
{
    static const DateForm form = fixedForm(Field::Month, Field::Day, Field::Year, QStringLiteral("/"));
    return form;
}

const DateForm &isoForm()
{
    static const DateForm form = [] {
        DateForm f = fixedForm(Field::Year, Field::Month, Field::Day, QStringLiteral("-"));
        f.fourDigitYearOnly = true;
        return f;
    }();
    return form;
}

// The desktop's short form when it is one of day, month and year; nullopt otherwise (the C
// locale's has a month name).
std::optional<DateForm> desktopForm(const QLocale &desktop)
{
    return splitForm(desktop.dateFormat(QLocale::ShortFormat));
}

// The order in which the desktop writes numeric dates: its own, or the US one when its
// short form is no numeric one.
DateForm numericOrder(const std::optional<DateForm> &desktop)
{
    return desktop && desktop->numeric() ? *desktop : usForm();
}

// Literal text with any run of blanks matching any run (none included).
QString literalPattern(const QString &literal)
{
    QString pattern;
    for (const QChar c : literal) {
        if (c.isSpace()) {
            if (!pattern.endsWith(QLatin1String("\\s*")))
                pattern += QStringLiteral("\\s*");
        } else {
            pattern += QRegularExpression::escape(QString(c));
        }
    }
    return pattern;
}

QString monthNamesPattern(const QLocale &locale)
{
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        for (QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat})
            names << QRegularExpression::escape(locale.monthName(month, type))
                  << QRegularExpression::escape(locale.standaloneMonthName(month, type));
    names.removeAll(QString());
    // The longest first, so that "June" is not read as "Jun" and a rest.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return QLatin1Char('(') + names.join(u'|') + QLatin1Char(')');
}

// Reads text in a form's order: its own marks between the fields or any run of marks that
// are no letters or digits.
std::optional<QDate> readInForm(const QString &text, const DateForm &form, const QLocale &locale)
{
    const QString anyMarks = QStringLiteral("[^\\p{L}\\p{N}]+");
    QString pattern = QStringLiteral("^\\s*");
    if (!form.literals[0].trimmed().isEmpty())
        pattern += QStringLiteral("(?:") + literalPattern(form.literals[0]) + QStringLiteral(")?");
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            // Blanks alone are marks like any other: at least one must stand between two fields.
            const QString own = form.literals[i].trimmed().isEmpty() ? QString() : literalPattern(form.literals[i]) + u'|';
            pattern += QStringLiteral("(?:") + own + anyMarks + u')';
        }
        switch (form.fields[i]) {
        case Field::Day:
        case Field::Month:
            pattern += QStringLiteral("([0-9]{1,2})");
            break;
        case Field::MonthName:
            pattern += monthNamesPattern(locale);
            break;
        case Field::Year:
            pattern += form.fourDigitYearOnly ? QStringLiteral("([0-9]{4})") : QStringLiteral("([0-9]{4}|[0-9]{2})");
            break;
        }
    }
    if (!form.literals[3].trimmed().isEmpty())
        pattern += QStringLiteral("(?:") + literalPattern(form.literals[3]) + QStringLiteral(")?");
    pattern += QStringLiteral("\\s*$");
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch())
        return std::nullopt;

    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString part = match.captured(i + 1);
        switch (form.fields[i]) {
        case Field::Day:
            day = part.toInt();
            break;
        case Field::Month:
            month = part.toInt();
            break;
        case Field::MonthName:
            for (int m = 1; m <= 12 && month == 0; ++m)
                for (QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat})
                    if (part.compare(locale.monthName(m, type), Qt::CaseInsensitive) == 0
                        || part.compare(locale.standaloneMonthName(m, type), Qt::CaseInsensitive) == 0)
                        month = m;
            break;
        case Field::Year:
            year = part.toInt();
            if (part.size() == 2)
                year += year < 30 ? 2000 : 1900;
            break;
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// yyyy-mm-dd (a time may follow), then month first: the same on every desktop.
std::optional<QDate> readInFixedOrder(const QString &text)
{
    const QLocale c = QLocale::c();
    if (const auto date = readInForm(text, isoForm(), c))
        return date;
    const QDateTime stamp = QDateTime::fromString(text, Qt::ISODate);
    if (stamp.isValid())
        return stamp.date();
    return readInForm(text, usForm(), c);
}

QString writeInForm(const DateForm &form, const QString &day, const QString &month, const QString &year)
{
    QString text = form.literals[0];
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            text += form.literals[i];
        text += form.fields[i] == Field::Day ? day : form.fields[i] == Field::Year ? year : month;
    }
    return text + form.literals[3];
}

}

std::optional<QDate> ParseDateText(const QString &text, const QLocale &desktop)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const std::optional<DateForm> own = desktopForm(desktop);
    if (const auto date = readInForm(t, numericOrder(own), desktop))
        return date;
    if (own && !own->numeric()) {
        if (const auto date = readInForm(t, *own, desktop))
            return date;
    }
    return readInFixedOrder(t);
}

std::optional<QDate> ParseStoredDateText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (const auto date = readInFixedOrder(t))
        return date;
    // A day-first text whose day can be no month (25/12/2021) reads one way only.
    static const DateForm dayFirst = fixedForm(Field::Day, Field::Month, Field::Year, QStringLiteral("/"));
    return readInForm(t, dayFirst, QLocale::c());
}

QString ShownDateText(const QDate &date, const QLocale &desktop)
{
    const auto twoDigits = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return writeInForm(numericOrder(desktopForm(desktop)), twoDigits(date.day()), twoDigits(date.month()),
                       QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')));
}

QString ShownDateForm(const QLocale &desktop)
{
    return writeInForm(numericOrder(desktopForm(desktop)), QStringLiteral("dd"), QStringLiteral("mm"),
                       QStringLiteral("yyyy"));
}

QString StoredDateText(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

}
