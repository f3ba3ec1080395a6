#include "inventory/StructureCompleteness.h"
#include "inventory/Connection.h"
#include "support/Error.h"

#include <QSqlQuery>

namespace brn {

namespace {

struct SchemaObject {
    QString name;
    bool isView = false;
};

QList<SchemaObject> tablesAndViews(const Connection &db)
{
    QList<SchemaObject> objects;
    QSqlQuery query = db.exec(QStringLiteral(
        "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "ORDER BY rowid"));
    while (query.next())
        objects.push_back({query.value(0).toString(), query.value(1).toString() == QLatin1String("view")});
    return objects;
}

const SchemaObject *find(const QList<SchemaObject> &objects, const QString &name)
{
    for (const SchemaObject &object : objects)
        if (object.name.compare(name, Qt::CaseInsensitive) == 0)
            return &object;
    return nullptr;
}

}

QStringList MissingStructure(const Connection &file, const Connection &templateDb)
{
    QStringList missing;
    const QList<SchemaObject> present = tablesAndViews(file);
    for (const SchemaObject &wanted : tablesAndViews(templateDb)) {
        const SchemaObject *found = find(present, wanted.name);
        if (!found || found->isView != wanted.isView) {
            missing << (wanted.isView ? QStringLiteral("the query %1") : QStringLiteral("the table %1")).arg(wanted.name);
            continue;
        }
        if (wanted.isView) {
            try {
                file.exec(QStringLiteral("SELECT * FROM \"%1\" LIMIT 0").arg(QString(found->name).replace(u'"', QStringLiteral("\"\""))));
            } catch (const Error &broken) {
                missing << QStringLiteral("a query %1 that runs (%2)").arg(wanted.name, broken.description());
            }
            continue;
        }
        const QStringList columns = file.columns(found->name);
        for (const QString &column : templateDb.columns(wanted.name))
            if (!columns.contains(column, Qt::CaseInsensitive))
                missing << QStringLiteral("the column %1 of %2").arg(column, wanted.name);
    }
    return missing;
}

}
