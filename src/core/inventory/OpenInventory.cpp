#include "inventory/OpenInventory.h"
#include "inventory/AppState.h"
#include "inventory/CreateInventory.h"
#include "inventory/DatabaseReplacement.h"
#include "inventory/InventoryAreaMapping.h"
#include "inventory/LifeCycleSupport.h"
#include "inventory/StructureCheck.h"
#include "inventory/StructureConversion.h"
#include "support/FileOps.h"
#include "support/PathParts.h"
#include "support/UserDialogs.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace brn {

QString VersionTwoCopyPath(const QString &path)
{
    const QString extension = path.right(4).toLower();
    QString versionThree;
    if (extension == QLatin1String(".kpi"))
        versionThree = path.left(path.size() - 3) + QStringLiteral("ki3");
    else if (extension == QLatin1String(".kps"))
        versionThree = path.left(path.size() - 3) + QStringLiteral("ks3");
    else
        return path;
    const QString folder = GetFolder(versionThree);
    const QString name = QStringLiteral("C_") + GetFileName(versionThree);
    if (folder.isEmpty() && versionThree.size() == GetFileName(versionThree).size())
        return name;
    // Keep the separator the path was given with.
    return versionThree.left(versionThree.size() - GetFileName(versionThree).size()) + name;
}

namespace {

QString existingCopyQuestion(const QString &oldFile, const QString &copy, const QString &backup)
{
    return QStringLiteral("%1 already holds the work saved from %2.\r\r"
                          "Yes: open %1.\r"
                          "No: convert %2 again; %1 is first kept as %3.\r"
                          "Cancel: open nothing.")
        .arg(GetFileName(copy), GetFileName(oldFile), GetFileName(backup));
}

// The C_ copy an open makes or replaces is as it was before should the open fail: a copy
// the open made goes, a copy it replaced gets its backup's content again, as Save writes
// it, so it stays its owner's (the backup then goes; it stays where that failed).
class CopyRestore {
public:
    explicit CopyRestore(QString copy, QString backup = {}) : m_copy(std::move(copy)), m_backup(std::move(backup)) {}
    ~CopyRestore()
    {
        if (m_kept)
            return;
        if (m_backup.isEmpty()) {
            QFile::remove(m_copy);
            return;
        }
        try {
            ReplaceDatabaseFile(m_backup, m_copy);
            QFile::remove(m_backup);
        } catch (const std::exception &) {
            // The failure that led here is reported; the saved work stays in the backup.
        }
    }
    CopyRestore(const CopyRestore &) = delete;
    CopyRestore &operator=(const CopyRestore &) = delete;
    void keep() { m_kept = true; }

private:
    QString m_copy;
    QString m_backup;
    bool m_kept = false;
};

// A new file beside from (the C_ copy, or a backup of it) with its content; open to no one
// who may not use from.
void copyBeside(const QString &from, const QString &to, CopyAccess access)
{
    QString error;
    if (!copyToNewFile(from, to, access, &error))
        throw Error(ErrorNumber::PathFileAccess, error);
}

}

bool OpenInventory(AppState &state)
{
    SuppressChangeGuard suppress(state);
    try {
        InventoryRestorePoint previous(state);
        // What runs killed while they kept a backup here left; one that stays harms nothing.
        removeBackupTemporariesIn(QFileInfo(state.gInventoryFile).absolutePath());

        std::optional<CopyRestore> restoreCopy;
        const QString copyPath = VersionTwoCopyPath(state.gInventoryFile);
        if (copyPath != state.gInventoryFile) {
            // The version-2 file itself stays as it is; its copy is opened and converted.
            // A copy made and converted before holds the work saved since: never replaced
            // unasked.
            const QFileInfo existing(copyPath);
            if (existing.isFile() && !existing.isSymLink() && HoldsVersion2Structure(copyPath)) {
                // Nothing is saved into a copy before its conversion replaced it: this one is
                // what a conversion killed part-way left. It is made again.
                RequireReadableStructure(state, state.gInventoryFile);
                ReplaceDatabaseFile(state.gInventoryFile, copyPath);
                restoreCopy.emplace(copyPath);
            } else if (existing.exists() || existing.isSymLink()) {
                const QString backup = nextFreeFileName(copyPath + QStringLiteral(".bak"));
                const MsgAnswer answer = state.dialogs
                    ? state.dialogs->message(existingCopyQuestion(state.gInventoryFile, copyPath, backup),
                                             MsgButtons::YesNoCancel, MsgIcon::Question)
                    : MsgAnswer::Yes;
                if (answer == MsgAnswer::Cancel)
                    return false;
                if (answer == MsgAnswer::No) {
                    RequireReadableStructure(state, state.gInventoryFile);
                    copyBeside(copyPath, backup, CopyAccess::AsSource);
                    // The copy may be another user's shared inventory: written as Save writes it,
                    // which leaves it as it was when it fails.
                    try {
                        ReplaceDatabaseFile(state.gInventoryFile, copyPath);
                    } catch (const std::exception &) {
                        QFile::remove(backup);
                        throw;
                    }
                    restoreCopy.emplace(copyPath, backup);
                }
            } else {
                // A file that lacks what is read of it is refused before its copy is made.
                RequireReadableStructure(state, state.gInventoryFile);
                // The copy is the one saved to from now on: this user's to write, and open to
                // those who may use the version-2 file.
                copyBeside(state.gInventoryFile, copyPath, CopyAccess::SharedAsSource);
                restoreCopy.emplace(copyPath);
            }
            state.gInventoryFile = copyPath;
        }
        // A save killed at its last step left a whole copy beside the file; no run needs it.
        RemoveKilledSaveCopies(state.gInventoryFile);
        if (!CheckInventoryStructure(state, state.gInventoryFile))
            return false;
        ClosePhotoWindows(state);

        previous.fieldsTouched();
        LoadInventory(state);
        state.gSuppressChange = true;
        showLoadedInventory(state);
        previous.commit();
        if (restoreCopy)
            restoreCopy->keep();
        return true;
    } catch (const std::exception &failure) {
        if (state.dialogs)
            state.dialogs->message(QStringLiteral("Error while openning file(OpenInventory): \r") + asError(failure).errorLine());
        return false;
    }
}

}
