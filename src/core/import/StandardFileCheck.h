#pragma once
#include "support/Error.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace brn {

struct AppState;

// What the check pass of a Standard import file ended with.
struct StandardFileCheck {
    enum class Outcome {
        Checked,          // every line read; errorText lists the problems (empty: none)
        HeaderRejected,   // headerMessage says which header field failed
        ReadFailed,       // failure holds the cause; the collected errors are dropped
    };
    Outcome outcome = Outcome::Checked;
    QString headerMessage;
    // Each problem as a carriage return followed by its message line, in file order.
    QString errorText;
    // The number of the line last read (the header is line 1; 0 before the file opened).
    int lineNumber = 0;
    // Header field 4 rounded: 1 = piece records carry a length after each diameter; 0 or
    // 2 = diameters only. Only recorded: the window's log-lengths box follows it once the
    // records are written.
    int logLengthsFlag = 0;
    std::optional<Error> failure;
    // The text that was checked, one entry a line: what the write pass writes.
    QStringList lines;
};

// Reads the whole file once and checks every line; changes nothing of the inventory or the
// window (it only moves the species recordset in its searches). The piece records are read
// in the layout that header field 4 names. A number is an error where it is
// not finite or where the grids would refuse it for its field (EntryInRange); areas,
// depths and lengths where it is negative; a species percent where it is not numeric; a
// transect length, a species' percent or DBH and a particle count where the calculation
// would read it as another whole number (calc::IsReadAsWholeNumber).
StandardFileCheck CheckStandardFile(AppState &state, const QString &path);

// Numbers of the failures the import reports itself.
namespace ImportErrorNumber {
constexpr int MissingField = 9;       // a line without the field to be read
constexpr int PastEnd = 62;           // a line expected after the end of the file
constexpr int InvalidCheckState = 380;
}

}
