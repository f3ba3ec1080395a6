/*
 * Looks up a species by family code and leaves the cursor on the row found, so that callers can
 * read its other fields.
 */
#include "import/SpeciesInUse.h"
#include "inventory/Recordset.h"
#include "support/Error.h"

namespace brn {

bool FindSpeciesInUse(Recordset &species, const QString &familyCode)
{
    if (!species.isOpen())
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("The list of species in use is not open."));
    species.moveFirst();
    if (familyCode.isEmpty()) {
        // Without this, a blank code could match a row whose BRNSpecies is blank.
        species.setPosition(species.recordCount());
        return false;
    }
    return species.find(QStringLiteral("BRNSpecies"), familyCode);
}

}
