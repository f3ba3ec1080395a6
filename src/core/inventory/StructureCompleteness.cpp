/*
 * Reads which tables, columns and views a database has and lists what it lacks. ReadStructure
 * takes the snapshot; MissingStructure compares it with a template's, and MissingForConversion
 * with a short fixed list. An empty list means nothing is lacking. Errors while reading the
 * structure itself go to the caller, while a view that does not run becomes an entry in the list.
 */
#include "inventory/StructureCompleteness.h"
#include "inventory/Connection.h"
#include "support/Error.h"

#include <QSqlQuery>

namespace brn {

namespace {

qsizetype indexOf(const DatabaseStructure &structure, const QString &name)
{
    for (qsizetype i = 0; i < structure.objects.size(); ++i)
        if (structure.objects[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}

DatabaseStructure ReadStructure(const Connection &db)
{
    DatabaseStructure structure;
    QSqlQuery objects = db.exec(QStringLiteral(
        "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "ORDER BY rowid"));
    while (objects.next())
        structure.objects.push_back({objects.value(0).toString(), objects.value(1).toString() == QLatin1String("view"), {}});
    // Every table's columns in one statement; a view's are not read (a broken one would fail it).
    QSqlQuery columns = db.exec(QStringLiteral(
        "SELECT m.name, c.name FROM sqlite_master AS m JOIN pragma_table_info(m.name) AS c "
        "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.rowid, c.cid"));
    // Rows arrive grouped by table, so the position is looked up only when the name changes: a
    // table of 20 columns costs one search. Columns of a table not in the list are skipped.
    qsizetype table = -1;
    while (columns.next()) {
        const QString name = columns.value(0).toString();
        if (table < 0 || structure.objects[table].name != name)
            table = indexOf(structure, name);
        if (table >= 0)
            structure.objects[table].columns << columns.value(1).toString();
    }
    return structure;
}

QStringList MissingStructure(const Connection &file, const DatabaseStructure &templateStructure)
{
    QStringList missing;
    const DatabaseStructure present = ReadStructure(file);
    for (const DatabaseStructure::Object &wanted : templateStructure.objects) {
        const qsizetype at = indexOf(present, wanted.name);
        // Points into present, which must therefore stay unchanged while the loop runs.
        const DatabaseStructure::Object *found = at < 0 ? nullptr : &present.objects[at];
        // A table where a view is wanted, or the reverse, counts as missing, and its columns are
        // not compared.
        if (!found || found->isView != wanted.isView) {
            missing << (wanted.isView ? QStringLiteral("the query %1") : QStringLiteral("the table %1")).arg(wanted.name);
            continue;
        }
        if (wanted.isView) {
            try {
                // LIMIT 0 fetches no rows, yet SQLite must still resolve every table and column
                // the view names, so a broken view fails here. Quotes in the name are doubled to
                // keep it one identifier.
                file.exec(QStringLiteral("SELECT * FROM \"%1\" LIMIT 0").arg(QString(found->name).replace(u'"', QStringLiteral("\"\""))));
            } catch (const Error &broken) {
                // Both texts go in through one arg call, so a "%2" inside the view's name is not
                // taken for the second placeholder.
                missing << QStringLiteral("a query %1 that runs (%2)").arg(wanted.name, broken.description());
            }
            continue;
        }
        // Each missing column gets its own entry, so a table lacking two columns adds two.
        for (const QString &column : wanted.columns)
            if (!found->columns.contains(column, Qt::CaseInsensitive))
                missing << QStringLiteral("the column %1 of %2").arg(column, wanted.name);
    }
    return missing;
}

QStringList MissingForConversion(const Connection &file)
{
    struct Read {
        QString table;
        QStringList columns;
    };
    // An empty column list asks only that the table exists. The order here is the order in which
    // missing items are reported.
    static const Read read[] = {{QStringLiteral("InventoryArea"), {}},
                                {QStringLiteral("Plot"), {QStringLiteral("ID")}},
                                {QStringLiteral("Material3Plus"), {QStringLiteral("PlotID"), QStringLiteral("species")}}};
    QStringList missing;
    const DatabaseStructure present = ReadStructure(file);
    for (const Read &wanted : read) {
        const qsizetype at = indexOf(present, wanted.table);
        // A view of that name will not do: ReadStructure leaves a view's columns empty, so they
        // could not be checked.
        if (at < 0 || present.objects[at].isView) {
            missing << QStringLiteral("the table %1").arg(wanted.table);
            continue;
        }
        for (const QString &column : wanted.columns)
            if (!present.objects[at].columns.contains(column, Qt::CaseInsensitive))
                missing << QStringLiteral("the column %1 of %2").arg(column, wanted.table);
    }
    return missing;
}

}
