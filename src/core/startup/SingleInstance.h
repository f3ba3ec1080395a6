#pragma once
#include <QLockFile>
#include <QString>

namespace brn {

// "Error: you already have KavelryPC Running"
extern const char *const AlreadyRunningMessage;

// Holds the one-instance lock while it lives. A lock left behind by an instance that
// crashed is taken over; a lock held by a running instance is never taken, however old.
class SingleInstanceGuard {
public:
    enum class Result {
        Acquired,     // this process holds the lock
        Running,      // another live instance holds it
        Unguarded,    // the lock file cannot be made (no writable folder): start unguarded
    };

    explicit SingleInstanceGuard(const QString &lockPath);
    Result tryAcquire();
    bool held() const { return m_lock.isLocked(); }

    // One lock per user and program: in the user's runtime folder, named after the folder
    // the program runs from.
    static QString defaultLockPath(const QString &executableDir);

private:
    QLockFile m_lock;
};

}
