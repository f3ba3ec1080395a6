#include "support/FileOps.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brn {

namespace {

QString systemCause(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why writing target failed. A file grown beyond what this process may write (EFBIG)
// stands for a full disk as well; every other cause is named as the system names it.
QString systemWriteFailure(const QString &target, int error)
{
    const bool full = error == ENOSPC || error == EFBIG || error == EDQUOT;
    return QStringLiteral("Cannot write %1: %2").arg(target, full ? QStringLiteral("the disk is full") : systemCause(error));
}

// The longest file name the folder takes.
long longestNameIn(const QString &folder)
{
    const long longest = pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : NAME_MAX;
}

// Where a file descriptor of this process can be named again: an unnamed file is given
// its name through it.
bool descriptorsHaveNames()
{
    return access("/proc/self/fd", X_OK) == 0;
}

// Gives the new file fd what the file it replaces has: its permission bits, and its owner
// and group as far as this user may give them (the superuser both, a member of the file's
// group that group). The owner comes first: a change of owner clears set-id bits.
void keepOwnerAndPermissionsOf(const QString &file, int fd)
{
    struct stat old;
    if (stat(QFile::encodeName(file).constData(), &old) != 0)
        return;
    struct stat made;
    if (fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)
        && fchown(fd, old.st_uid, old.st_gid) != 0 && made.st_gid != old.st_gid
        && fchown(fd, uid_t(-1), old.st_gid) != 0) {
        // Neither may be given: the file stays this user's, in this user's group.
    }
    fchmod(fd, old.st_mode & 07777);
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

// The new content of target, written to a file in the folder of the file target names
// (its links followed) and put in that file's place by commit(). The file has no name
// until then where the system can make such a file, so a run that dies meanwhile leaves
// nothing behind; else it has a temporary name beside the file. Whatever is not committed
// goes with this object.
class Replacement {
public:
    Replacement(const QString &target, FlushToDisk flush)
        : m_target(target), m_file(finalLinkTarget(target)), m_flush(flush) {}
    ~Replacement()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.isEmpty())
            ::unlink(QFile::encodeName(m_name).constData());
    }
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    bool open(QString *error)
    {
        const QByteArray folder = QFile::encodeName(QFileInfo(m_file).absolutePath());
        if (descriptorsHaveNames()) {
            m_fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EOPNOTSUPP && errno != EISDIR)
                return failed(error, errno);
        }
        for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
            const QString name = temporaryNameBeside(m_file);
            m_fd = ::open(QFile::encodeName(name).constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
            if (m_fd >= 0)
                m_name = name;
            else if (errno != EEXIST)
                return failed(error, errno);
        }
        return m_fd >= 0 || failed(error, EEXIST);
    }

    int handle() const { return m_fd; }

    bool write(const QByteArray &content, QString *error)
    {
        return writeAll(m_fd, content.constData(), content.size()) || failed(error, errno);
    }

    bool commit(QString *error, const BeforeReplacing &beforeReplacing)
    {
        // The new content is safe on the disk before anything of the old goes.
        if (m_flush == FlushToDisk::Yes && fsync(m_fd) != 0)
            return failed(error, errno);
        if (beforeReplacing)
            beforeReplacing();
        keepOwnerAndPermissionsOf(m_file, m_fd);
        if (m_name.isEmpty() && !giveName())
            return failed(error, errno);
        // Some file systems (network mounts) report a failed write only here.
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            return failed(error, errno);
        if (std::rename(QFile::encodeName(m_name).constData(), QFile::encodeName(m_file).constData()) != 0)
            return failed(error, errno);
        m_name.clear();
        return true;
    }

private:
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
            const QString name = temporaryNameBeside(m_file);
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
    FlushToDisk m_flush;
    int m_fd = -1;
    QString m_name;   // the temporary name while the file has one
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

QString temporaryNameBeside(const QString &target)
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString random(6, Qt::Uninitialized);
    for (QChar &c : random)
        c = QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
    const QFileInfo info(target);
    const long room = longestNameIn(info.absolutePath()) - 1 - random.size();
    QString name = info.fileName();
    // Whole characters go from the end until the name fits.
    while (!name.isEmpty() && QFile::encodeName(name).size() > room)
        name.chop(name.back().isLowSurrogate() && name.size() > 1 ? 2 : 1);
    return info.path() + u'/' + name + u'.' + random;
}

bool replaceFileAtomically(const QString &source, const QString &target, QString *error, FlushToDisk flush,
                           const BeforeReplacing &beforeReplacing)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
        return false;
    }
    Replacement out(target, flush);
    if (!out.open(error))
        return false;
    const KernelCopy kernel = copyInKernel(in, out.handle(), source, target, error);
    const bool copied = kernel == KernelCopy::Done
        || (kernel == KernelCopy::Unavailable && copyThroughBuffer(in, out.handle(), source, target, error));
    return copied && out.commit(error, beforeReplacing);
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

bool writeFileAtomically(const QString &target, const QByteArray &content, QString *error, FlushToDisk flush)
{
    Replacement out(target, flush);
    return out.open(error) && out.write(content, error) && out.commit(error, {});
}

}
