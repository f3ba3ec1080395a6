/*
 * Checks whether a save path would land on one of the program's own files and words the refusal.
 * ProgramFileTargetRefusal gathers those files' paths, then names compares each with the path as
 * given and with its link target. Identity on disk is tried first, folder and file name second.
 * The file system is only read, so an answer holds for the moment of the call.
 */
#include "inventory/ProgramFileTargets.h"
#include "inventory/AppState.h"
#include "support/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <sys/stat.h>

namespace brn {

namespace {

struct ProgramFile {
    QString path;
    const char *what;
};

std::optional<struct stat> statOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

// Device and inode together identify a file; two paths that both fail stat do not count as the
// same.
bool sameFile(const std::optional<struct stat> &a, const std::optional<struct stat> &b)
{
    return a && b && a->st_dev == b->st_dev && a->st_ino == b->st_ino;
}

// path names file: the same file, or, in the same folder, a name that differs only in case.
bool names(const QString &path, const QString &file)
{
    if (sameFile(statOf(path), statOf(file)))
        return true;
    // This also covers a file not there yet, which has no inode to compare: "SITE.DB" matches
    // "Site.db" when their folders agree by cleaned path or by identity.
    const QFileInfo target(path);
    const QFileInfo own(file);
    return target.fileName().compare(own.fileName(), Qt::CaseInsensitive) == 0
        && (QDir::cleanPath(target.absolutePath()) == QDir::cleanPath(own.absolutePath())
            || sameFile(statOf(target.absolutePath()), statOf(own.absolutePath())));
}

}

QString ProgramFileTargetRefusal(const AppState &state, const QString &path)
{
    const ProgramFolder &folder = state.folder;
    if (!folder.isSet() || path.isEmpty())
        return {};
    // Both working copy paths are needed, as KeepWritableWorkingCopy can point gWorkDbPath outside
    // the program folder.
    const ProgramFile files[] = {
        {folder.templatePath(), "template"},
        {folder.lookupPath(), "lookup database"},
        {folder.photoDbPath(), "photo database"},
        {folder.workDbPath(), "working copy"},
        {state.gWorkDbPath, "working copy"},
        {state.gWorkDbPath + QStringLiteral(".previous"), "working copy"},
        {folder.fileListPath(), "file list"},
        {folder.reportExportPath(), "report file"},
        {folder.reportCopyPath(), "report file"},
        {folder.lockPath(), "lock file"},
    };
    // A link that leads nowhere yet leads to the name it would write.
    const QString written = finalLinkTarget(path);
    for (const ProgramFile &file : files) {
        if (file.path.isEmpty() || !(names(path, file.path) || names(written, file.path)))
            continue;
        return QStringLiteral("%1 is the program's own %2 %3: an inventory cannot be saved there. Save it under another "
                              "name.")
            .arg(path, QString::fromLatin1(file.what), file.path);
    }
    return {};
}

}
