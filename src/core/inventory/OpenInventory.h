#pragma once
#include <QString>

namespace brn {

struct AppState;

// Opens gInventoryFile as an inventory of gInventoryType (the file's extension never
// chooses the type). A version-2 file (".kpi", ".kps") is first copied to its "C_" copy
// with the version-3 extension, which becomes gInventoryFile. When that copy exists (it
// holds the work saved since) the user is asked: Yes (the default) opens it as it is, No
// keeps it as "<copy>.bak" (the next free name) and converts the version-2 file again,
// Cancel opens nothing and returns false without a message. A "C_" copy that still holds
// a version-2 structure holds no saved work (a conversion killed part-way left it): it is
// made again from the version-2 file without a question. A new "C_" copy is this
// user's to write and open to those the version-2 file is open to, no one else; a backup
// has the access of the copy it keeps; an existing "C_" copy is written as Save writes a
// file, so it stays its owner's. A version-2 file that lacks
// what opening it reads is refused before its copy is made; an open that fails later
// leaves the "C_" copy as it found it (none, or the saved work, without its backup; a
// half-made one goes).
// Copies that saves killed at their last step left beside the file then go, unless a
// save of another run is under way (RemoveKilledSaveCopies). The structure check then
// brings the file to the template's structure and LoadInventory fills the working copy
// and the main window. True when the inventory is open.
// On any failure it shows "Error while openning file(OpenInventory): " with the cause,
// puts the previously loaded inventory back (file, type, working copy, fields; with none
// loaded before, nothing is open and gInventoryFile and gInventoryType stay as set) and
// returns false.
// gSuppressChange is clear afterwards.
bool OpenInventory(AppState &state);

// The "C_" copy a version-2 path is opened through ("D:\Data\Site.KPI" ->
// "D:\Data\C_Site.ki3"); the path itself when it has no version-2 extension.
QString VersionTwoCopyPath(const QString &path);

}
