#include "startup/SingleInstance.h"
#include "support/FileOps.h"
#include "support/PathParts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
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

namespace {

const char *const LockFolderName = "brandolin3";

// Whatever sits at path that is no plain file is no lock: it goes (a folder with content
// is kept aside under a free name).
void clearNonFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (lstat(native.constData(), &info) != 0)
        return;
    if (!S_ISDIR(info.st_mode)) {
        unlink(native.constData());
        return;
    }
    if (rmdir(native.constData()) != 0)
        rename(native.constData(), QFile::encodeName(nextFreeFileName(path + QStringLiteral(".old"))).constData());
}

bool sameFile(int fd, const QString &path)
{
    struct stat opened;
    struct stat named;
    return fstat(fd, &opened) == 0 && lstat(QFile::encodeName(path).constData(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}

bool EnsurePrivateFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(folder).absolutePath());
    const QByteArray native = QFile::encodeName(folder);
    mkdir(native.constData(), 0700);
    struct stat info;
    if (lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return false;
    if ((info.st_mode & 0077) != 0 && chmod(native.constData(), 0700) != 0)
        return false;
    return true;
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
}

SingleInstanceGuard::Result SingleInstanceGuard::tryAcquire()
{
    if (m_fd >= 0)
        return Result::Acquired;
    if (m_lockPath.isEmpty() || !EnsurePrivateFolder(QFileInfo(m_lockPath).absolutePath()))
        return Result::Unguarded;
    const QByteArray native = QFile::encodeName(m_lockPath);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
        if (fd < 0) {
            if (errno != EISDIR && errno != ELOOP && errno != ENXIO && errno != EOPNOTSUPP && errno != EACCES
                && errno != EPERM)
                return Result::Unguarded;
            clearNonFile(m_lockPath);
            continue;
        }
        struct stat info;
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            close(fd);
            clearNonFile(m_lockPath);
            continue;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int cause = errno;
            close(fd);
            return cause == EWOULDBLOCK ? Result::Running : Result::Unguarded;
        }
        if (!sameFile(fd, m_lockPath)) {   // replaced while it was being locked
            close(fd);
            continue;
        }
        // What an earlier owner left (however much) gives way to this process's number,
        // which only informs: the lock holds without it.
        const QByteArray pid = QByteArray::number(qint64(getpid())) + '\n';
        const bool noted = ftruncate(fd, 0) == 0 && write(fd, pid.constData(), size_t(pid.size())) == pid.size();
        Q_UNUSED(noted)
        m_fd = fd;
        return Result::Acquired;
    }
    return Result::Unguarded;
}

QString SingleInstanceGuard::defaultLockPath(const QString &executableDir)
{
    const QByteArray key = QDir(executableDir).canonicalPath().toUtf8();
    const QString tag = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(12));
    const QString name = QStringLiteral("instance-%1.lock").arg(tag);

    QStringList bases;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        bases << runtime;
    bases << QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    for (const QString &base : bases) {
        if (base.isEmpty())
            continue;
        const QString folder = JoinPath(base, QString::fromLatin1(LockFolderName));
        if (EnsurePrivateFolder(folder))
            return JoinPath(folder, name);
    }
    return {};
}

}
