#pragma once
#include <QString>

namespace brn {

// "Error: you already have KavelryPC Running"
extern const char *const AlreadyRunningMessage;

// The refusal a second instance shows: the program's own text and the lock file that
// holds it back.
QString AlreadyRunningText(const QString &lockPath);

// The refusal of a run that cannot tell whether another one holds its program folder:
// the lock file and why it cannot be had.
QString LockFailureText(const QString &lockPath, const QString &cause);

// The warning of a run that holds its lock file but cannot lock the folder: why, and that
// the lock file must stay.
QString FolderNotLockedText(const QString &lockPath, const QString &cause);

// Holds the one-instance lock while it lives. The lock is the system's lock on the lock
// file, which ends with the process that holds it: a file no running instance holds is
// taken over whatever it contains (nothing, garbage, another process's number), and a
// folder, link or other non-file at the lock path is cleared away first (a folder with
// content is moved aside). Whoever starts the program locks the same file, so the file
// stays readable to all: a lock needs no more than reading it; this process's number is
// written only into a file of this user's. A file this run cannot open may be held by
// another, so it is never removed. The lock file's folder is locked too, where its file
// system allows: a run holds the folder even after its lock file was deleted.
class SingleInstanceGuard {
public:
    enum class Result {
        Acquired,     // this process holds the lock
        Running,      // another live instance holds it
        Undecided,    // the lock cannot be had (see failure()): another run may hold it
    };

    explicit SingleInstanceGuard(QString lockPath);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    Result tryAcquire();
    bool held() const { return m_fd >= 0; }
    const QString &lockPath() const { return m_lockPath; }
    // Why the last tryAcquire() was Undecided, e.g. "cannot be opened (Permission denied)".
    const QString &failure() const { return m_failure; }
    // Why the lock held leaves the folder unlocked (its file system keeps no locks on
    // folders, e.g. "No locks available"); empty when the folder is held too.
    const QString &folderLockFailure() const { return m_folderFailure; }

    // The lock guards the working copy, so it lives beside it: one lock file in the
    // program folder, whichever user, login or environment starts the program there.
    static QString lockPathIn(const QString &programFolder);

private:
    Result undecided(const QString &failure);

    QString m_lockPath;
    QString m_failure;
    QString m_folderFailure;
    int m_fd = -1;
    int m_folderFd = -1;
};

}
