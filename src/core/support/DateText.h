#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace brn {

// Dates of an inventory: typed as mm/dd/yyyy (one-digit month and day and two-digit
// years too), as yyyy-mm-dd, or in the user's short date form. Empty text is no date.
std::optional<QDate> ParseDateText(const QString &text);
// How the date box shows a date: "mm/dd/yyyy".
QString ShownDateText(const QDate &date);
// How the inventory stores a date: "yyyy-mm-dd", one form whatever was typed.
QString StoredDateText(const QDate &date);

}
