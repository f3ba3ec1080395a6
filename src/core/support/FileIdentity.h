#pragma once
#include <QString>
#include <optional>

namespace brn {

// What tells that a file still holds the bytes it held: the same file (device and inode)
// with the same size, modification time and status-change time. Writing to the file,
// replacing it or putting another in its place changes one of them; the status-change
// time cannot be set back by any program.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    bool operator==(const FileIdentity &) const = default;

    // Empty when path cannot be looked at.
    static std::optional<FileIdentity> of(const QString &path);
};

}
