#pragma once
#include <QString>
#include <QStringList>

namespace brn {

struct AppState;

// Writes the lines of a Standard import file that the check pass passed, in one
// transaction on the inventory connection: the analysis-area record over the
// InventoryArea row, one Plot row per plot record and one Material3Plus row per piece
// record. Pieces go to the plot of their number imported from the same file; path is
// what Notes names. On any failure nothing stays written: the transaction is rolled back,
// the area and plot recordsets are read again, and the brn::Error is thrown with
// lineNumber naming the line being written.
void WriteStandardFile(AppState &state, const QStringList &lines, const QString &path, int &lineNumber);

// Fills the main window's inventory-parameter boxes and species lists from the area
// record, with the change handlers silenced.
void RefreshAreaControlsAfterImport(AppState &state);

}
