/*
 * Lists a folder's names, given its path or an open descriptor, through one shared loop that runs
 * the filter before copying a name, and recognises the random part of temporary names.
 */
#include "support/FolderNames.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace brn {

namespace {

// Takes dir over and closes it, so the caller must not use it afterwards.
QList<QByteArray> namesListed(DIR *dir, const NameFilter &wanted)
{
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != ".." && wanted(name))
            names << QByteArray(name.data(), qsizetype(name.size()));
    }
    ::closedir(dir);
    return names;
}

}

QList<QByteArray> namesIn(const QString &folder, const NameFilter &wanted)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    return dir ? namesListed(dir, wanted) : QList<QByteArray>();
}

QList<QByteArray> namesIn(int folder, const NameFilter &wanted)
{
    // closedir also closes the descriptor beneath the stream, so a duplicate is listed and the
    // caller's own stays open.
    const int listing = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR *dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        // When fdopendir fails, the duplicate is still ours to close.
        if (listing >= 0)
            ::close(listing);
        return {};
    }
    // The copy shares the descriptor's place in the list, which an earlier reading moved.
    ::rewinddir(dir);
    return namesListed(dir, wanted);
}

bool isRandomPart(std::string_view part)
{
    constexpr size_t RandomLength = 6;
    return part.size() == RandomLength && std::all_of(part.begin(), part.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

}
