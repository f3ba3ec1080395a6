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
// content is moved aside). Whoever starts the program locks the same file, so the file
// stays readable to all: a lock needs no more than reading it.
class SingleInstanceGuard {
public:
    enum class Result {
        Acquired,     // this process holds the lock
        Running,      // another live instance holds it
        Unguarded,    // no lock can be had (no lock file, no locks there): start unguarded
    };

    explicit SingleInstanceGuard(QString lockPath);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    Result tryAcquire();
    bool held() const { return m_fd >= 0; }
    const QString &lockPath() const { return m_lockPath; }

    // The lock guards the working copy, so it lives beside it: one lock file in the
    // program folder, whichever user, login or environment starts the program there.
    static QString lockPathIn(const QString &programFolder);

private:
    QString m_lockPath;
    int m_fd = -1;
};

}
