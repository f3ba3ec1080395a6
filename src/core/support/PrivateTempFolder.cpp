#include "support/PrivateTempFolder.h"
#include "support/FolderNames.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brn {

namespace {

const char *const Prefix = "brandolin3-";
constexpr int RandomLength = 6;   // as mkdtemp, and the folders of earlier runs, have it

QString systemCause(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isPrivateFolderName(std::string_view name)
{
    const std::string_view prefix(Prefix);
    return name.starts_with(prefix) && isRandomPart(name.substr(prefix.size()));
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The names in the folder open at folder but the lock file; false when it holds a folder
// (nothing this program puts there) or cannot be read.
bool plainEntries(int folder, QList<QByteArray> &names)
{
    const int listing = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return false;
    }
    bool plain = true;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == ".." || name == PrivateTempFolder::LockName)
            continue;
        struct stat info;
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(info.st_mode))
            plain = false;
        names << name;
    }
    ::closedir(dir);
    return plain;
}

// Removes the private folder name in the folder open at parent when it is this user's, a
// run made it (it holds a run's lock file) and no run holds it. It is held while it goes;
// nothing is made in a folder that lacks the lock file.
void removeIfAbandoned(int parent, const QByteArray &name, const QString &path, QStringList &failures)
{
    struct stat named;
    if (::fstatat(parent, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(named.st_mode)
        || named.st_uid != ::geteuid())
        return;
    const int folder = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    struct stat opened;
    const int lock = ::fstat(folder, &opened) == 0 && sameFile(opened, named)
        ? ::openat(folder, PrivateTempFolder::LockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
        : -1;
    struct stat lockFile;
    QList<QByteArray> names;
    if (lock >= 0 && ::fstat(lock, &lockFile) == 0 && S_ISREG(lockFile.st_mode) && lockFile.st_uid == ::geteuid()
        && ::flock(lock, LOCK_EX | LOCK_NB) == 0 && plainEntries(folder, names)) {
        bool emptied = true;
        for (const QByteArray &entry : names)
            if (::unlinkat(folder, entry.constData(), 0) != 0 && errno != ENOENT) {
                const int cause = errno;
                failures << QStringLiteral("Cannot remove %1/%2: %3").arg(path, QFile::decodeName(entry), systemCause(cause));
                emptied = false;
                break;
            }
        // What a run that takes the name meanwhile puts in it keeps the folder.
        if (emptied && ::unlinkat(folder, PrivateTempFolder::LockName, 0) == 0
            && ::unlinkat(parent, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOTEMPTY && errno != ENOENT) {
            const int cause = errno;
            failures << QStringLiteral("Cannot remove %1: %2").arg(path, systemCause(cause));
        }
    }
    if (lock >= 0)
        ::close(lock);
    ::close(folder);
}

}

PrivateTempFolder::PrivateTempFolder(const QString &parent)
{
    for (int attempt = 0; attempt < 100 && m_path.isEmpty(); ++attempt) {
        QByteArray name = QFile::encodeName(parent + u'/' + QLatin1String(Prefix)) + QByteArray(RandomLength, 'X');
        if (!::mkdtemp(name.data())) {
            m_error = QStringLiteral("Cannot make a folder in %1: %2").arg(parent, systemCause(errno));
            return;
        }
        const int folder = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int lock = folder < 0 ? -1 : ::openat(folder, LockName, O_CREAT | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
        const int cause = errno;
        if (folder >= 0)
            ::close(folder);
        if (lock < 0 && cause != ENOENT) {
            ::rmdir(name.constData());
            m_error = QStringLiteral("Cannot make a folder in %1: %2").arg(parent, systemCause(cause));
            return;
        }
        // A later run's clean-up that took the new folder first removes it: another one is made.
        struct stat info;
        if (lock < 0 || (::flock(lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            || ::fstat(lock, &info) != 0 || info.st_nlink == 0) {
            if (lock >= 0)
                ::close(lock);
            continue;
        }
        m_lock = lock;
        m_path = QFile::decodeName(name);
    }
    if (m_path.isEmpty() && m_error.isEmpty())
        m_error = QStringLiteral("Cannot make a folder in %1 of this run's own.").arg(parent);
}

PrivateTempFolder::~PrivateTempFolder()
{
    // Held until all of it is gone.
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
    if (m_lock >= 0)
        ::close(m_lock);
}

QStringList RemoveAbandonedPrivateFolders(const QString &tempFolder)
{
    QStringList failures;
    const int parent = ::open(QFile::encodeName(tempFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return failures;
    // The temporary folder may hold thousands of other programs' files: only names with
    // the program's mark are looked at.
    const QDir folder(tempFolder);
    for (const QByteArray &name : namesIn(parent, isPrivateFolderName))
        removeIfAbandoned(parent, name, folder.filePath(QFile::decodeName(name)), failures);
    ::close(parent);
    return failures;
}

}
