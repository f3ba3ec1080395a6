#include "inventory/DatabaseReplacement.h"
#include "inventory/DatabaseFiles.h"
#include "support/Error.h"
#include "support/FileOps.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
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

// A connection in write-ahead-log mode is open on the database.
bool logIndexInUse(const QString &database)
{
    const int fd = open(QFile::encodeName(database + QStringLiteral("-shm")).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool inUse = lockedByAnother(fd, F_WRLCK, IndexLockStart, IndexLockBytes);
    close(fd);
    return inUse;
}

// Holds target's reserved lock, as an SQLite writer does, while it lives. A file that
// cannot be opened for writing or locked is not held: the copy over it decides.
class WriterLock {
public:
    explicit WriterLock(const QString &target)
    {
        m_fd = open(QFile::encodeName(target).constData(), O_RDWR | O_CLOEXEC);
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

}

bool ReplaceDatabaseFile(const QString &source, const QString &target, const ReplacementConsent &consent)
{
    // SQLite keeps the lock and the side files of the file the links end in.
    const QString file = finalLinkTarget(target);
    const WriterLock hold(file);
    if (consent && !consent(file))
        return false;
    QString error;
    if (!replaceFileAtomically(source, file, &error, FlushToDisk::Yes, [&] { RemoveDatabaseSideFiles(file); }))
        throw Error(QFileInfo(QFileInfo(file).absolutePath()).isWritable() ? ErrorNumber::PathFileAccess
                                                                           : ErrorNumber::PermissionDenied,
                    error);
    return true;
}

}
