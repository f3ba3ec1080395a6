/*
 * Hands files to another user and switches the process's ids to that user's for an object's
 * lifetime. The constructor drops the extra groups, then changes the group id, then the user id;
 * the destructor takes the user id back first, because only an effective superuser may restore the
 * groups.
 */
#include "support/ActingAsUser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace fixtures {

bool handOver(const QString &folder, uid_t user)
{
    bool handed = ::chown(QFile::encodeName(folder).constData(), user, user) == 0;
    QDirIterator all(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    // lchown stands left of && so that one failure still lets the remaining entries be handed
    // over; it changes a link itself, not its target.
    while (all.hasNext())
        handed = ::lchown(QFile::encodeName(all.next()).constData(), user, user) == 0 && handed;
    return handed;
}

ActingAsUser::ActingAsUser(uid_t user)
{
    if (::geteuid() != 0)
        return;
    // Size 0 only asks for the count.
    const int count = ::getgroups(0, nullptr);
    m_groups.resize(count > 0 ? size_t(count) : 0);
    if (count < 0 || ::getgroups(count, m_groups.data()) != count || ::setgroups(0, nullptr) != 0)
        return;
    // The saved ids stay the superuser's: the way back.
    if (::setresgid(user, user, 0) != 0) {
        ::setgroups(m_groups.size(), m_groups.data());
        return;
    }
    if (::setresuid(user, user, 0) != 0) {
        ::setresgid(0, 0, 0);
        ::setgroups(m_groups.size(), m_groups.data());
        return;
    }
    // The process's own /proc entries stay its own.
    ::prctl(PR_SET_DUMPABLE, 1);
    m_active = true;
}

ActingAsUser::~ActingAsUser()
{
    if (!m_active)
        return;
    ::setresuid(0, 0, 0);
    ::setresgid(0, 0, 0);
    ::setgroups(m_groups.size(), m_groups.data());
}

}
