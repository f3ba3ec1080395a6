#include "support/FileOps.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace brn {

namespace {

QString fullDisk()
{
    return QStringLiteral("the disk is full");
}

// Why writing target failed. A write that the disk takes only in part records no cause
// (Qt then says "Unknown error"), and one that finds no room at all records ENOSPC:
// both mean the disk is full.
QString writeFailure(const QString &target, const QFileDevice &out)
{
    const bool noCause = out.errorString() == QFile().errorString();
    const QString cause = noCause || out.error() == QFileDevice::ResourceError ? fullDisk() : out.errorString();
    return QStringLiteral("Cannot write %1: %2").arg(target, cause);
}

// The same for a failed system call: a file grown beyond what this process may write
// (EFBIG) stands for a full disk as well.
QString systemWriteFailure(const QString &target, int error)
{
    const bool full = error == ENOSPC || error == EFBIG || error == EDQUOT;
    return QStringLiteral("Cannot write %1: %2").arg(target, full ? fullDisk() : QString::fromLocal8Bit(std::strerror(error)));
}

// Gives the open file fd the permission bits target has, if it is there: QSaveFile lets
// the owner write its file whatever the bits said.
void keepPermissionsOf(const QString &target, int fd)
{
    struct stat info;
    if (stat(QFile::encodeName(target).constData(), &info) == 0)
        fchmod(fd, info.st_mode & 07777);
}

// The new content of target, written beside it and renamed over it by commit(). Flushed
// on the way as QSaveFile does, or only renamed for a scratch file.
class Replacement {
public:
    Replacement(const QString &target, FlushToDisk flush) : m_target(target)
    {
        if (flush == FlushToDisk::Yes) {
            auto save = std::make_unique<QSaveFile>(target);
            save->setDirectWriteFallback(false);
            m_out = std::move(save);
        } else {
            m_out = std::make_unique<QTemporaryFile>(QFileInfo(target).absoluteFilePath() + QStringLiteral(".XXXXXX"));
        }
    }

    bool open(QString *error)
    {
        const bool opened = isSaveFile() ? m_out->open(QIODevice::WriteOnly) : temporary()->open();
        if (!opened && error)
            *error = QStringLiteral("Cannot write %1: %2").arg(m_target, m_out->errorString());
        return opened;
    }

    QFileDevice &device() { return *m_out; }

    bool commit(QString *error, const BeforeReplacing &beforeReplacing)
    {
        if (isSaveFile()) {
            if (beforeReplacing) {
                // The new content is safe on the disk before anything of the old goes.
                if (!m_out->flush()) {
                    if (error)
                        *error = writeFailure(m_target, *m_out);
                    return false;
                }
                if (fsync(m_out->handle()) != 0) {
                    if (error)
                        *error = systemWriteFailure(m_target, errno);
                    return false;
                }
                beforeReplacing();
            }
            keepPermissionsOf(m_target, m_out->handle());
            if (static_cast<QSaveFile *>(m_out.get())->commit())
                return true;
            if (error)
                *error = writeFailure(m_target, *m_out);
            return false;
        }
        QTemporaryFile *file = temporary();
        if (!file->flush()) {
            if (error)
                *error = writeFailure(m_target, *file);
            return false;
        }
        if (beforeReplacing)
            beforeReplacing();
        const QFileInfo old(m_target);
        file->setPermissions(old.exists() ? old.permissions()
                                          : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        file->close();
        if (std::rename(QFile::encodeName(file->fileName()).constData(), QFile::encodeName(m_target).constData()) != 0) {
            if (error)
                *error = systemWriteFailure(m_target, errno);
            return false;   // the temporary file goes with this object
        }
        file->setAutoRemove(false);
        return true;
    }

    void cancel()
    {
        if (isSaveFile())
            static_cast<QSaveFile *>(m_out.get())->cancelWriting();
    }

private:
    bool isSaveFile() const { return qobject_cast<QSaveFile *>(m_out.get()) != nullptr; }
    QTemporaryFile *temporary() const { return static_cast<QTemporaryFile *>(m_out.get()); }

    QString m_target;
    std::unique_ptr<QFileDevice> m_out;
};

enum class KernelCopy { Done, Failed, Unavailable };

// Copies all of in to out inside the kernel, without passing the bytes through this
// process. Unavailable when the kernel cannot do it for these files before anything was
// copied; the caller then copies them itself.
KernelCopy copyInKernel(QFile &in, QFileDevice &out, const QString &source, const QString &target, QString *error)
{
    bool started = false;
    for (;;) {
        const ssize_t n = ::copy_file_range(in.handle(), nullptr, out.handle(), nullptr, size_t(1) << 30, 0);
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
            *error = cause == EIO ? QStringLiteral("Cannot read %1: %2").arg(source, QString::fromLocal8Bit(std::strerror(cause)))
                                  : systemWriteFailure(target, cause);
        return KernelCopy::Failed;
    }
}

bool copyThroughBuffer(QFile &in, QFileDevice &out, const QString &source, const QString &target, QString *error)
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
        if (out.write(buffer.constData(), n) != n) {
            if (error)
                *error = writeFailure(target, out);
            return false;
        }
    }
}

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
    const KernelCopy kernel = copyInKernel(in, out.device(), source, target, error);
    const bool copied = kernel == KernelCopy::Done
        || (kernel == KernelCopy::Unavailable && copyThroughBuffer(in, out.device(), source, target, error));
    if (!copied) {
        out.cancel();
        return false;
    }
    return out.commit(error, beforeReplacing);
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
    if (!out.open(error))
        return false;
    if (out.device().write(content) != content.size()) {
        if (error)
            *error = writeFailure(target, out.device());
        out.cancel();
        return false;
    }
    return out.commit(error, {});
}

}
