#include "inventory/DatabaseFiles.h"
#include "inventory/Connection.h"
#include "support/Error.h"
#include "support/FileAccess.h"
#include "support/FileOps.h"
#include "support/ForeignLinks.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <sys/stat.h>
#include <unistd.h>

namespace brn {

QStringList DatabaseSideFiles(const QString &databasePath)
{
    return {databasePath + QStringLiteral("-journal"), databasePath + QStringLiteral("-wal"),
            databasePath + QStringLiteral("-shm")};
}

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("a special file");
}

}

QString SideFileRefusal(const QString &databasePath)
{
    const QString database = finalLinkTarget(databasePath);
    struct stat file;
    const bool databaseThere = ::stat(QFile::encodeName(database).constData(), &file) == 0;
    for (const QString &side : DatabaseSideFiles(database)) {
        struct stat info;
        if (::lstat(QFile::encodeName(side).constData(), &info) != 0)
            continue;   // nothing there, or nothing SQLite could reach either
        const QString notUsed = QStringLiteral(": it is left as it is, and %1 is not used while it is there.").arg(databasePath);
        if (!S_ISREG(info.st_mode))
            return QStringLiteral("%1 is %2, not a file the database keeps beside it").arg(side, kindOf(info.st_mode)) + notUsed;
        // One who may write the database gains nothing by a journal of it: theirs is played
        // back, as a save of theirs into the file that was cut short leaves one.
        if (info.st_uid != ::geteuid() && !(databaseThere && (info.st_uid == file.st_uid || userMayWrite(database, info.st_uid))))
            return QStringLiteral("%1 belongs to user %2, who neither runs this program nor may write the database")
                       .arg(side, UserDescription(info.st_uid))
                + notUsed;
    }
    return {};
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
