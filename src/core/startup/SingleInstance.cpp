#include "startup/SingleInstance.h"
#include "support/PathParts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace brn {

const char *const AlreadyRunningMessage = "Error: you already have KavelryPC Running";

SingleInstanceGuard::SingleInstanceGuard(const QString &lockPath) : m_lock(lockPath)
{
    // Only a dead owner makes a lock stale; an old lock of a live instance still holds.
    m_lock.setStaleLockTime(0);
}

SingleInstanceGuard::Result SingleInstanceGuard::tryAcquire()
{
    if (m_lock.isLocked() || m_lock.tryLock(0))
        return Result::Acquired;
    return m_lock.error() == QLockFile::LockFailedError ? Result::Running : Result::Unguarded;
}

QString SingleInstanceGuard::defaultLockPath(const QString &executableDir)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray key = QDir(executableDir).canonicalPath().toUtf8();
    const QString tag = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(12));
    return JoinPath(folder, QStringLiteral("brandolin3-%1.lock").arg(tag));
}

}
