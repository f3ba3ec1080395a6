#pragma once
#include <QString>

namespace brn {

struct AppState;

// The two directions between the InventoryArea record and the main window's
// inventory-parameter controls, from one table of field, control and conversion.

// Runs the structure check on gInventoryFile, makes a fresh working copy of it, opens
// gConnInventory, gRsInventoryArea and gRsPlot, fills the controls from the area record
// (every control is cleared first; a Null field shows as empty text or "0"), derives the
// composition species codes and their tool tips, binds the plot grid, sets the caption
// and lays the window out. Throws brn::Error on failure; gSuppressChange is left set
// (its caller clears it).
void LoadInventory(AppState &state);

// Fills the controls from the current area record (the middle of LoadInventory).
void LoadAreaControls(AppState &state);

// Shows the area record's class breaks in the break boxes, as the load does. A new
// photo-series inventory takes its breaks from its book, into the record only (its boxes
// are neither shown nor stored): without this its reports would print the boxes' breaks
// of the inventory open before.
void LoadClassBreakControls(AppState &state);

// Sets each composition list's tool tip to the code the area record holds, as the load
// does, so no list names the code of the inventory open before.
void LoadCompositionCodeTips(AppState &state);

// Writes the controls into the area record of the working copy in one update: empty
// texts as one blank, numeric boxes as the number their text stands for (BoxNumber; a text
// that holds no number, as loaded, as that text; a box that still shows the value stored
// keeps it as stored), the date only when it reads as a date, the class breaks only for
// planar intercept, the age class, species texts and DBH only when their box is not empty.
// Throws brn::Error on failure.
void SaveInventoryArea(AppState &state);

// The date the area record holds, as the date box shows one; empty when it holds none (or
// no inventory is open). Not the box's text, which may hold a date still to be stored or
// a text that is none.
QString InventoryDateText(AppState &state);

}
