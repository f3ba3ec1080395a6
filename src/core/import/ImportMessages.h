#pragma once
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

// The texts the Standard import shows, word for word.
namespace brn::ImportText {

inline const QString NotKvlFile = QStringLiteral("The file is not a valid KVLPC Version 3 import file");
inline const QString NotStandardType = QStringLiteral("The import file is not a Standard Import type");
inline const QString WrongFormatVersion =
    QStringLiteral("The file is not of the correct KVLPC Version 3 format version of 03.01");

inline const QString ErrorsFound = QStringLiteral("You have errors in the import file and \r"
                                                  "the import has been terminated.  Do you\r"
                                                  "view these errors?");
// The confirmation before the write. It names the inventory date as it will be stored, its
// month written out in one form on every desktop: "06/05/2026" reads as another day on a
// day-first desktop, and the user sees which day was taken. A date that cannot be read is
// not named (the write then stops at line 2 and says so).
inline QString ReadyToAdd(const std::optional<QDate> &inventoryDate)
{
    const QString dateLine = inventoryDate && inventoryDate->isValid()
        ? QStringLiteral("Inventory date: ") + QLocale(QLocale::English).toString(*inventoryDate, QStringLiteral("d MMMM yyyy"))
              + u'\r'
        : QString();
    return QStringLiteral("Records checked and ready for import.\r") + dateLine + QStringLiteral("Do you wish to add them? ");
}

inline const QString ReportHead = QStringLiteral("Error Report for Import File: ");
inline const QString NotesHead = QStringLiteral("Imported from file: ");

// "Error reading record  <n>, import stopped\r<number> - <description>"
inline QString ReadError(int line, int number, const QString &description)
{
    return QStringLiteral("Error reading record  %1, import stopped\r%2 - %3").arg(line).arg(number).arg(description);
}

}
