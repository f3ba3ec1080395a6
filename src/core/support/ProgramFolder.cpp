/*
 * Decides which folder the program works in and fills a per-user folder from the installed one.
 * find() makes the choice; locate() and seedFolder() each hand out one half of it, and resolve()
 * goes on to copy through seedFrom(). Nothing is cached, so a later call can give another answer
 * once files or permissions have changed.
 */
#include "support/ProgramFolder.h"
#include "support/FileOps.h"
#include "support/PathParts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace brn {

QString ProgramFolder::file(const QString &name) const
{
    return JoinPath(m_path, name);
}

bool ProgramFolder::holdsDataFiles(const QString &folder)
{
    for (const char *name : {TemplateName, LookupName, PhotoDbName})
        if (!QFileInfo::exists(JoinPath(folder, QString::fromLatin1(name))))
            return false;
    return true;
}

static bool isWritableFolder(const QString &folder)
{
    // Really creating a file also answers for a read-only mount, which permission bits need not
    // show. The probe's destructor removes the file again.
    QTemporaryFile probe(JoinPath(folder, QStringLiteral(".write-probe-XXXXXX")));
    return probe.open();
}

// Copies what the install ships into the user's folder. Files the user changes (the
// lookup database's species-in-use flags, the examples) are kept; the template is the
// install's own and always follows it.
static bool seedFrom(const QString &source, const QString &target, QString *error)
{
    QDir().mkpath(target);
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = QDir(source).relativeFilePath(from);
        const QString to = JoinPath(target, relative);
        const bool isTemplate = relative == QLatin1String(ProgramFolder::TemplateName);
        // What is already there is skipped, so a repeated run copies what is missing, and the
        // template again when its size differs.
        if (QFileInfo::exists(to) && (!isTemplate || QFileInfo(to).size() == QFileInfo(from).size()))
            continue;
        QDir().mkpath(QFileInfo(to).absolutePath());
        // Replaced whole or not at all: a failed copy keeps the user's previous file.
        QString cause;
        if (!replaceFileAtomically(from, to, &cause)) {
            if (error)
                *error = cause;
            // Files copied so far stay, and the next run goes on from there.
            return false;
        }
        // Set outright, whatever mode the copy left: the owner must be able to write even when the
        // installed files are read-only.
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}

namespace {

// Where the program folder is and, for the per-user folder, the installed folder it is
// seeded from.
struct Location {
    QString folder;
    // Empty when there is nothing to copy, which is how resolve() knows to skip the seeding.
    QString seedFrom;
};

Location find(const QString &executableDir, QString *error)
{
    // Both are needed. A folder with the data files but no write access falls through and can
    // still be the seed source below.
    if (ProgramFolder::holdsDataFiles(executableDir) && isWritableFolder(executableDir))
        return {QDir(executableDir).absolutePath(), {}};

    // The first match wins: for an executable in /usr/bin, /usr/share/brandolin3 comes before
    // /usr/bin itself.
    const QStringList shareCandidates = {
        QDir(executableDir).absoluteFilePath(QStringLiteral("../share/brandolin3")),
        executableDir,
    };
    QString share;
    for (const QString &candidate : shareCandidates)
        if (ProgramFolder::holdsDataFiles(candidate)) {
            share = QDir(candidate).absolutePath();
            break;
        }
    // Qt builds this path from the names set on QCoreApplication, so those must be set before any
    // call.
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (userFolder.isEmpty()) {
        if (error)
            *error = QStringLiteral("No per-user data folder is available.");
        return {};
    }
    if (share.isEmpty()) {
        // Without an install, a per-user folder that is already complete still serves, with no
        // source to copy from.
        if (ProgramFolder::holdsDataFiles(userFolder))
            return {userFolder, {}};
        if (error)
            *error = QStringLiteral("The program's data files (%1, %2, %3) were not found beside %4.")
                         .arg(QLatin1String(ProgramFolder::TemplateName), QLatin1String(ProgramFolder::LookupName),
                              QLatin1String(ProgramFolder::PhotoDbName), executableDir);
        return {};
    }
    return {userFolder, share};
}

}

QString ProgramFolder::locate(const QString &executableDir, QString *error)
{
    return find(executableDir, error).folder;
}

QString ProgramFolder::seedFolder(const QString &executableDir)
{
    return find(executableDir, nullptr).seedFrom;
}

QString ProgramFolder::resolve(const QString &executableDir, QString *error)
{
    const Location location = find(executableDir, error);
    // A failed copy gives an empty path, though locate() would still name the folder.
    if (!location.seedFrom.isEmpty() && !seedFrom(location.seedFrom, location.folder, error))
        return {};
    return location.folder;
}

}
