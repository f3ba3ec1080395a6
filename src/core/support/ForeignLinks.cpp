/*
 * Follows a chain of symbolic links one step at a time and stops with a message at the first that
 * another user owns in a folder others may write in.
 */
#include "support/ForeignLinks.h"
#include "support/FileOps.h"

#include <QFile>
#include <QFileInfo>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace brn {

QString ForeignLinkRefusal(const QString &path)
{
    // As many links as the system follows in one path.
    constexpr int MostLinks = 40;
    QString link = path;
    for (int followed = 0; followed < MostLinks; ++followed) {
        const QByteArray native = QFile::encodeName(link);
        struct stat info;
        if (::lstat(native.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return {};
        const QString folder = QFileInfo(link).absolutePath();
        struct stat folderInfo;
        // A folder that cannot be examined counts as shared. Mode 1777 is shared and 0755 is not,
        // so another user's link in the latter is followed further.
        const bool shared = ::stat(QFile::encodeName(folder).constData(), &folderInfo) != 0
            || (folderInfo.st_mode & (S_ISVTX | S_IWGRP | S_IWOTH)) != 0;
        if (info.st_uid != ::geteuid() && shared)
            return QStringLiteral("%1 is a symbolic link that user %2 made in %3, a folder others may write in: "
                                  "nothing is written through it.")
                .arg(link, UserDescription(info.st_uid), folder);
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        // readlink adds no terminating zero and cuts silently, so a result that fills the buffer
        // may be incomplete.
        const ssize_t n = ::readlink(native.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            return {};
        target.truncate(n);
        const QString next = QFile::decodeName(target);
        // A relative target starts from the link's own folder: /a/b leading to ../c gives /a/../c.
        link = next.startsWith(u'/') ? next : QFileInfo(link).path() + u'/' + next;
    }
    return {};
}

}
