#include "support/FileAccess.h"

#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <grp.h>
#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace brn {

namespace {

// A file's access control list as the system keeps it in this attribute: a version, then
// entries of a tag, permissions and an id, little-endian, in the order of their tags and,
// within a tag, of their ids. A file without one has only its permission bits.
const char *const AclAttribute = "system.posix_acl_access";
constexpr quint32 AclVersion = 2;
enum AclTag : quint16 { UserObj = 0x01, User = 0x02, GroupObj = 0x04, Group = 0x08, Mask = 0x10, Other = 0x20 };
constexpr quint32 NoId = quint32(-1);
constexpr quint16 ReadWrite = 06;
constexpr int EntrySize = 8;

// The list through get (getxattr or fgetxattr with the attribute bound); empty when there
// is none or the file system keeps none.
template <typename Get>
QByteArray readAcl(Get get)
{
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size <= 0)
            return {};
        QByteArray acl(size, Qt::Uninitialized);
        const ssize_t n = get(acl.data(), size_t(size));
        if (n >= 0)
            return acl.left(n);
        if (errno != ERANGE)   // else it grew meanwhile
            return {};
    }
}

QByteArray aclAt(const QByteArray &path)
{
    return readAcl([&](void *buffer, size_t size) { return ::getxattr(path.constData(), AclAttribute, buffer, size); });
}

QByteArray aclOf(int fd)
{
    return readAcl([&](void *buffer, size_t size) { return ::fgetxattr(fd, AclAttribute, buffer, size); });
}

// Who may do what with a file: its owner, its group, others, and the users and groups its
// list names, each with the permissions it really has (those of the group class within
// the list's mask).
struct Access {
    quint16 owner = 0;
    quint16 group = 0;
    quint16 others = 0;
    std::map<quint32, quint16> users;
    std::map<quint32, quint16> groups;
};

Access accessOf(const QByteArray &path, const struct stat &info)
{
    Access access{quint16((info.st_mode >> 6) & 07), quint16((info.st_mode >> 3) & 07), quint16(info.st_mode & 07), {}, {}};
    const QByteArray acl = aclAt(path);
    if (acl.size() < 4 || qFromLittleEndian<quint32>(acl.constData()) != AclVersion)
        return access;
    quint16 mask = 07;
    for (qsizetype at = 4; at + EntrySize <= acl.size(); at += EntrySize) {
        const char *entry = acl.constData() + at;
        const quint16 tag = qFromLittleEndian<quint16>(entry);
        const quint16 permissions = qFromLittleEndian<quint16>(entry + 2);
        const quint32 id = qFromLittleEndian<quint32>(entry + 4);
        switch (tag) {
        case UserObj: access.owner = permissions; break;
        case User: access.users[id] = permissions; break;
        case GroupObj: access.group = permissions; break;
        case Group: access.groups[id] = permissions; break;
        case Mask: mask = permissions; break;
        case Other: access.others = permissions; break;
        default: break;
        }
    }
    access.group &= mask;
    for (auto *named : {&access.users, &access.groups})
        for (auto &[id, permissions] : *named)
            permissions &= mask;
    return access;
}

// The groups user is in, as the system's user and group lists say; none for a user they
// do not name.
std::vector<gid_t> groupsOf(uid_t user)
{
    const passwd *entry = ::getpwuid(user);
    if (!entry || !entry->pw_name)
        return {};
    const QByteArray name(entry->pw_name);
    std::vector<gid_t> groups(32);
    for (;;) {
        int count = int(groups.size());
        if (::getgrouplist(name.constData(), entry->pw_gid, groups.data(), &count) >= 0) {
            groups.resize(size_t(count));
            return groups;
        }
        groups.resize(size_t(count) > groups.size() ? size_t(count) : groups.size() * 2);
    }
}

void appendEntry(QByteArray &acl, quint16 tag, quint16 permissions, quint32 id = NoId)
{
    char entry[EntrySize];
    qToLittleEndian(tag, entry);
    qToLittleEndian(permissions, entry + 2);
    qToLittleEndian(id, entry + 4);
    acl.append(entry, EntrySize);
}

}

bool giveAccessOf(const QString &model, int fd)
{
    const QByteArray path = QFile::encodeName(model);
    struct stat old;
    if (::stat(path.constData(), &old) != 0)
        return true;
    struct stat made;
    if (::fstat(fd, &made) != 0)
        return false;
    // The owner comes first: a change of owner clears set-id bits, which the mode gives back.
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0
        && made.st_gid != old.st_gid && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
        // Neither may be given: the file stays this user's, in this user's group.
    }
    // A folder's default list may have given the new file a list the old one lacks.
    const QByteArray acl = aclAt(path);
    if (acl.isEmpty())
        ::fremovexattr(fd, AclAttribute);
    else
        ::fsetxattr(fd, AclAttribute, acl.constData(), size_t(acl.size()), 0);
    ::fchmod(fd, old.st_mode & 07777);
    return ::fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid
        && (made.st_mode & 07777) == (old.st_mode & 07777) && aclOf(fd) == acl;
}

void shareAccessOf(const QString &model, int fd)
{
    const QByteArray path = QFile::encodeName(model);
    struct stat of;
    struct stat made;
    if (::stat(path.constData(), &of) != 0 || ::fstat(fd, &made) != 0)
        return;
    // In model's group its members reach the file through the group's permission bits, also
    // where the file system keeps no lists.
    if (made.st_gid != of.st_gid && ::fchown(fd, uid_t(-1), of.st_gid) == 0)
        made.st_gid = of.st_gid;
    ::fchmod(fd, (of.st_mode & 0666) | 0600);

    const Access access = accessOf(path, of);
    std::map<quint32, quint16> users = access.users;
    std::map<quint32, quint16> groups = access.groups;
    users[of.st_uid] |= access.owner;
    groups[of.st_gid] |= access.group;
    users.erase(made.st_uid);   // the owner's entry stands for it
    quint16 group = 0;
    if (const auto own = groups.find(made.st_gid); own != groups.end()) {
        group = own->second;
        groups.erase(own);
    }

    QByteArray acl(4, Qt::Uninitialized);
    qToLittleEndian(AclVersion, acl.data());
    quint16 mask = group & ReadWrite;
    appendEntry(acl, UserObj, ReadWrite);
    for (const auto &[id, permissions] : users) {
        appendEntry(acl, User, permissions & ReadWrite, id);
        mask |= permissions & ReadWrite;
    }
    appendEntry(acl, GroupObj, group & ReadWrite);
    for (const auto &[id, permissions] : groups) {
        appendEntry(acl, Group, permissions & ReadWrite, id);
        mask |= permissions & ReadWrite;
    }
    if (!users.empty() || !groups.empty())
        appendEntry(acl, Mask, mask);
    appendEntry(acl, Other, access.others & ReadWrite);
    // Where the file system keeps no lists, the group's bits above are what there is.
    ::fsetxattr(fd, AclAttribute, acl.constData(), size_t(acl.size()), 0);
}

bool userMayWrite(const QString &path, uid_t user)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (::stat(native.constData(), &info) != 0)
        return false;
    if (user == 0)
        return true;
    constexpr quint16 Write = 02;
    const Access access = accessOf(native, info);
    if (user == info.st_uid)
        return access.owner & Write;
    if (const auto named = access.users.find(user); named != access.users.end())
        return named->second & Write;
    // In the group class the user may what any of their groups there may.
    bool inGroupClass = false;
    quint16 group = 0;
    for (const gid_t id : groupsOf(user)) {
        if (id == info.st_gid) {
            inGroupClass = true;
            group |= access.group;
        }
        if (const auto named = access.groups.find(id); named != access.groups.end()) {
            inGroupClass = true;
            group |= named->second;
        }
    }
    return (inGroupClass ? group : access.others) & Write;
}

}
