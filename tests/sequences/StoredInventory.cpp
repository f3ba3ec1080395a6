/*
 * Loads the area, plot and piece tables of an inventory file into maps, and does the same for a
 * copy of the file once the calculation has run on it. The copy is read twice: first for the
 * inputs the calculation takes, then for the results it wrote. Failures come back as false, with a
 * text when the caller passed an error pointer.
 */
#include "StoredInventory.h"
#include "PlainSqlite.h"

#include "calc/CalcInventoryLoadings.h"
#include "inventory/AppState.h"
#include "support/Error.h"

#include <QFile>
#include <QLocale>

namespace seq {

bool ReadStoredInventory(const QString &path, StoredInventory &into, QString *error)
{
    PlainSqlite db(path);
    const QList<QVariantMap> area = db.records(QStringLiteral("SELECT * FROM InventoryArea"));
    // One area row is required. The text carries the row count and the database's own error, and
    // into stays as the caller had it.
    if (area.size() != 1) {
        if (error)
            *error = QStringLiteral("%1: %2 area rows %3").arg(path).arg(area.size()).arg(db.error());
        return false;
    }
    StoredInventory stored;
    stored.area = area.first();
    stored.plots = db.records(QStringLiteral("SELECT * FROM Plot ORDER BY PlotNumber, ID"));
    // The left join keeps a piece whose PlotID matches no plot; its PlotNumber is then null.
    stored.pieces = db.records(QStringLiteral(
        "SELECT Material3Plus.*, Plot.PlotNumber AS PlotNumber FROM Material3Plus"
        " LEFT JOIN Plot ON Plot.ID = Material3Plus.PlotID ORDER BY Material3Plus.ID"));
    into = stored;
    return true;
}

bool CalculateSavedCopy(const QString &savedFile, Kind kind, const QString &lookupPath, const QString &copyPath,
                        StoredInventory &into, QString *error)
{
    // QFile::copy refuses to overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(copyPath);
    if (!QFile::copy(savedFile, copyPath)) {
        if (error)
            *error = QStringLiteral("%1 cannot be copied to %2").arg(savedFile, copyPath);
        return false;
    }
    // QFile::copy carries the permissions over, so a read-only saved file would otherwise give a
    // copy the calculation cannot write to.
    QFile(copyPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    StoredInventory saved;
    if (!ReadStoredInventory(copyPath, saved, error))
        return false;

    brn::CalcInputs inputs;   // no age class picked in a list: the stored one stands
    inputs.useChinkapin = true;
    inputs.logLengthsCheckValue = saved.areaField(QStringLiteral("Use3PlusLens")).toInt();
    const QVariant length = saved.areaField(QStringLiteral("TrnsLen3"));
    // The C locale writes a decimal point whatever the machine's settings; a null length becomes
    // empty text, not "0".
    inputs.threePlusTransectText = length.isNull() ? QString() : QLocale::c().toString(length.toDouble(), 'g', 15);
    try {
        // state lives inside the try block, so it is destroyed before the copy is read again.
        brn::AppState state;
        state.gInventoryType = kind == Kind::Intercept ? brn::InventoryKind::PlanarIntercept : brn::InventoryKind::PhotoSeries;
        state.gConnInventory.open(copyPath);
        state.gConnLookup.open(lookupPath, brn::Connection::Access::ReadOnly);
        state.gRsSpecies.open(state.gConnLookup, QStringLiteral("select * from Species where Use = -1 order by SpeciesText;"));
        const brn::CalcResult result = brn::WriteInventoryLoadings(state, inputs);
        if (!result.done()) {
            if (error)
                *error = result.error ? result.error->errorLine() : result.message;
            return false;
        }
    } catch (const brn::Error &e) {
        if (error)
            *error = e.errorLine();
        return false;
    }
    return ReadStoredInventory(copyPath, into, error);
}

}
