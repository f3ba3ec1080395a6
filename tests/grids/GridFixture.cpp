/*
 * Gives grid tests a new inventory to work on, with plots and pieces added by direct SQL. The
 * reading methods query the database again instead of the recordsets, so a test sees what was
 * really stored. The IDs returned on insertion are the keys for selecting, counting and reading
 * back.
 */
#include "GridFixture.h"
#include "inventory/WorkingCopy.h"

#include <QSqlQuery>

using namespace brn;

GridFixture::GridFixture(InventoryKind kind)
{
    DBOpen(state, true);
    state.gInventoryType = kind;
    // Opening leaves gSuppressChange on, so it is turned off here, after DBOpen, to let edits in
    // the tests count as changes.
    state.gSuppressChange = false;
}

qint64 GridFixture::addPlot(const QVariant &plotNumber)
{
    const QSqlQuery q = state.gConnInventory.exec(
        QStringLiteral("INSERT INTO Plot (PlotNumber, BookLabel, PhotoLabel) VALUES (?, ' ', ' ')"), {plotNumber});
    const qint64 id = q.lastInsertId().toLongLong();
    // The open recordset does not hold the row just inserted by SQL; without the requery
    // selectPlot could not find it.
    state.gRsPlot.requery();
    return id;
}

qint64 GridFixture::addPiece(qint64 plotId, double dia1, const QVariant &species)
{
    const QSqlQuery q = state.gConnInventory.exec(
        QStringLiteral("INSERT INTO Material3Plus (PlotID, species, SpeciesCode, Dia1) VALUES (?, ?, 999, ?)"),
        {plotId, species, dia1});
    return q.lastInsertId().toLongLong();
}

void GridFixture::selectPlot(qint64 plotId)
{
    // Starting at the first row keeps the search independent of the plot selected before.
    state.gRsPlot.moveFirst();
    state.gRsPlot.find(QStringLiteral("ID"), plotId);
}

int GridFixture::pieceCount(qint64 plotId) const
{
    return state.gConnInventory.scalar(QStringLiteral("SELECT count(*) FROM Material3Plus WHERE PlotID = ?"), {plotId})
        .toInt();
}

QVariant GridFixture::plotField(qint64 plotId, const QString &field) const
{
    // Field names come from the tests themselves, never from input.
    return state.gConnInventory.scalar(QStringLiteral("SELECT \"%1\" FROM Plot WHERE ID = ?").arg(field), {plotId});
}

// A column name cannot be a bound parameter, so it is placed in the SQL as a quoted identifier,
// while the ID is bound.
QVariant GridFixture::pieceField(qint64 pieceId, const QString &field) const
{
    return state.gConnInventory.scalar(QStringLiteral("SELECT \"%1\" FROM Material3Plus WHERE ID = ?").arg(field),
                                       {pieceId});
}

int GridFixture::plotCount() const
{
    return state.gConnInventory.scalar(QStringLiteral("SELECT count(*) FROM Plot")).toInt();
}

CellKind GridFixture::cellKind(const GridColumns &columns, const QString &table, const QString &field) const
{
    const GridColumn &column = columns.at(ColumnOfField(columns, field));
    // The rules are looked up by lower-case field name, and a field without an entry counts as
    // AnyKey.
    const KeyRule rule = KeyRulesOfTable(state.gConnInventory, table).value(field.toLower(), KeyRule::AnyKey);
    return CellKindOf(column, rule);
}
