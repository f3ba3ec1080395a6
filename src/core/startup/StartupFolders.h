#pragma once
#include <QStringList>

namespace brn {

class ProgramFolder;

// The example inventories kept in the program folder and copied into Data.
extern const char *const PlanarInterceptExampleName;   // "PIExample.ki3"
extern const char *const PhotoSeriesExampleName;       // "PSExample.kS3"

// Prepares the program folder for a session: creates Data and PhotoImages when missing,
// copies each example inventory into Data when Data has none of that name (a user's
// changed copy is never overwritten), as one of the program's own files (never through a
// link, never into another user's file), and makes Data the current folder. Failures are
// passed over so that start-up goes on; what failed is returned, one line each.
QStringList PrepareStartupFolders(const ProgramFolder &folder);

}
