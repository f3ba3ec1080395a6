#include "inventory/DatabaseReplacement.h"
#include "inventory/Connection.h"
#include "inventory/DatabaseFiles.h"
#include "support/Error.h"
#include "support/FileAccess.h"
#include "support/FileOps.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brn {

namespace {

// Where SQLite keeps its locks: in a database file at its pending byte (the reserved byte
// follows, then the shared range), in a write-ahead log's shared-memory index from byte
// 120 (eight locks, then the one every open connection holds).
constexpr off_t PendingByte = 0x40000000;
constexpr off_t ReservedByte = PendingByte + 1;
constexpr off_t DatabaseLockBytes = 2 + 510;
constexpr off_t IndexLockStart = 120;
constexpr off_t IndexLockBytes = 9;

// Whether another process holds a lock on the bytes that a lock of type would meet.
bool lockedByAnother(int fd, short type, off_t start, off_t length)
{
    struct flock probe {};
    probe.l_type = type;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    return fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// A connection in write-ahead-log mode is open on the database. Only a plain file is
// looked into, never waited on: what is put there meanwhile (a named pipe) is no index.
bool logIndexInUse(const QString &database)
{
    const int fd = open(QFile::encodeName(database + QStringLiteral("-shm")).constData(),
                        O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    const bool inUse = fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        && lockedByAnother(fd, F_WRLCK, IndexLockStart, IndexLockBytes);
    close(fd);
    return inUse;
}

// Holds target's reserved lock, as an SQLite writer does, while it lives. A file that
// cannot be opened for writing or locked is not held: the copy over it decides.
class WriterLock {
public:
    explicit WriterLock(const QString &target)
    {
        m_fd = open(QFile::encodeName(target).constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0)
            return;
        struct flock reserve {};
        reserve.l_type = F_WRLCK;
        reserve.l_whence = SEEK_SET;
        reserve.l_start = ReservedByte;
        reserve.l_len = 1;
        const bool reserved = fcntl(m_fd, F_SETLK, &reserve) == 0;
        const int cause = errno;
        if (!reserved && cause != EACCES && cause != EAGAIN) {
            release();
            return;
        }
        // A writer holds the reserved byte, or the pending byte and the shared range while
        // it commits or plays a journal back; readers hold neither against a read lock.
        if (!reserved || lockedByAnother(m_fd, F_RDLCK, PendingByte, DatabaseLockBytes) || logIndexInUse(target)) {
            release();
            throw Error(ErrorNumber::PermissionDenied,
                        QStringLiteral("Permission denied: %1 is open for writing in another program").arg(target));
        }
    }
    ~WriterLock() { release(); }
    bool held() const { return m_fd >= 0; }
    WriterLock(const WriterLock &) = delete;
    WriterLock &operator=(const WriterLock &) = delete;

private:
    // Closing the file ends the lock.
    void release()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

    int m_fd = -1;
};

// SQLite makes the journal of a change as this user's file, open to this user's group
// alone: were the change cut short, the file's other users could not open the file until
// this user had played the journal back. A journal made beforehand, open to all of them,
// is the one it takes. Called with the file held and any journal left played back.
void prepareJournal(const QString &file)
{
    const QByteArray journal = QFile::encodeName(DatabaseSideFiles(file).first());
    ::unlink(journal.constData());   // nothing in it is to be played back any more
    const int fd = ::open(journal.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;   // SQLite makes one itself
    shareAccessOf(file, fd);
    ::close(fd);
}

// Writes source into the database file in one transaction; the file as it is then.
std::optional<FileIdentity> writeInto(const QString &file, const QString &source)
{
    Connection from;
    from.open(source, Connection::Access::ReadOnly);
    Connection into;
    into.open(file);   // plays back a journal that a writer killed mid-change left
    // The lock stays to the end of the connection, so the file is seen as this run left it.
    into.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    // A file another program put in write-ahead-log mode keeps its changes in a log instead.
    if (into.scalar(QStringLiteral("PRAGMA journal_mode")).toString() != QLatin1String("wal"))
        prepareJournal(file);
    from.copyInto(into);
    return FileIdentity::of(file);
}

}

DatabaseReplaced ReplaceDatabaseFile(const QString &source, const QString &target, const ReplacementConsent &consent)
{
    // SQLite keeps the lock and the side files of the file the links end in.
    const QString file = finalLinkTarget(target);
    // Another user's journal beside it would be played into the file, a named pipe waited on.
    if (const QString refusal = SideFileRefusal(file); !refusal.isEmpty())
        throw SideFileError(ErrorNumber::PermissionDenied, refusal);
    const WriterLock hold(file);
    if (consent && !consent(file))
        return {};
    // No other run replaces the file now: files named as its temporaries are leftovers.
    if (hold.held())
        removeTemporariesBeside(file);
    // The new file is held from before it takes the file's place until it has been seen.
    std::optional<WriterLock> fresh;
    QString error;
    const auto takeOver = [&](const QString &newFile) {
        fresh.emplace(newFile);
        RemoveDatabaseSideFiles(file);
    };
    switch (replaceFileKeepingAccess(source, target, &error, takeOver)) {
    case Replaced::Yes:
        return {true, FileIdentity::of(file)};
    case Replaced::AccessNotKept:
        // Nothing is made beside a file this user may not write into.
        if (isReadOnlyFile(file))
            throw Error(ErrorNumber::PermissionDenied, QStringLiteral("Permission denied: %1 is read-only").arg(target));
        return {true, writeInto(file, source)};
    case Replaced::Failed:
        break;
    }
    throw Error(QFileInfo(QFileInfo(file).absolutePath()).isWritable() ? ErrorNumber::PathFileAccess
                                                                       : ErrorNumber::PermissionDenied,
                error);
}

void RemoveKilledSaveCopies(const QString &target)
{
    const QString file = finalLinkTarget(target);
    try {
        const WriterLock hold(file);
        if (hold.held())
            removeTemporariesBeside(file);
    } catch (const Error &) {
        // Another process writes the file: a copy beside it may be its save's.
    }
}

}
