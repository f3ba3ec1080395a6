#pragma once
#include <QString>

namespace brn {

class Recordset;

// Moves the species-in-use recordset to its first row and searches forward for the first
// row whose family code (BRNSpecies) is the given one, letter case aside. False, with the
// recordset at its end, when none is; an empty code is never found.
bool FindSpeciesInUse(Recordset &species, const QString &familyCode);

}
