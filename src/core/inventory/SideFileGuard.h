#pragma once
#include <QString>

namespace brn {

// Makes SQLite, for every connection of this process, refuse to open a journal or
// write-ahead log beside a database while SideFileRefusal refuses the database's side
// files: the statement that would play another user's journal into the database, or wait
// on a named pipe, fails instead. Its shared-memory index is looked at with its log. Once
// is enough; later calls do nothing.
void GuardSideFiles();

// What the guard last refused in this thread, naming the side file, and forgets it; empty
// when it refused nothing since the last call.
QString TakeRefusedSideFile();

}
