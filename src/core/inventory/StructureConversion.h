#pragma once
#include <QString>
#include <QVariant>

namespace brn {

struct AppState;

// Reads the template where it is and, when the structure version of the inventory file
// at path differs from the template's, converts the file to the template's structure;
// a file of the template's version must hold all of the template's structure, an earlier
// one what the conversion reads of it (else it is refused before anything is written). A
// conversion (and, for a version-2 file, its repairs) is built inside one transaction
// in a fresh copy of the template as the working copy; only when all of it succeeded
// is the file replaced, as Save replaces it (it keeps its owner, group, mode and access
// control list), after a copy of it has been kept beside it as
// "<name>.v<old version>.bak" (or the next free name: an earlier backup is never
// replaced), open to those the file is open to and to no one else. Any failure throws
// brn::Error saying why and leaves the file as it was.
// A conversion refuses to start while the inventory connection is open on the working copy.
void ConvertDatabaseStructure(AppState &state, const QString &path);

// Refuses, as ConvertDatabaseStructure would, the file at path when it lacks what opening
// it reads: all of the template's structure for a file of the template's version, what the
// conversion reads (and a place for every area field) for an earlier one. Throws
// brn::Error naming what is missing; reads the file only, writes nothing anywhere.
void RequireReadableStructure(AppState &state, const QString &path);

// Whether the inventory at path holds a version-2 structure, as a version-2 file's C_ copy
// does until its conversion has replaced it. False when that cannot be read.
bool HoldsVersion2Structure(const QString &path);

// A structure version as versions are compared: with one decimal ("3.40" gives "3.4");
// empty for a missing value.
QString formatStructureVersion(const QVariant &version);

// The texts the conversion shows.
QString version2WarningText();
QString convertedStatusText(const QString &backupPath);

}
