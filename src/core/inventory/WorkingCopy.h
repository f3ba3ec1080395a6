#pragma once
#include <QString>

namespace brn {

struct AppState;
class Connection;

// Makes a fresh working copy (of the template when newInventory, else of gInventoryFile),
// opens gConnInventory on it with the area and plot recordsets and binds the plot grid.
// The copy is made beside the working copy first: if it fails, the previous inventory
// stays open and its working copy untouched. SQLite files left beside the working copy
// go with it; a copy that fails SQLite's quick check is refused (closed, never shown or
// saved). Throws brn::Error on failure.
void DBOpen(AppState &state, bool newInventory);

// Opens connection on a working copy. The working copy is scratch: what the user keeps
// is the flushed copy Save makes of it, and an open removes what a killed run left. So
// its commits are not forced to the disk; each stays atomic against a crash of this
// program, as the operating system holds what SQLite wrote.
void openWorkingCopy(Connection &connection, const QString &path);

// Closes gConnInventory when it is open; a failure is shown in a message box.
void CloseInventory(AppState &state);

extern const char *const InventoryAreaSql;
extern const char *const PlotSql;

}
