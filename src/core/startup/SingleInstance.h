#pragma once
#include <QString>

namespace brn {

// "Error: you already have KavelryPC Running"
extern const char *const AlreadyRunningMessage;

// The refusal a second instance shows: the program's own text and the lock file that
// holds it back.
QString AlreadyRunningText(const QString &lockPath);

// Holds the one-instance lock while it lives. The lock is the system's lock on the lock
// file, which ends with the process that holds it: a file no running instance holds is
// taken over whatever it contains (nothing, garbage, another process's number), and a
// folder, link or other non-file at the lock path is cleared away first (a folder with
// content is moved aside). The lock's folder must be the user's alone.
class SingleInstanceGuard {
public:
    enum class Result {
        Acquired,     // this process holds the lock
        Running,      // another live instance holds it
        Unguarded,    // no lock can be had (no private folder, no locks there): start unguarded
    };

    explicit SingleInstanceGuard(QString lockPath);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    Result tryAcquire();
    bool held() const { return m_fd >= 0; }
    const QString &lockPath() const { return m_lockPath; }

    // One lock per user and program folder, in a folder only the user can write
    // (created 0700): "brandolin3" in the user's runtime folder, or in the user's cache
    // folder when there is no runtime folder of the user's own; never a shared one.
    // Empty when neither can be made private.
    static QString defaultLockPath(const QString &executableDir);

private:
    QString m_lockPath;
    int m_fd = -1;
};

// Makes folder (and its missing parents) and checks that it belongs to this user with
// no one else allowed to write in it; a folder of the user's own with wider rights is
// narrowed to 0700. False when the folder is someone else's or cannot be made.
bool EnsurePrivateFolder(const QString &folder);

}
