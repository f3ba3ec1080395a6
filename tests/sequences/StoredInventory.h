#pragma once
#include "UserRecord.h"

#include <QList>
#include <QString>
#include <QVariant>

// An inventory's tables as a file holds them, inputs and results, read with a connection
// of the check's own; and the same tables after the program's own calculation has run on
// a copy of a saved file. Field names are looked up without regard to case.
namespace seq {

struct StoredInventory {
    QVariantMap area;
    QList<QVariantMap> plots;    // by plot number, then key
    QList<QVariantMap> pieces;   // every piece row, with "plotnumber" of its plot (none: of no plot)

    static QVariant field(const QVariantMap &row, const QString &name) { return row.value(name.toLower()); }
    QVariant areaField(const QString &name) const { return field(area, name); }
};

// The log lengths (piece counts) are on.
inline bool LogLengthsOn(const StoredInventory &s)
{
    return s.areaField(QStringLiteral("Use3PlusLens")).toInt() == 1;
}

bool ReadStoredInventory(const QString &path, StoredInventory &into, QString *error);

// Copies savedFile to copyPath and runs the calculation on it as the program does after its
// save: the core entry on a connection of its own, with the inputs the file holds (its age
// class, log-lengths choice and 3.1"+ transect length; chinkapin, the window's default).
// Then reads the copy back. False, with the cause, when the calculation does not finish.
bool CalculateSavedCopy(const QString &savedFile, Kind kind, const QString &lookupPath, const QString &copyPath,
                        StoredInventory &into, QString *error);

}
