#pragma once
#include "inventory/MainWindowServices.h"

#include <QList>
#include <QString>
#include <utility>

namespace brn {

struct AppState;

// The texts the main window's parameter boxes start with in a new inventory of
// gInventoryType, in the order the creation fills them: no site, date or crew, the
// organization preset of the preferences, the age class "Natural", zeros, no species and
// no log lengths (and the class breaks 6, 9 and 20 for planar intercept).
QList<std::pair<AreaControl, QString>> NewInventoryAreaTexts(const AppState &state);

// Starts a new, empty inventory of gInventoryType for gInventoryFile: a fresh working
// copy of the template, the main window's parameter fields at their new-inventory
// values and, for photo series, the creation dialog. Nothing is written to
// gInventoryFile until the first save.
// On failure it shows "Error while creating New file:" with the cause; on failure and
// when the creation dialog is cancelled it puts the previously loaded inventory (file,
// type, working copy, fields) back, or leaves none open when there was none
// (gInventoryFile and gInventoryType then stay as set), and returns false.
// gSuppressChange is clear afterwards.
bool CreateNewInventory(AppState &state);

// Closes the photo-selection window and lets pending window events run.
void ClosePhotoWindows(AppState &state);

}
