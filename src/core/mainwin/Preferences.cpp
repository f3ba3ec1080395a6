#include "mainwin/Preferences.h"
#include "validate/ValidationRules.h"
#include "inventory/Connection.h"
#include "inventory/Recordset.h"
#include "support/Error.h"
#include "support/SettingsStore.h"
#include "support/VbConversions.h"

namespace brn {

static const QString UseField = QStringLiteral("Use");
static const QString OrgKey = QStringLiteral("Org");

void OpenSpeciesUseList(const Connection &lookup, Recordset &species)
{
    species.open(lookup, QStringLiteral("select * from Species where SpeciesCode <> ? order by SpeciesText;"),
                 {QStringLiteral("000")});
}

bool SpeciesUseIsSet(const QVariant &use)
{
    return !vb::isNull(use) && vb::toDouble(use) == vb::YesValue;
}

QVariant SpeciesUseValue(bool use)
{
    return use ? vb::YesValue : vb::NoValue;
}

void SetUseOnAllSpecies(const Connection &lookup, Recordset &species, bool use)
{
    const QVariant value = SpeciesUseValue(use);
    try {
        // One transaction: a read-only or locked lookup database leaves no half-changed list.
        Transaction transaction(lookup);
        for (species.moveFirst(); !species.eof(); species.moveNext()) {
            species.setValue(UseField, value);
            species.update();
        }
        transaction.commit();
    } catch (const Error &) {
        species.cancelUpdate();
        // The rows written before the failure were rolled back; show what is stored.
        try {
            species.requery();
        } catch (const Error &) {
        }
        throw;
    }
}

bool AnySpeciesInUse(const Recordset &species)
{
    if (!species.isOpen())
        return false;
    const int use = species.fieldIndex(UseField);
    if (use < 0)
        return false;
    for (int i = 0; i < species.recordCount(); ++i)
        if (SpeciesUseIsSet(species.rowAt(i).at(use)))
            return true;
    return false;
}

QString OrganizationSetting(const SettingsStore &settings)
{
    const QString org = settings.get(OrgKey, QStringLiteral(" "));
    // A stored empty text reads back as a null string, which would reach the inventory as Null.
    return org.isNull() ? QStringLiteral("") : org;
}

QString OrganizationToEdit(const SettingsStore &settings)
{
    return vb::trimBlanks(OrganizationSetting(settings));
}

void StoreOrganization(SettingsStore &settings, const QString &organization)
{
    // The blank that stands for a missing setting is no part of a name typed after it.
    settings.set(OrgKey, vb::trimBlanks(organization));
}

}
