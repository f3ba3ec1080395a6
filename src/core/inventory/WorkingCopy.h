#pragma once

namespace brn {

struct AppState;

// Makes a fresh working copy (of the template when newInventory, else of gInventoryFile),
// opens gConnInventory on it with the area and plot recordsets and binds the plot grid.
// The copy is made beside the working copy first: if it fails, the previous inventory
// stays open and its working copy untouched. SQLite files left beside the working copy
// go with it; a copy that fails SQLite's quick check is refused (closed, never shown or
// saved). Throws brn::Error on failure.
void DBOpen(AppState &state, bool newInventory);

// Closes gConnInventory when it is open; a failure is shown in a message box.
void CloseInventory(AppState &state);

extern const char *const InventoryAreaSql;
extern const char *const PlotSql;

}
