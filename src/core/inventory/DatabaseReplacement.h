#pragma once
#include <QString>

namespace brn {

// Replaces the database file at target by a copy of source, the way replaceFileAtomically
// does, and removes target's side files as part of it: a journal that a writer killed
// mid-change left beside target would otherwise be played over the new content at its
// next open. Meanwhile target is held as an SQLite writer holds it, so no other process
// starts a change in it or plays its journal. Refused, with target and its side files
// untouched, while another process has target open for writing. Throws brn::Error with
// the cause.
void ReplaceDatabaseFile(const QString &source, const QString &target);

}
