#pragma once
#include <QString>

namespace brn {

struct AppState;

// Why the open working copy can no longer be written where it is; empty while it can. Its
// name leads to another file than the one open (another run of the program replaced it:
// the program folder could not be locked against that run), or to none (the file or its
// folder was renamed or deleted), or its permissions no longer let this user read or write
// it by its name (the connection still reads the file it has open), or its folder is
// read-only now.
QString WorkingCopyLoss(const AppState &state);

// Before the open inventory is written or replaced: where the working copy can no longer
// be written, what the connection holds (read from the file it has open, whatever is at
// its name now) is copied into a working copy of this run's own outside the program
// folder, the inventory is opened on that, and a message says what happened. Throws
// brn::Error, saying why the working copy can no longer be written, when no such copy can
// be made; the inventory then stays open as it was.
void KeepWritableWorkingCopy(AppState &state);

// Before a value the user typed is written into the open inventory: as
// KeepWritableWorkingCopy, a failure said in a message with its cause. The write is tried
// all the same: the file the connection has open may still take it.
void KeepWritableWorkingCopyBeforeTyped(AppState &state);

}
