#pragma once
#include <QString>
#include <sys/types.h>
#include <vector>

namespace fixtures {

// Gives folder and everything in it to user (and the group of the same number).
bool handOver(const QString &folder, uid_t user);

// While it lives, this process acts as the user numbered user, in the group of the same
// number and no other, as setpriv starts a login's command: permissions stop it as they
// stop that user, where the superuser passes them. Afterwards it is the superuser again.
// Active only in a process of the superuser.
class ActingAsUser {
public:
    explicit ActingAsUser(uid_t user);
    ~ActingAsUser();
    ActingAsUser(const ActingAsUser &) = delete;
    ActingAsUser &operator=(const ActingAsUser &) = delete;
    bool active() const { return m_active; }

private:
    std::vector<gid_t> m_groups;
    bool m_active = false;
};

}
