#include "startup/SingleInstance.h"
#include "support/FileOps.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brn {

const char *const AlreadyRunningMessage = "Error: you already have KavelryPC Running";

QString AlreadyRunningText(const QString &lockPath)
{
    return QString::fromLatin1(AlreadyRunningMessage) + QStringLiteral("\r(lock file: %1)").arg(lockPath);
}

QString LockFailureText(const QString &lockPath, const QString &cause)
{
    return QStringLiteral("Error: cannot tell whether KavelryPC is already running: the lock file %1 %2.")
        .arg(lockPath, cause);
}

QString FolderNotLockedText(const QString &lockPath, const QString &cause)
{
    return QStringLiteral("KavelryPC cannot lock its program folder %1 (%2). While it runs, keep its lock file %3: "
                          "if that file is deleted, another run on the same folder is not refused and takes over "
                          "the working copy there.")
        .arg(QFileInfo(lockPath).absolutePath(), cause, lockPath);
}

namespace {

// Readable to every user who runs the program on the folder, whatever their umask.
constexpr mode_t LockFileMode = 0644;

QString systemCause(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whatever sits at path that is no plain file is no lock: no run locks anything else. It
// goes (a folder with content is kept aside under a free name); returns false, with the
// cause, when it cannot.
bool clearUnusableLock(const QString &path, QString *failure)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (lstat(native.constData(), &info) != 0)
        return true;
    if (!S_ISDIR(info.st_mode)) {
        if (unlink(native.constData()) == 0 || errno == ENOENT)
            return true;
    } else if (rmdir(native.constData()) == 0
               || rename(native.constData(), QFile::encodeName(nextFreeFileName(path + QStringLiteral(".old"))).constData()) == 0) {
        return true;
    }
    const int cause = errno;
    *failure = QStringLiteral("is not a file and cannot be cleared away (%1)").arg(systemCause(cause));
    return false;
}

bool sameFile(int fd, const QString &path)
{
    struct stat opened;
    struct stat named;
    return fstat(fd, &opened) == 0 && lstat(QFile::encodeName(path).constData(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

enum class FolderLock { Held, HeldElsewhere, Unavailable };

// Locks folder for this run; *fd is the descriptor that holds the lock. Unavailable, with
// *cause, where the folder cannot be read or its file system keeps no locks on folders: the
// lock file then stands alone.
FolderLock lockFolder(const QString &folder, int *fd, int *cause)
{
    *fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (*fd < 0) {
        *cause = errno;
        return FolderLock::Unavailable;
    }
    if (flock(*fd, LOCK_EX | LOCK_NB) == 0)
        return FolderLock::Held;
    *cause = errno;
    close(*fd);
    *fd = -1;
    return *cause == EWOULDBLOCK ? FolderLock::HeldElsewhere : FolderLock::Unavailable;
}

// Opens the lock file to write this process's number in it, or only to read it when
// another user's run made it: a lock needs no more than that. On failure errno says why
// the file could not be made or opened.
int openLockFile(const QByteArray &native, bool *writable)
{
    const int flags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int fd = open(native.constData(), O_RDWR | O_CREAT | flags, LockFileMode);
    *writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        const int createError = errno;
        fd = open(native.constData(), O_RDONLY | flags);
        if (fd < 0 && errno == ENOENT)
            errno = createError;
    }
    return fd;
}

}

SingleInstanceGuard::SingleInstanceGuard(QString lockPath) : m_lockPath(std::move(lockPath))
{
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    // The file stays: removing it could let a starting instance lock a file no longer
    // at the path. Closing ends the lock.
    if (m_fd >= 0)
        close(m_fd);
    if (m_folderFd >= 0)
        close(m_folderFd);
}

SingleInstanceGuard::Result SingleInstanceGuard::undecided(const QString &failure)
{
    m_failure = failure;
    return Result::Undecided;
}

SingleInstanceGuard::Result SingleInstanceGuard::tryAcquire()
{
    if (m_fd >= 0)
        return Result::Acquired;
    if (m_lockPath.isEmpty())
        return undecided(QStringLiteral("has no name"));
    // A per-user program folder may not be made yet on the first start.
    QDir().mkpath(QFileInfo(m_lockPath).absolutePath());
    const QByteArray native = QFile::encodeName(m_lockPath);
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool writable = false;
        const int fd = openLockFile(native, &writable);
        if (fd < 0) {
            const int cause = errno;
            struct stat info;
            if (lstat(native.constData(), &info) != 0)
                return undecided(QStringLiteral("cannot be made (%1)").arg(systemCause(cause)));
            // A file this run cannot open may be another run's lock: it stays.
            if (S_ISREG(info.st_mode))
                return undecided(QStringLiteral("cannot be opened (%1)").arg(systemCause(cause)));
            QString failure;
            if (!clearUnusableLock(m_lockPath, &failure))
                return undecided(failure);
            continue;
        }
        struct stat info;
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            close(fd);
            QString failure;
            if (!clearUnusableLock(m_lockPath, &failure))
                return undecided(failure);
            continue;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int cause = errno;
            close(fd);
            if (cause == EWOULDBLOCK)
                return Result::Running;
            return undecided(QStringLiteral("cannot be locked (%1)").arg(systemCause(cause)));
        }
        if (!sameFile(fd, m_lockPath)) {   // replaced while it was being locked
            close(fd);
            continue;
        }
        // The lock file may be deleted while a run holds it, and a new one locked beside the
        // held one; the folder stays as long as the working copy in it does.
        int folderFd = -1;
        int folderCause = 0;
        const FolderLock folderLock = lockFolder(QFileInfo(m_lockPath).absolutePath(), &folderFd, &folderCause);
        if (folderLock == FolderLock::HeldElsewhere) {
            close(fd);
            return Result::Running;
        }
        // The lock file alone cannot see its own deletion: the run must say so.
        m_folderFailure = folderLock == FolderLock::Unavailable ? systemCause(folderCause) : QString();
        // Another user starting the program here must be able to open the file to lock it.
        if (info.st_uid == geteuid() && (info.st_mode & 07777) != LockFileMode)
            fchmod(fd, LockFileMode);
        // What an earlier owner left (however much) gives way to this process's number,
        // which only informs: the lock holds without it.
        if (writable && info.st_uid == geteuid() && info.st_nlink == 1) {
            const QByteArray pid = QByteArray::number(qint64(getpid())) + '\n';
            const bool noted = ftruncate(fd, 0) == 0 && write(fd, pid.constData(), size_t(pid.size())) == pid.size();
            Q_UNUSED(noted)
        }
        m_fd = fd;
        m_folderFd = folderFd;
        return Result::Acquired;
    }
    return undecided(QStringLiteral("keeps being replaced while it is locked"));
}

QString SingleInstanceGuard::lockPathIn(const QString &programFolder)
{
    return ProgramFolder(programFolder).lockPath();
}

}
