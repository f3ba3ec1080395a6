#include "support/DateText.h"

#include <QDateTime>
#include <QLocale>

namespace brn {

std::optional<QDate> ParseDateText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const char *form : {"M/d/yyyy", "M/d/yy", "yyyy-M-d", "yyyy/M/d", "M-d-yyyy"}) {
        QDate date = QLocale::c().toDate(t, QString::fromLatin1(form));
        if (date.isValid()) {
            // Two-digit years name the years 1930 to 2029.
            if (QLatin1String(form) == QLatin1String("M/d/yy") && date.year() < 1930)
                date = date.addYears(100);
            return date;
        }
    }
    const QDateTime stamp = QDateTime::fromString(t, Qt::ISODate);
    if (stamp.isValid())
        return stamp.date();
    const QDate local = QLocale::system().toDate(t, QLocale::ShortFormat);
    if (local.isValid())
        return local;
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
