#pragma once
#include "inventory/InventoryKind.h"

#include <QString>

namespace brn {

struct AppState;

// The three inventory file dialogs. Each starts in the Data folder, offers only the
// current inventory type's files, goes through state.dialogs and returns 0 after a
// choice or ErrorNumber::DialogCancelled (32755) after a cancel.

// "Open Existing File": an existing version-3 or version-2 file. A choice sets
// gInventoryFile; a cancel, or a read-only file or one on a CD-ROM (each refused with a
// message), leaves it.
int ShowOpenDialog(AppState &state);

// "Create New File, Save as ...": proposes Intercept<n>.ki3 or Photo<n>.ks3 (the first
// free n in the Data folder). A choice sets gInventoryFile to the chosen path with the
// type's extension ensured.
int ShowNewFileDialog(AppState &state);

// "Save File as ...": proposes gInventoryFile (a version-2 extension turned into the
// version-3 one) and puts the chosen path, its extension ensured, into path. gInventoryFile
// is not changed.
int ShowSaveAsDialog(AppState &state, QString &path);

// The name the new-file dialog proposes in folder: "Intercept<n>.ki3" or "Photo<n>.ks3".
QString DefaultNewFileName(InventoryKind kind, const QString &folder);

// path with the type's version-3 extension (".ki3" / ".ks3", any case) appended when it
// does not end in it already.
QString EnsureInventoryExtension(InventoryKind kind, const QString &path);

// The mount point of the first optical drive (ending in "/"), or "" when there is none.
QString FindCDROMDrive();
// True when path lies on an optical drive.
bool IsOnCDROM(const QString &path);

}
