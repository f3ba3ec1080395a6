#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace brn {

struct AppState;

// What the user chose for a write beyond the records themselves.
struct ImportWriteChoice {
    // The file's analysis-area record replaces the inventory's values; otherwise they stay
    // and only the notes get the import's line.
    bool replaceArea = true;
    // The piece records carry a length after each diameter (the header's flag).
    bool withLengths = false;
};

// Where the write tells how it goes, for the window to repaint and show it while the
// user's input waits: the records after the area record written so far, of total, from 0
// before the first on; then that the write has stopped, written or not, before any message
// about it.
class ImportProgress {
public:
    virtual ~ImportProgress() = default;
    virtual void writing(qint64 done, qint64 total) = 0;
    virtual void stopped() = 0;
};

// Writes the lines of a Standard import file that the check pass passed, in one
// transaction on the inventory connection: the analysis-area record over the
// InventoryArea row (when the choice says so), one Plot row per plot record and one
// Material3Plus row per piece record. Pieces go to the plot of their number imported from
// the same file. The new plots join gRsPlot at its end, its views told once. The notes the
// user wrote stay: the line naming the path is added after them (ImportedNotes). On any
// failure nothing stays written: the transaction is rolled back, the area and plot
// recordsets follow it, and the brn::Error is thrown with lineNumber naming the line being
// written.
void WriteStandardFile(AppState &state, const QStringList &lines, const QString &path, const ImportWriteChoice &choice,
                       int &lineNumber, ImportProgress *progress = nullptr);

// The inventory date that the write stores for these lines (field 4 of the area record, as
// the desktop reads a date); nullopt when it is no date, which the write refuses.
std::optional<QDate> ImportedInventoryDate(const QStringList &lines);

// The area's notes after an import of path: the notes kept, then "Imported from file: "
// and the path on a line of its own (alone when the notes held nothing but blanks).
QString ImportedNotes(const QString &notes, const QString &path);

// Sets the main window's log-lengths box to the header's flag (0, 1 or 2), then fills its
// inventory-parameter boxes and species lists from the area record, with the change
// handlers silenced.
void RefreshAreaControlsAfterImport(AppState &state, int logLengthsFlag);

}
