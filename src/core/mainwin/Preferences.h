#pragma once
#include <QString>
#include <QVariant>

namespace brn {

class Connection;
class Recordset;
class SettingsStore;

// The message that keeps the preferences open while no species is in use.
inline const QString NoSpeciesInUseMessage = QStringLiteral("You must select at least one species");

// Opens every species of the lookup database but the no-species row, by text,
// updatable so that the Use flags can be written back.
void OpenSpeciesUseList(const Connection &lookup, Recordset &species);

// A Use flag counts as set only when it holds the stored yes value, the one the
// main window's species query asks for.
bool SpeciesUseIsSet(const QVariant &use);
QVariant SpeciesUseValue(bool use);

// Sets or clears Use on every row of the list (opened on lookup) in one transaction.
// On a failure nothing is changed, the list is read again and the error is thrown.
void SetUseOnAllSpecies(const Connection &lookup, Recordset &species, bool use);

// True when at least one row of the list has its Use flag set.
bool AnySpeciesInUse(const Recordset &species);

// The organization proposed for new inventories: one blank when never stored,
// an empty text when an empty text was stored.
QString OrganizationSetting(const SettingsStore &settings);
// The organization as the Preferences box shows it for editing: without blanks at its
// ends, so a missing setting's blank does not end up in front of what the user types.
QString OrganizationToEdit(const SettingsStore &settings);
// Stores the organization without blanks at its ends (an empty text stays empty).
void StoreOrganization(SettingsStore &settings, const QString &organization);

}
