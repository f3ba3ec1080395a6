#include "support/FileOps.h"
#include "support/FileAccess.h"
#include "support/FolderNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace brn {

namespace {

QString systemCause(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The longest file name the folder takes.
long longestNameIn(const QString &folder)
{
    const long longest = pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : NAME_MAX;
}

// Stands between target's name and the random part in the names of the temporary files
// replaceFileKeepingAccess and the writers of the program's own files make: no name a user
// gives a file of their own, so the leftovers of a run killed meanwhile are told from the
// user's files.
const char *const TemporaryMark = ".~brn3-tmp-";
constexpr int RandomPartLength = 6;

// What stands between target's name and the random part: the mark, or a dot.
QString separatorFor(const QString &mark)
{
    return mark.isEmpty() ? QStringLiteral(".") : mark;
}

// target's file name, cut short by whole characters from its end so that suffixLength
// more bytes fit in a name of its folder.
QString nameLeavingRoom(const QFileInfo &target, int suffixLength)
{
    const long room = longestNameIn(target.absolutePath()) - suffixLength;
    QString name = target.fileName();
    while (!name.isEmpty() && QFile::encodeName(name).size() > room)
        name.chop(name.back().isLowSurrogate() && name.size() > 1 ? 2 : 1);
    return name;
}

// Where a file descriptor of this process can be named again: an unnamed file is given
// its name through it.
bool descriptorsHaveNames()
{
    return access("/proc/self/fd", X_OK) == 0;
}

// Writes all of data to fd; on failure errno holds the cause.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Holds the marked temporary file open at fd against the clean-ups of leftovers, which
// leave alone a file that another open of it holds (flock): the hold lasts while any
// descriptor of this open does. False where a named file was taken by a clean-up before
// the hold (another holds it, or it has lost its name meanwhile); true where the file
// system keeps no such locks, as nothing can hold the file there.
bool holdTemporary(int fd, bool named)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return !named || errno != EWOULDBLOCK;
    struct stat info;
    return !named || (::fstat(fd, &info) == 0 && info.st_nlink > 0);
}

// Removes the temporary file name in folder when it is a plain file of this user's that no
// process holds (holdTemporary): it is held while it goes, so its writer cannot take it
// back meanwhile, and a writer never gives a name twice. Anything else stays; a removal
// that fails is added to failures.
void removeUnheldTemporary(const QString &folder, const QByteArray &name, QStringList &failures)
{
    const QByteArray native = QFile::encodeName(folder) + '/' + name;
    struct stat named;
    if (::lstat(native.constData(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
        return;
    int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(native.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened;
    struct stat now;
    // Where the file system keeps no locks, whether it is held cannot be told: it stays.
    const bool unheld = ::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(native.constData(), &now) == 0 && now.st_dev == opened.st_dev
        && now.st_ino == opened.st_ino;
    if (unheld && ::unlink(native.constData()) != 0 && errno != ENOENT) {
        const int cause = errno;
        failures << QStringLiteral("Cannot remove %1: %2").arg(QFile::decodeName(native), systemCause(cause));
    }
    ::close(fd);
}

// How closely the new file takes the access of the file it replaces: as far as this user
// may give it, or exactly (else it replaces nothing); or, for one of the program's own
// files, whose name no link may lead away from, only its permission bits; or, for a copy
// that replaces nothing, that of the file it copies (CopyAccess).
enum class GivenAccess { AsAllowed, Exactly, ProgramsOwn, AsSource, SharedAsSource };

// Puts the file named from at to. Where nothing was at to when the write began, whatever
// took that name meanwhile (another user's link) stays, and the rename fails with EEXIST.
bool renameOver(const QByteArray &from, const QByteArray &to, bool toWasFree)
{
    if (toWasFree) {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EINVAL && errno != ENOSYS)   // a file system that cannot keep a name free
            return false;
    }
    return std::rename(from.constData(), to.constData()) == 0;
}

// The new content of target, written to a file in the folder of the file target names
// (its links followed) and put in that file's place by commit(). The file has no name
// until then where the system can make such a file, so a run that dies meanwhile leaves
// nothing behind; else it has a temporary name beside the file, marked where the access
// must be kept exactly. Whatever is not committed goes with this object.
class Replacement {
public:
    Replacement(const QString &target, FlushToDisk flush, GivenAccess access = GivenAccess::AsAllowed,
                const QString &source = {})
        : m_target(target), m_file(namesItself(access) ? target : finalLinkTarget(target)), m_source(source),
          m_flush(flush), m_access(access),
          m_mark(access == GivenAccess::AsAllowed ? QString() : QString::fromLatin1(TemporaryMark)) {}
    ~Replacement()
    {
        // The name goes before the hold: a name no one holds is a later run's to remove.
        if (!m_name.isEmpty())
            ::unlink(QFile::encodeName(m_name).constData());
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_hold >= 0)
            ::close(m_hold);
    }
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    // False with accessKept() false, and no error, where the access must be kept exactly
    // and this user, neither the file's owner nor the superuser, cannot give it.
    bool open(QString *error)
    {
        if (m_access == GivenAccess::ProgramsOwn) {
            if (const QString refusal = ownFileRefusal(m_file); !refusal.isEmpty()) {
                if (error)
                    *error = refusal;
                return false;
            }
        }
        // Links that lead in a circle (or on beyond what the system follows) end in a link.
        struct stat file;
        const bool there = ::lstat(QFile::encodeName(m_file).constData(), &file) == 0;
        if (there && isCopy(m_access))
            return failed(error, EEXIST);
        if (there && S_ISLNK(file.st_mode))
            return failed(error, ELOOP);
        m_fileWasThere = there;
        m_fileMode = there ? file.st_mode & 07777 : 0;
        m_accessKept = !there || m_access == GivenAccess::AsAllowed || file.st_uid == ::geteuid() || ::geteuid() == 0;
        if (!m_accessKept)
            return false;
        const QByteArray folder = QFile::encodeName(QFileInfo(m_file).absolutePath());
        if (descriptorsHaveNames()) {
            m_fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EOPNOTSUPP && errno != EISDIR)
                return failed(error, errno);
            if (m_fd >= 0 && marked())
                holdTemporary(m_fd, false);   // held before it has a name
        }
        for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
            const QString name = temporaryNameBeside(m_file, m_mark);
            const int fd = ::open(QFile::encodeName(name).constData(), O_CREAT | O_EXCL | O_NOFOLLOW | O_RDWR | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                return failed(error, errno);
            if (fd < 0)
                continue;
            // Named before it is held, it may have gone to a clean-up meanwhile: another name.
            if (marked() && !holdTemporary(fd, true)) {
                ::close(fd);
                continue;
            }
            m_fd = fd;
            m_name = name;
        }
        return m_fd >= 0 || failed(error, EEXIST);
    }

    int handle() const { return m_fd; }

    bool write(QByteArrayView content, QString *error)
    {
        return writeAll(m_fd, content.constData(), content.size()) || failed(error, errno);
    }

    // False with accessKept() false, and no error, where the access must be kept exactly and
    // this user could not give all of it.
    bool commit(QString *error, const BeforeReplacing &beforeReplacing)
    {
        if (m_access == GivenAccess::ProgramsOwn) {
            // Only this user's own plain file was there: its owner is this user already.
            if (m_fileWasThere)
                ::fchmod(m_fd, m_fileMode);
        } else if (isCopy(m_access)) {
            if (m_access == GivenAccess::SharedAsSource || !giveAccessOf(m_source, m_fd))
                shareAccessOf(m_source, m_fd);
        } else {
            m_accessKept = giveAccessOf(m_file, m_fd);
            if (!m_accessKept && m_access == GivenAccess::Exactly)
                return false;
        }
        // The new content is safe on the disk before anything of the old goes.
        if (m_flush == FlushToDisk::Yes && fsync(m_fd) != 0)
            return failed(error, errno);
        if (m_name.isEmpty() && !giveName())
            return failed(error, errno);
        // Some file systems (network mounts) report a failed write only here. Closed before
        // beforeReplacing, which may lock the new file: closing any of a process's
        // descriptors of a file ends every lock the process holds on it. A database file's
        // replacement locks it so, and its writer lock keeps other runs from its
        // temporaries; any other marked temporary stays held (a copy of the descriptor)
        // until it has replaced target.
        const int fd = m_fd;
        m_fd = -1;
        if (marked() && namesItself(m_access))
            m_hold = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (::close(fd) != 0)
            return failed(error, errno);
        if (beforeReplacing)
            beforeReplacing(m_name);
        const bool keepFree = namesItself(m_access) && !m_fileWasThere;
        if (!renameOver(QFile::encodeName(m_name), QFile::encodeName(m_file), keepFree)) {
            const int cause = errno;
            const bool ownName = cause == EEXIST && keepFree && m_access == GivenAccess::ProgramsOwn;
            const QString refusal = ownName ? ownFileRefusal(m_file) : QString();
            if (refusal.isEmpty())
                return failed(error, cause);
            if (error)
                *error = refusal;
            return false;
        }
        m_name.clear();
        if (m_hold >= 0)
            ::close(std::exchange(m_hold, -1));
        return true;
    }

    bool accessKept() const { return m_accessKept; }

private:
    bool marked() const { return !m_mark.isEmpty(); }

    static bool isCopy(GivenAccess access)
    {
        return access == GivenAccess::AsSource || access == GivenAccess::SharedAsSource;
    }

    // Whether target is the name to write, never the file a link there leads to.
    static bool namesItself(GivenAccess access)
    {
        return access == GivenAccess::ProgramsOwn || isCopy(access);
    }

    bool failed(QString *error, int cause) const
    {
        if (error)
            *error = systemWriteFailure(m_target, cause);
        return false;
    }

    // Links the unnamed file under a temporary name beside the file it replaces.
    bool giveName()
    {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString name = temporaryNameBeside(m_file, m_mark);
            if (linkat(AT_FDCWD, self.constData(), AT_FDCWD, QFile::encodeName(name).constData(), AT_SYMLINK_FOLLOW) == 0) {
                m_name = name;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    QString m_target;
    QString m_file;
    QString m_source;   // whose access a copy of it takes
    FlushToDisk m_flush;
    GivenAccess m_access;
    QString m_mark;
    bool m_accessKept = true;
    bool m_fileWasThere = false;
    mode_t m_fileMode = 0;
    int m_fd = -1;
    int m_hold = -1;   // keeps the marked temporary held once m_fd is closed
    QString m_name;    // the temporary name while the file has one
};

enum class KernelCopy { Done, Failed, Unavailable };

// Copies all of in to out inside the kernel, without passing the bytes through this
// process. Unavailable when the kernel cannot do it for these files before anything was
// copied; the caller then copies them itself.
KernelCopy copyInKernel(QFile &in, int out, const QString &source, const QString &target, QString *error)
{
    bool started = false;
    for (;;) {
        const ssize_t n = ::copy_file_range(in.handle(), nullptr, out, nullptr, size_t(1) << 30, 0);
        if (n == 0)
            return KernelCopy::Done;
        if (n > 0) {
            started = true;
            continue;
        }
        if (errno == EINTR)
            continue;
        const int cause = errno;
        if (!started && (cause == EXDEV || cause == ENOSYS || cause == EOPNOTSUPP || cause == EINVAL || cause == EBADF))
            return KernelCopy::Unavailable;
        if (error)
            *error = cause == EIO ? QStringLiteral("Cannot read %1: %2").arg(source, systemCause(cause))
                                  : systemWriteFailure(target, cause);
        return KernelCopy::Failed;
    }
}

bool copyThroughBuffer(QFile &in, int out, const QString &source, const QString &target, QString *error)
{
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            if (error)
                *error = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
            return false;
        }
        if (n == 0)
            return true;
        if (!writeAll(out, buffer.constData(), n)) {
            if (error)
                *error = systemWriteFailure(target, errno);
            return false;
        }
    }
}

// Copies source into out and puts out in target's place.
Replaced copyAndReplace(const QString &source, const QString &target, Replacement &out, QString *error,
                       const BeforeReplacing &beforeReplacing)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
        return Replaced::Failed;
    }
    bool copied = out.open(error);
    if (copied) {
        const KernelCopy kernel = copyInKernel(in, out.handle(), source, target, error);
        copied = kernel == KernelCopy::Done
            || (kernel == KernelCopy::Unavailable && copyThroughBuffer(in, out.handle(), source, target, error));
    }
    if (copied && out.commit(error, beforeReplacing))
        return Replaced::Yes;
    return out.accessKept() ? Replaced::Failed : Replaced::AccessNotKept;
}

}

QString systemWriteFailure(const QString &target, int error)
{
    const bool full = error == ENOSPC || error == EFBIG || error == EDQUOT;
    return QStringLiteral("Cannot write %1: %2").arg(target, full ? QStringLiteral("the disk is full") : systemCause(error));
}

QString finalLinkTarget(const QString &path)
{
    // As many links as the system follows in one path (ELOOP beyond); opening the last
    // one then names the cause.
    constexpr int MostLinks = 40;
    QString file = path;
    for (int followed = 0; followed < MostLinks; ++followed) {
        const QByteArray native = QFile::encodeName(file);
        struct stat info;
        if (lstat(native.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = readlink(native.constData(), link.data(), size_t(link.size()));
        if (n <= 0 || n >= link.size())
            break;
        link.truncate(n);
        const QString next = QFile::decodeName(link);
        // A relative link starts in the link's folder; ".." in it is not folded away, as
        // it may lead out of a linked folder.
        file = next.startsWith(u'/') ? next : QFileInfo(file).path() + u'/' + next;
    }
    return file;
}

QString temporaryNameBeside(const QString &target, const QString &mark)
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString random(RandomPartLength, Qt::Uninitialized);
    for (QChar &c : random)
        c = QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
    const QFileInfo info(target);
    const QString separator = separatorFor(mark);
    return info.path() + u'/' + nameLeavingRoom(info, int(separator.size()) + RandomPartLength) + separator + random;
}

namespace {

// The login name of user; empty where it has none. Safe in any thread: SQLite's file
// checks may ask from the thread of a statement.
QString loginName(uid_t user)
{
    struct passwd entry;
    struct passwd *found = nullptr;
    QByteArray buffer(16384, Qt::Uninitialized);
    if (::getpwuid_r(user, &entry, buffer.data(), size_t(buffer.size()), &found) == 0 && found && found->pw_name[0])
        return QString::fromLocal8Bit(found->pw_name);
    return {};
}

}

QString userName(uid_t user)
{
    const QString name = loginName(user);
    return name.isEmpty() ? QStringLiteral("user %1").arg(user) : name;
}

QString UserDescription(uid_t user)
{
    const QString name = loginName(user);
    return name.isEmpty() ? QString::number(user) : QStringLiteral("%1 (%2)").arg(name).arg(user);
}

QString ownFileRefusal(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("%1 is a symbolic link, not the program's own file: it is left as it is.").arg(path);
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("%1 is not a plain file: it is left as it is.").arg(path);
    // Left in a folder shared by several users (sticky), it stays there for everyone after
    // its owner: who that is and what can be done must be said.
    if (info.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user (%2): it is left as it is. Ask %2 to remove it, or run a copy "
                              "of the program from a folder of your own.")
            .arg(path, userName(info.st_uid));
    // Another name of the same file may be anywhere: what is written into it would be there too.
    if (info.st_nlink > 1)
        return QStringLiteral("%1 has other names (hard links): it is left as it is.").arg(path);
    return {};
}

QStringList removeTemporariesBeside(const QString &target)
{
    const QFileInfo info(target);
    const QString mark = QString::fromLatin1(TemporaryMark);
    const QByteArray prefix = QFile::encodeName(nameLeavingRoom(info, int(mark.size()) + RandomPartLength) + mark);
    const QString folder = info.absolutePath();
    const auto named = [&prefix](std::string_view name) {
        return name.starts_with(std::string_view(prefix.constData(), size_t(prefix.size())))
            && isRandomPart(name.substr(size_t(prefix.size())));
    };
    QStringList failures;
    for (const QByteArray &name : namesIn(folder, named))
        removeUnheldTemporary(folder, name, failures);
    return failures;
}

QStringList removeBackupTemporariesIn(const QString &folder)
{
    const std::string ending = std::string(".bak") + TemporaryMark;
    const auto named = [&ending](std::string_view name) {
        // Something stands before the ending: the backup's own name.
        return name.size() > ending.size() + RandomPartLength
            && name.substr(name.size() - RandomPartLength - ending.size(), ending.size()) == ending
            && isRandomPart(name.substr(name.size() - RandomPartLength));
    };
    QStringList failures;
    for (const QByteArray &name : namesIn(folder, named))
        removeUnheldTemporary(folder, name, failures);
    return failures;
}

bool replaceFileAtomically(const QString &source, const QString &target, QString *error, FlushToDisk flush,
                           const BeforeReplacing &beforeReplacing)
{
    Replacement out(target, flush);
    return copyAndReplace(source, target, out, error, beforeReplacing) == Replaced::Yes;
}

Replaced replaceFileKeepingAccess(const QString &source, const QString &target, QString *error,
                                  const BeforeReplacing &beforeReplacing)
{
    Replacement out(target, FlushToDisk::Yes, GivenAccess::Exactly);
    return copyAndReplace(source, target, out, error, beforeReplacing);
}

bool copyToNewFile(const QString &source, const QString &target, CopyAccess access, QString *error)
{
    Replacement out(target, FlushToDisk::Yes,
                    access == CopyAccess::AsSource ? GivenAccess::AsSource : GivenAccess::SharedAsSource, source);
    return copyAndReplace(source, target, out, error, {}) == Replaced::Yes;
}

bool isReadOnlyFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (stat(native.constData(), &info) != 0)
        return false;
    return (info.st_mode & 0222) == 0 || faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0;
}

QString nextFreeFileName(const QString &path)
{
    const auto taken = [](const QString &candidate) {
        const QFileInfo info(candidate);
        return info.exists() || info.isSymLink();
    };
    if (!taken(path))
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    for (int n = 2;; ++n) {
        const QString candidate =
            stem + QStringLiteral(" (%1)").arg(n) + (suffix.isEmpty() ? QString() : u'.' + suffix);
        if (!taken(candidate))
            return candidate;
    }
}

// What produce gives its sink, written into out and put in place when whole.
static bool writeProduced(Replacement &out, const std::function<void(const ContentSink &sink)> &produce, QString *error)
{
    if (!out.open(error))
        return false;
    bool written = true;
    produce([&](QByteArrayView bytes) { return written = written && out.write(bytes, error); });
    return written && out.commit(error, {});
}

bool replaceOwnFile(const QString &source, const QString &target, QString *error, FlushToDisk flush,
                    const BeforeReplacing &beforeReplacing)
{
    Replacement out(target, flush, GivenAccess::ProgramsOwn);
    return copyAndReplace(source, target, out, error, beforeReplacing) == Replaced::Yes;
}

bool writeOwnFile(const QString &target, const QByteArray &content, QString *error, FlushToDisk flush)
{
    Replacement out(target, flush, GivenAccess::ProgramsOwn);
    return out.open(error) && out.write(content, error) && out.commit(error, {});
}

bool writeOwnFile(const QString &target, const std::function<void(const ContentSink &sink)> &produce,
                  QString *error, FlushToDisk flush)
{
    Replacement out(target, flush, GivenAccess::ProgramsOwn);
    return writeProduced(out, produce, error);
}

}
