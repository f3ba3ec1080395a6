// Temporary bodies so callers link while the life-cycle routines are written.
#include "inventory/CreateInventory.h"
#include "inventory/InventoryAreaMapping.h"
#include "inventory/OpenInventory.h"
#include "inventory/SaveInventory.h"
#include "inventory/AppState.h"

namespace brn {
// Returns false without reading or changing the state, so a caller sees no new inventory.
bool CreateNewInventory(AppState &) { return false; }
void ClosePhotoWindows(AppState &) {}
bool OpenInventory(AppState &) { return false; }
// Gives the path back as it came, an empty one too.
QString VersionTwoCopyPath(const QString &path) { return path; }
bool SaveInventory(AppState &) { return false; }
bool SaveInventoryAs(AppState &, const QString &) { return false; }
// The unnamed bool has no effect on the result.
QString VersionThreeName(const QString &path, bool) { return path; }
void LoadInventory(AppState &) {}
void LoadAreaControls(AppState &) {}
void SaveInventoryArea(AppState &) {}
}
