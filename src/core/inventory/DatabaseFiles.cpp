/*
 * Deals with the files SQLite keeps beside a database: names them, judges whether they may be
 * used, explains a leftover journal and removes them. It also asks SQLite whether the database
 * itself is sound. The two refusal functions return a text for the user instead of throwing, and
 * they follow the database's links first. Removal works on the path exactly as given, so a caller
 * with a linked path must resolve it beforehand.
 */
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

// The journal must stay first: CutShortChangeRefusal and the code that prepares a journal take the
// first entry as its name.
QStringList DatabaseSideFiles(const QString &databasePath)
{
    return {databasePath + QStringLiteral("-journal"), databasePath + QStringLiteral("-wal"),
            databasePath + QStringLiteral("-shm")};
}

namespace {

// Expects the mode from lstat; stat would follow a link and report its target's kind instead.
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
    // The owner in file is meaningful only when this is true. Without a database, only side files
    // of the running user pass.
    const bool databaseThere = ::stat(QFile::encodeName(database).constData(), &file) == 0;
    for (const QString &side : DatabaseSideFiles(database)) {
        struct stat info;
        if (::lstat(QFile::encodeName(side).constData(), &info) != 0)
            continue;   // nothing there, or nothing SQLite could reach either
        // Both refusals below end with this advice, which depends on whether the running user owns
        // the side file.
        const QString notUsed = QStringLiteral(": it is left as it is, and %1 is not used until it is gone. ").arg(databasePath)
            + (info.st_uid == ::geteuid()
                   ? QStringLiteral("Remove it.")
                   : QStringLiteral("Ask %1 to remove it, or remove it yourself where its folder lets you.")
                         .arg(UserDescription(info.st_uid)));
        // The kind is checked before the owner, so even the user's own link or pipe is refused.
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

QString CutShortChangeRefusal(const QString &databasePath)
{
    const QString database = finalLinkTarget(databasePath);
    const QString name = QFileInfo(databasePath).fileName();
    const QString change = QStringLiteral("%1 holds a change to %2 that was cut short. Only opening %2 for writing takes "
                                          "it back, and ")
                               .arg(DatabaseSideFiles(database).first(), name);
    // A user who may write the database is told to reopen it in the program that wrote it; one who
    // may not is sent to the owner, since taking the change back means writing the file.
    if (!isReadOnlyFile(database))
        return change + QStringLiteral("%1 is only read here: open it once in the program that last wrote it, then open "
                                       "it here again.")
                            .arg(name);
    struct stat file;
    const QString owner = ::stat(QFile::encodeName(database).constData(), &file) == 0 ? UserDescription(file.st_uid)
                                                                                     : QStringLiteral("unknown");
    return change + QStringLiteral("you may not write %1: ask its owner, %2, or another user who may write it, to open "
                                   "it once, then open it here again.")
                        .arg(name, owner);
}

// Stops at the first file that cannot be removed, so those after it in the list stay too. Missing
// files are skipped, which makes a repeated call harmless.
void RemoveDatabaseSideFiles(const QString &databasePath)
{
    for (const QString &side : DatabaseSideFiles(databasePath)) {
        QFile file(side);
        // exists() follows links; a dangling one is a leftover as well.
        if (!QFileInfo(side).isSymLink() && !file.exists())
            continue;
        // Removing a symbolic link deletes the link itself and leaves the file it points to.
        if (!file.remove())
            throw Error(ErrorNumber::PermissionDenied,
                        QStringLiteral("The file %1 left by an earlier run cannot be removed (%2).")
                            .arg(side, file.errorString()));
    }
}

QString DatabaseDamage(const Connection &db)
{
    // The argument makes SQLite stop after five problems. A sound database gives a single row,
    // "ok".
    QSqlQuery check = db.exec(QStringLiteral("PRAGMA quick_check(5)"));
    QStringList problems;
    while (check.next())
        problems << check.value(0).toString();
    if (problems == QStringList{QStringLiteral("ok")})
        return {};
    return problems.join(QStringLiteral("; "));
}

}
