#pragma once
#include "inventory/InventoryKind.h"

#include <QString>

namespace brn {

struct AppState;

// The entrance dialog's decisions, apart from its widgets.

// What the dialog does after its load has read the command line.
enum class EntranceStart {
    ShowDialog,       // no photo-series keyword, or its file or name was not taken
    ShowMainWindow,   // the keyword opened or created an inventory: the dialog closes unseen
};

// "KI3" sets the planar-intercept type and shows the dialog; "KS3" with a path opens that
// path, "KS3" alone asks for a new file name and creates a photo-series inventory.
EntranceStart EntranceLoad(AppState &state, const QString &argumentText);

enum class EntranceChoice { None, NewInventory, ExistingInventory };

// Continue with the choice of the tab shown. True when an inventory was created or
// opened: the caller shows the main window and closes the dialog. A cancelled file
// dialog, a refused replace question or a failed open leave the dialog open and the
// current inventory's file name as it was.
bool EntranceContinue(AppState &state, InventoryKind kind, EntranceChoice choice);

}
