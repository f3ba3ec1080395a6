#pragma once
#include <QString>

namespace brn {

struct AppState;

// Reads a checked Standard import file again and writes, in one transaction on the
// inventory connection, its analysis-area record over the InventoryArea row, one Plot row
// per plot record and one Material3Plus row per piece record. Pieces go to the plot of
// their number imported from the same file. On any failure nothing stays written: the
// transaction is rolled back, the area and plot recordsets are read again, and the
// brn::Error is thrown with lineNumber naming the line being written (left as it was
// when the file cannot be opened).
void WriteStandardFile(AppState &state, const QString &path, int &lineNumber);

// Fills the main window's inventory-parameter boxes and species lists from the area
// record, with the change handlers silenced.
void RefreshAreaControlsAfterImport(AppState &state);

}
