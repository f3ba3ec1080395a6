#include "inventory/DatabaseFiles.h"
#include "inventory/Connection.h"
#include "support/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace brn {

QStringList DatabaseSideFiles(const QString &databasePath)
{
    return {databasePath + QStringLiteral("-journal"), databasePath + QStringLiteral("-wal"),
            databasePath + QStringLiteral("-shm")};
}

void RemoveDatabaseSideFiles(const QString &databasePath)
{
    for (const QString &side : DatabaseSideFiles(databasePath)) {
        QFile file(side);
        // exists() follows links; a dangling one is a leftover as well.
        if (!QFileInfo(side).isSymLink() && !file.exists())
            continue;
        if (!file.remove())
            throw Error(ErrorNumber::PermissionDenied,
                        QStringLiteral("The file %1 left by an earlier run cannot be removed (%2).")
                            .arg(side, file.errorString()));
    }
}

QString DatabaseDamage(const Connection &db)
{
    QSqlQuery check = db.exec(QStringLiteral("PRAGMA quick_check(5)"));
    QStringList problems;
    while (check.next())
        problems << check.value(0).toString();
    if (problems == QStringList{QStringLiteral("ok")})
        return {};
    return problems.join(QStringLiteral("; "));
}

}
