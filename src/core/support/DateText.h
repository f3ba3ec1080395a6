#pragma once
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

namespace brn {

// Dates a user types are read in the desktop's own order of day, month and year first
// (one- or two-digit day and month, two- or four-digit year, any marks between them), then
// as yyyy-mm-dd, and only then as the US month/day/year. Two-digit years name 1930 to 2029.
// A desktop whose short form names the month reads that form too. Empty text is no date.
std::optional<QDate> ParseDateText(const QString &text, const QLocale &desktop = QLocale::system());
// A date as an inventory holds it, read the same on every desktop: yyyy-mm-dd (a time may
// follow), else month first as the program's older files write it (mm/dd/yyyy, any marks,
// one-digit month and day, two-digit years as above), else day first where the day can be
// no month.
std::optional<QDate> ParseStoredDateText(const QString &text);
// How the date box, the calendar and the reports show a date: the desktop's short form with
// two-digit day and month and a four-digit year ("mm/dd/yyyy" where that form is no
// numeric one), so that what is shown reads back as the same day.
QString ShownDateText(const QDate &date, const QLocale &desktop = QLocale::system());
// The shown form itself, for messages: "dd/mm/yyyy", "mm/dd/yyyy", "dd.mm.yyyy".
QString ShownDateForm(const QLocale &desktop = QLocale::system());
// How the inventory stores a date: "yyyy-mm-dd", one form whatever was typed.
QString StoredDateText(const QDate &date);

}
