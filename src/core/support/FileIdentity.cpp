#include "support/FileIdentity.h"

#include <QFile>
#include <sys/stat.h>

namespace brn {

std::optional<FileIdentity> FileIdentity::of(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    const auto ns = [](const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), ns(info.st_mtim),
                        ns(info.st_ctim)};
}

}
