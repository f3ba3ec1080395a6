/*
 * Builds small inventories for the calculation tests, runs the calculation on them and reads
 * stored fields back by row id. The constructor fills the species lookup table, then opens the
 * databases; a test sets area fields, adds plots, adds pieces under the ids the plots returned,
 * and calls calculate(). From then on the helpers and the calculation work on the same state
 * object. Field names are pasted into the SQL text while values are bound, which relies on
 * QVariantMap giving keys and values in the same sorted order.
 */
#include "CalcFixture.h"
#include "calc/CalcInventoryLoadings.h"
#include "inventory/Connection.h"
#include "inventory/WorkingCopy.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace brn;

namespace {

// Replaces the species rows through a connection of its own, committed before the fixture opens
// the lookup table for the calculation.
void fillSpecies(const QString &lookupPath, int rows)
{
    Connection lookup;
    lookup.open(lookupPath);
    Transaction transaction(lookup);
    lookup.exec(QStringLiteral("DELETE FROM Species"));
    QStringList columns{QStringLiteral("SpeciesCode"), QStringLiteral("SpeciesText"), QStringLiteral("Use")};
    for (int k = 1; k <= 4; ++k)
        columns << QStringLiteral("SpGravitySizeCls_%1").arg(k);
    for (int k = 1; k <= 3; ++k)
        columns << QStringLiteral("SlashDSqrSizeCls_%1").arg(k);
    for (int k = 1; k <= 3; ++k)
        columns << QStringLiteral("NonSlashDSqrSizeCls_%1").arg(k);
    for (int c = 1; c <= 12; ++c)
        columns << QStringLiteral("FlgeClass%1").arg(c);
    // One placeholder per column: 3 + 4 + 3 + 3 + 12 = 25, so the value list built below must keep
    // the order of the column list.
    const QString insert = QStringLiteral("INSERT INTO Species (%1) VALUES (%2)")
                               .arg(columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u','));
    for (int r = 1; r <= rows; ++r) {
        QVariantList values{CalcFixture::speciesCode(r), CalcFixture::speciesText(r), -1};
        for (int k = 1; k <= 4; ++k)
            values << CalcFixture::gravity(r, k);
        for (int k = 1; k <= 3; ++k)
            values << CalcFixture::slashCoefficient(r, k);
        for (int k = 1; k <= 3; ++k)
            values << CalcFixture::nonSlashCoefficient(r, k);
        for (int c = 1; c <= 12; ++c)
            values << CalcFixture::foliage(r, c);
        lookup.exec(insert, values);
    }
    transaction.commit();
}

// The placeholders follow the map's key order, so the caller has to bind values() of the same,
// unchanged map.
QString insertSql(const QString &table, const QVariantMap &fields)
{
    if (fields.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, fields.keys().join(u','), QStringList(fields.size(), QStringLiteral("?")).join(u','));
}

}

// The order matters: species rows are written before the lookup opens, and the inventory type is
// set before DBOpen reads the state. The state member refers into folder, which is declared first
// and so outlives it.
CalcFixture::CalcFixture(InventoryKind kind, int speciesRows) : state(folder.state)
{
    fillSpecies(state.gLookupDbPath, speciesRows);
    folder.openLookup();
    state.gInventoryType = kind;
    DBOpen(state, true);
    // Test files need no protection against power loss, and every insert would wait for it.
    state.gConnInventory.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    state.gConnLookup.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    // Sensible defaults: every transect 10 feet, default class breaks, natural fuels.
    setArea({{"TrnsLen0_25", 10}, {"TrnsLen25_1", 10}, {"TrnsLen1_3", 10}, {"TrnsLen3", 50},
             {"AgeClass", 1}, {"Species1", " "}, {"Species2", " "}, {"Species3", " "}});
}

// Row 3 becomes OFFSET 2. The requery lets the already opened species recordset show the change.
void CalcFixture::setSpecies(int row, const QString &field, const QVariant &value)
{
    state.gConnLookup.exec(QStringLiteral("UPDATE Species SET %1 = ? WHERE rowid = (SELECT rowid FROM Species ORDER BY rowid LIMIT 1 OFFSET ?)")
                               .arg(field),
                           {value, row - 1});
    state.gRsSpecies.requery();
}

// Has no WHERE clause, so it changes each record of InventoryArea; the map must name at least one
// field.
void CalcFixture::setArea(const QVariantMap &fields)
{
    QStringList assignments;
    for (const QString &field : fields.keys())
        assignments << field + QStringLiteral(" = ?");
    state.gConnInventory.exec(QStringLiteral("UPDATE InventoryArea SET %1").arg(assignments.join(u',')), fields.values());
}

// Without a PlotNumber the plot gets the row count plus 1, not the highest number plus 1: after a
// single plot numbered 7 the next one becomes 2. Returns the new row's id, not its number.
qint64 CalcFixture::addPlot(const QVariantMap &fields)
{
    QVariantMap withNumber = fields;
    if (!withNumber.contains(QStringLiteral("PlotNumber")))
        withNumber.insert(QStringLiteral("PlotNumber"),
                          state.gConnInventory.scalar(QStringLiteral("SELECT COUNT(*) + 1 FROM Plot")));
    return state.gConnInventory.exec(insertSql(QStringLiteral("Plot"), withNumber), withNumber.values())
        .lastInsertId().toLongLong();
}

// Diameters {5, 8} become Dia1 = 5 and Dia2 = 8. Columns beyond the lists are left out of the
// insert and keep the table's defaults.
qint64 CalcFixture::addPieces(qint64 plotId, const QVariant &species, const QList<double> &diameters,
                              const QList<double> &lengths)
{
    QVariantMap fields{{QStringLiteral("PlotID"), plotId}, {QStringLiteral("species"), species}};
    for (int i = 0; i < diameters.size(); ++i)
        fields.insert(QStringLiteral("Dia%1").arg(i + 1), diameters[i]);
    for (int i = 0; i < lengths.size(); ++i)
        fields.insert(QStringLiteral("Len%1").arg(i + 1), lengths[i]);
    return state.gConnInventory.exec(insertSql(QStringLiteral("Material3Plus"), fields), fields.values())
        .lastInsertId().toLongLong();
}

CalcResult CalcFixture::calculate(const CalcInputs &inputs)
{
    return CalcInventoryLoadings(state, inputs);
}

CalcResult CalcFixture::calculate()
{
    return calculate(CalcInputs{});
}

// A database null becomes an invalid QVariant, so tests can tell an empty field from a stored 0
// with isValid().
QVariant CalcFixture::value(const QString &table, const QString &field, qint64 rowId) const
{
    const QVariant v = state.gConnInventory.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(field, table), {rowId});
    return v.isNull() ? QVariant() : v;
}

// An empty field gives a warning and reads as 0; a test that must tell the two apart uses value()
// instead.
double CalcFixture::number(const QString &table, const QString &field, qint64 rowId) const
{
    const QVariant v = value(table, field, rowId);
    if (!v.isValid())
        qWarning("%s.%s of row %lld is empty", qPrintable(table), qPrintable(field), rowId);
    return v.toDouble();
}

// Each row starts with its table name and rows are ordered by rowid, so two snapshots are equal
// only if the tables hold the same rows with the same values.
QList<QVariantList> CalcFixture::snapshot() const
{
    QList<QVariantList> rows;
    for (const char *table : {"InventoryArea", "Plot", "Material3Plus"}) {
        QSqlQuery query = state.gConnInventory.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
        while (query.next()) {
            QVariantList row{QString::fromLatin1(table)};
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i);
            rows << row;
        }
    }
    return rows;
}
