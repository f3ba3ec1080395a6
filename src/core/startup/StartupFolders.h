#pragma once
#include <QString>
#include <QStringList>

namespace brn {

class ProgramFolder;

// The example inventories kept in the program folder and copied into Data.
extern const char *const PlanarInterceptExampleName;   // "PIExample.ki3"
extern const char *const PhotoSeriesExampleName;       // "PSExample.kS3"

// The program folder ProgramFolder::resolve gives, seeded from the install where it is
// the user's, with a lookup an earlier install left there put in the installed lookup's
// species order (PutLookupSpeciesInInstalledOrder): the calculation takes a species'
// coefficients by its row. Empty, with error, when either fails.
QString ResolveProgramFolder(const QString &executableDir, QString *error);

// Prepares the program folder for a session: creates Data and PhotoImages when missing,
// copies each example inventory into Data when Data has none of that name (a user's
// changed copy is never overwritten), as one of the program's own files (never through a
// link, never into another user's file), and makes Data the current folder. Failures are
// passed over so that start-up goes on; what failed is returned, one line each.
QStringList PrepareStartupFolders(const ProgramFolder &folder);

}
