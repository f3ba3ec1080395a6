#pragma once
#include <QString>
#include <functional>

namespace brn {

// Asked, while the file is held, whether file (target's links followed) may be replaced.
using ReplacementConsent = std::function<bool(const QString &file)>;

// Replaces the database file at target by a copy of source, the way replaceFileAtomically
// does, and removes the file's side files as part of it: a journal that a writer killed
// mid-change left beside it would otherwise be played over the new content at its next
// open. Where target is a symbolic link, all of this is done to the file its links end
// in, and the links stay. Meanwhile that file is held as an SQLite writer holds it, so no
// other process starts a change in it or plays its journal. Refused, with the file and
// its side files untouched, while another process has it open for writing; false, with
// them untouched too, when consent says no. Throws brn::Error with the cause.
bool ReplaceDatabaseFile(const QString &source, const QString &target, const ReplacementConsent &consent = {});

}
