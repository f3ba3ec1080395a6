/*
 * Takes a file's identity from a single stat and judges whether its times can reveal a later
 * change.
 */
#include "support/FileIdentity.h"

#include <QFile>
#include <sys/stat.h>
#include <time.h>

namespace brn {

namespace {

qint64 nanoseconds(const timespec &t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}

bool FileIdentity::settled() const
{
    // A time of exactly 100 s seen at 105 s is unsettled (100 > 95); seen at 110 s it is settled.
    for (const qint64 time : {modifiedNs, changedNs})
        if (time % 1000000000 == 0 && time > seenNs - SettleMarginNs)
            return false;
    return true;
}

std::optional<FileIdentity> FileIdentity::of(const QString &path)
{
    // The clock is read first: the moment is then no later than the times seen.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct stat info;
    // Follows links: the identity is that of the file a link leads to.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), nanoseconds(info.st_mtim),
                        nanoseconds(info.st_ctim), nanoseconds(now)};
}

}
