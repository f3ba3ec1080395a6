#include "support/FileOps.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace brn {

namespace {

// Why writing target failed. A write that the disk takes only in part records no cause
// (Qt then says "Unknown error"), and one that finds no room at all records ENOSPC:
// both mean the disk is full.
QString writeFailure(const QString &target, const QFileDevice &out)
{
    const bool noCause = out.errorString() == QFile().errorString();
    const QString cause = noCause || out.error() == QFileDevice::ResourceError
        ? QStringLiteral("the disk is full")
        : out.errorString();
    return QStringLiteral("Cannot write %1: %2").arg(target, cause);
}

}

bool replaceFileAtomically(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
        return false;
    }
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(target, out.errorString());
        return false;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            if (error)
                *error = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            if (error)
                *error = writeFailure(target, out);
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        if (error)
            *error = writeFailure(target, out);
        return false;
    }
    return true;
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

bool writeFileAtomically(const QString &target, const QByteArray &content, QString *error)
{
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(target, out.errorString());
        return false;
    }
    if (out.write(content) != content.size() || !out.commit()) {
        if (error)
            *error = writeFailure(target, out);
        return false;
    }
    return true;
}

}
