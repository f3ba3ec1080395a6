#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

// A file system of its own, a few hundred kilobytes large, that can be filled to the last
// byte and given room again. Mounted only where this process may mount one (the superuser).
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString &folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        if (geteuid() != 0) {
            m_whyNot = QStringLiteral("only the superuser can mount a small file system");
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=512k") != 0) {
            m_whyNot = QStringLiteral("this system mounts no small file system: %1").arg(QString::fromLocal8Bit(strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool mounted() const { return m_mounted; }
    const QString &whyNot() const { return m_whyNot; }
    QString file(const QString &name) const { return m_folder + u'/' + name; }

    // Fills what is left with a file of its own; true once a write found no more room.
    bool fill()
    {
        QFile filler(file(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        return true;
    }
    void makeRoom() { QFile::remove(file(QStringLiteral("filler"))); }

private:
    QString m_folder;
    QString m_whyNot;
    bool m_mounted = false;
};
