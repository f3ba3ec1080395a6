#pragma once
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

namespace brn {

// Dates of an inventory: typed as mm/dd/yyyy (one-digit month and day and two-digit
// years too), as yyyy-mm-dd, or in the desktop's short date form with a two- or four-digit
// year. Two-digit years name 1930 to 2029. Empty text is no date.
std::optional<QDate> ParseDateText(const QString &text, const QLocale &desktop = QLocale::system());
// How the date box shows a date: "mm/dd/yyyy".
QString ShownDateText(const QDate &date);
// How the inventory stores a date: "yyyy-mm-dd", one form whatever was typed.
QString StoredDateText(const QDate &date);

}
