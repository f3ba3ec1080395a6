#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace brn {

struct AppState;

// A value of the inventory's analysis area that an import would replace: its name as the
// main window labels it, then the inventory's value and the file's, each as the window
// shows it.
struct AreaValueChange {
    QString name;
    QString inventoryValue;
    QString fileValue;
    bool operator==(const AreaValueChange &) const = default;
};

// The name of the log-lengths choice among the changes.
inline const QString LogLengthsName = QStringLiteral("Enter 3.1\"+ Log Lengths");

// The values of the analysis-area record of checked lines (line 2) and of the header's
// log-lengths flag that differ from the inventory's, in the order of the window's boxes:
// site, organization, date, crew, age class, foliage, acres, the four transect lengths,
// each composition species with its percent and average DBH, the log-lengths choice. The
// inventory's values are the window's, which the next save stores (the area record's when
// there is no window). Numbers differ by value, texts by their characters (blanks alone
// count as empty), an age class only where the list would show another entry.
QList<AreaValueChange> ImportedAreaChanges(AppState &state, const QStringList &lines, int logLengthsFlag);

// Whether the changes replace a value the user entered: a value of the inventory that
// differs from the one a new inventory of its kind starts with (NewInventoryAreaTexts; without
// a window, the template's area record). A new inventory's own starting values are not.
bool ReplacesEnteredValues(AppState &state, const QStringList &lines, int logLengthsFlag,
                           const QList<AreaValueChange> &changes);

// The question before the changes are made: each change on a line of its own ("Site Name:
// North Ridge → South Fork"), what happens to log lengths when their choice differs, and
// what Yes, No and Cancel do.
QString ReplaceAreaQuestion(const QList<AreaValueChange> &changes);

// The age-class entry that an imported age-class code selects (the code rounded to a whole
// class); nothing when the list has no entry of that code.
std::optional<QString> ImportedAgeClassText(AppState &state, double code);

}
