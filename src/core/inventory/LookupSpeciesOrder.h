#pragma once
#include <QString>

namespace brn {

// The calculation takes a species' coefficients by the row it stands in, so the stored
// order of the lookup's species is part of its data. A lookup that an earlier install
// copied into the user's program folder keeps that install's order: when its species rows
// are the installed ones in another order (their Use flags, which the preferences set,
// aside), they are put in the installed order, each with its own Use flag. A lookup that
// differs in anything else (a species or a value of the user's own) stays as it is, and so
// does a file that is no lookup. False, with error, only when a needed rewrite failed.
bool PutLookupSpeciesInInstalledOrder(const QString &installedLookup, const QString &userLookup, QString *error);

}
