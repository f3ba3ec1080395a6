#pragma once
#include "inventory/AppState.h"
#include "support/ActingAsUser.h"
#include "support/TestProgramFolder.h"

#include <QString>
#include <optional>
#include <sys/types.h>

// Small helpers the inventory tests share.
namespace fixtures {

QByteArray fileBytes(const QString &path);

// Creates an inventory of kind at path and saves it once; false when either step failed.
bool createSaved(TestProgramFolder &f, brn::InventoryKind kind, const QString &path);

// Adds plots numbered from first to the open working copy in one transaction.
void addPlots(brn::AppState &state, int count, int first = 1);

// One field of the area record of an inventory file, read on a connection of its own.
QVariant storedAreaField(const QString &file, const QString &field);
int storedPlotCount(const QString &file);

// Files of folder other than the given names (leftovers of a failed write).
QStringList otherFiles(const QString &folder, const QStringList &expected);

// Users of a shared inventory, each in a group of their own number: A owns it, and an
// entry of its access control list lets B write it too.
constexpr uid_t UserA = 4241;
constexpr uid_t UserB = 4242;

// Runs program, as the user numbered user where one is given (in the group of the same
// number and no other, as setpriv starts a login's command): what it printed, trimmed,
// with " (failed)" after it where it failed.
QString runProgram(const QString &program, const QStringList &arguments, std::optional<uid_t> user = {});

// The command that runs command as user, as runProgram does.
QStringList commandAs(uid_t user, const QStringList &command);

// Lets user B write path through an entry of its access control list; empty when done,
// else why not (no setfacl, or a file system that keeps no lists).
QString letUserBWrite(const QString &path);
// The same for any user.
QString letUserWrite(const QString &path, uid_t user);

// Who owns path and may do what with it: owner, group and mode, then its access control
// list as getfacl shows it.
QString accessOf(const QString &path);

// Makes a folder refuse new files, also for the superuser; restores it when it goes.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &path);
    ~ReadOnlyFolder();
    bool active() const { return m_active; }

private:
    QString m_path;
    bool m_active = false;
    bool m_immutable = false;
};

}
