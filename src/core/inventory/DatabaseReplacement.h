#pragma once
#include "support/FileIdentity.h"

#include <QString>
#include <functional>
#include <optional>

namespace brn {

// Asked, while the file is held, whether file (target's links followed) may be replaced.
using ReplacementConsent = std::function<bool(const QString &file)>;

// What ReplaceDatabaseFile did: whether the file holds the copy now and, when it does,
// the file as it was then, seen before any other process could change it.
struct DatabaseReplaced {
    bool replaced = false;
    std::optional<FileIdentity> identity;
};

// Replaces the database file at target by a copy of source so that the file holds its old
// or its new content whatever happens, and removes the file's side files as part of it:
// a journal that a writer killed mid-change left beside it would otherwise be played over
// the new content at its next open. The file keeps its owner, group, permission bits and
// access control list: a new file takes its place where this user may give it all of
// them (its owner, or the superuser), else the copy is written into the file itself in
// one SQLite transaction, whose journal the file's users may play back (refused, with
// nothing made beside the file, where this user may not write into it). Where target is a
// symbolic link, all of this is done to the file its links end in, and the links stay.
// Meanwhile that file is held as an SQLite writer holds it, so no other process starts a
// change in it or plays its journal. Refused, with the file and its side files untouched,
// while another process has it open for writing; not replaced, with them untouched too,
// when consent says no, and refused before anything is held while a side file of it is one
// SideFileRefusal refuses. Throws brn::Error with the cause.
DatabaseReplaced ReplaceDatabaseFile(const QString &source, const QString &target, const ReplacementConsent &consent = {});

// Removes the copies that saves killed before their copy replaced the file (the last
// step of a save) left beside the database file at target (its links followed), while no
// process writes the file: a save of another run holds it so from before it makes its copy
// until the copy has replaced the file, and its copy then stays. Only this user's files
// named exactly as such copies are go; what cannot be removed stays.
void RemoveKilledSaveCopies(const QString &target);

}
