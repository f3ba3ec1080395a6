#pragma once
#include <QString>

namespace brn {

struct AppState;

// The inventory area's Notes as the notes window shows them: empty when no inventory is
// open or none were written.
QString StoredAreaNotes(AppState &state);

// Writes the notes window's text into the area record of the working copy when it differs
// from what is stored there; the inventory then needs saving as after any edit
// (SetNeedsCalc). An unchanged text changes nothing. Returns whether the notes changed;
// throws brn::Error when they could not be written.
bool StoreAreaNotes(AppState &state, const QString &text);

}
