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
    // When the identity was taken, on the wall clock; no part of what tells files apart.
    qint64 seenNs = 0;

    bool operator==(const FileIdentity &other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modifiedNs == other.modifiedNs && changedNs == other.changedNs;
    }

    // Some file systems keep times to the second or two (FAT, ext4 with small inodes, some
    // network mounts): a change within the same second leaves such a time as it was. A time
    // without a fraction of a second may be one of them, and is trusted to show every change
    // made after the identity was taken only when it was already older than SettleMarginNs
    // then (the margin covers two-second times and a file server's clock a little behind).
    static constexpr qint64 SettleMarginNs = 10'000'000'000;
    bool settled() const;

    // Empty when path cannot be looked at.
    static std::optional<FileIdentity> of(const QString &path);
};

}
