/*
 * Prepares the databases a photo test runs against and fills them with rows written straight
 * through SQL. The constructor opens both connections on the shared state, and the other methods
 * work through that state. Rows for books, photos and plots start as maps of column names to
 * values, which become parameterised inserts that return the new row's id. Adding a plot also
 * moves the shared plot recordset to it, and reading a stored field depends on that position.
 */
#include "PhotoFixture.h"
#include "inventory/WorkingCopy.h"

#include <QDir>
#include <QtTest>

using namespace brn;

namespace {

// QVariantMap keeps its keys sorted, and keys() and values() run in the same order, so callers can
// bind row.values() to these placeholders. Keys BookLabel and active in table Books give "INSERT
// INTO Books (BookLabel,active) VALUES (?,?)".
QString insertSql(const QString &table, const QVariantMap &fields)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, fields.keys().join(u','), QStringList(fields.size(), QStringLiteral("?")).join(u','));
}

}

// Both references point into folder, which is declared before them and so is constructed first.
PhotoFixture::PhotoFixture(bool keepDemoBook) : state(folder.state), dialogs(folder.dialogs)
{
    state.gInventoryType = InventoryKind::PhotoSeries;
    DBOpen(state, true);
    state.gConnPhoto.open(state.folder.photoDbPath());
    if (!keepDemoBook) {
        state.gConnPhoto.exec(QStringLiteral("DELETE FROM Photos"));
        state.gConnPhoto.exec(QStringLiteral("DELETE FROM Books"));
    }
    state.gPhotoDir = folder.file(QStringLiteral("photodir/"));
    QDir().mkpath(state.gPhotoDir);
}

void PhotoFixture::setArea(const QVariantMap &fields)
{
    QStringList assignments;
    QVariantList values;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        assignments << it.key() + QStringLiteral(" = ?");
        values << it.value();
    }
    // There is no WHERE, so every row of the table takes the values. The map needs at least one
    // field for SET to have an assignment.
    state.gConnInventory.exec(QStringLiteral("UPDATE InventoryArea SET ") + assignments.join(u','), values);
    state.gRsInventoryArea.requery();
}

qint64 PhotoFixture::addBook(const QString &label, double break4, double break5, double break6, bool active,
                             const QString &description)
{
    // A true flag is stored as -1, not 1.
    const QVariantMap row{{"BookLabel", label}, {"BookDescription", description}, {"active", active ? -1 : 0},
                          {"BreakInches4", break4}, {"BreakInches5", break5}, {"BreakInches6", break6}};
    return state.gConnPhoto.exec(insertSql(QStringLiteral("Books"), row), row.values()).lastInsertId().toLongLong();
}

qint64 PhotoFixture::addPhoto(const QVariant &book, const QString &photo, const QVariantMap &fields)
{
    QVariantMap row{{"BookLabel", book}, {"PhotoLabel", photo}, {"GroupLabel", QStringLiteral("Group")},
                    {"Oto3FL", 1}, {"TotalFL", 1}, {"AverageDuffDepth", 1}, {"AverageFuelbedDepth", 1},
                    {"HerbTonsPerAcre", 1}, {"woodyTonsPerAcre", 1}, {"VegType", QStringLiteral("Pine")},
                    {"Activity", QStringLiteral("Natural")}, {"PhotoPic", photo + QStringLiteral(".png")},
                    {"DataPic", photo + QStringLiteral("_data.png")}};
    for (int k = 1; k <= 7; ++k)
        row.insert(QStringLiteral("TonsPerAcreBreak%1").arg(k), 1);
    // Inserting an existing key replaces its default: TonsPerAcreBreak1 given as 0.3 overwrites
    // the 1. Keys are case-sensitive, so an override must be spelled exactly as above.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        row.insert(it.key(), it.value());
    return state.gConnPhoto.exec(insertSql(QStringLiteral("Photos"), row), row.values()).lastInsertId().toLongLong();
}

qint64 PhotoFixture::addPlot(const QVariantMap &fields)
{
    // On an empty table max() yields null and numbering starts at 1; with plots 1 and 2 present
    // the next is 3.
    const QVariant max = state.gConnInventory.scalar(QStringLiteral("SELECT max(PlotNumber) FROM Plot"));
    QVariantMap row{{"PlotNumber", max.isValid() && !max.isNull() ? max.toInt() + 1 : 1},
                    {"BookLabel", " "}, {"PhotoLabel", " "}, {"HerbBookLabel", " "}, {"herbphotolabel", " "},
                    {"woodybooklabel", " "}, {"woodyphotolabel", " "}};
    for (const char *zero : {"TPABrk1", "TPABrk2", "TPABrk3", "TPABrk4", "TPABrk5", "TPABrk6", "TPABrk7", "DuffDepthAvg",
                             "FuelBedDepthAvg", "HerbTonsPerAcre", "woodyTonsPerAcre"})
        row.insert(QString::fromLatin1(zero), 0);
    for (auto it = fields.begin(); it != fields.end(); ++it)
        row.insert(it.key(), it.value());
    const qint64 id =
        state.gConnInventory.exec(insertSql(QStringLiteral("Plot"), row), row.values()).lastInsertId().toLongLong();
    // The insert went past the recordset, so it is reread before the new row can be found by its
    // ID.
    state.gRsPlot.requery();
    state.gRsPlot.moveFirst();
    state.gRsPlot.find(QStringLiteral("ID"), id);
    return id;
}

QVariant PhotoFixture::stored(const QString &field) const
{
    // The field is placed in the SQL as text, while the current row's ID is bound.
    return state.gConnInventory.scalar(QStringLiteral("SELECT %1 FROM Plot WHERE ID = ?").arg(field),
                                       {state.gRsPlot.value(QStringLiteral("ID"))});
}
