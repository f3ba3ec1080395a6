#include "inventory/OpenInventory.h"
#include "inventory/AppState.h"
#include "inventory/CreateInventory.h"
#include "inventory/InventoryAreaMapping.h"
#include "inventory/LifeCycleSupport.h"
#include "inventory/StructureCheck.h"
#include "support/FileOps.h"
#include "support/PathParts.h"
#include "support/UserDialogs.h"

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

// Converting the older file again replaces its C_ copy; should the open then fail, the
// user's copy is put back from its backup.
class CopyRestore {
public:
    CopyRestore(QString backup, QString copy) : m_backup(std::move(backup)), m_copy(std::move(copy)) {}
    ~CopyRestore()
    {
        if (!m_kept)
            replaceFileAtomically(m_backup, m_copy);
    }
    CopyRestore(const CopyRestore &) = delete;
    CopyRestore &operator=(const CopyRestore &) = delete;
    void keep() { m_kept = true; }

private:
    QString m_backup;
    QString m_copy;
    bool m_kept = false;
};

void copyFile(const QString &from, const QString &to)
{
    QString error;
    if (!replaceFileAtomically(from, to, &error))
        throw Error(ErrorNumber::PathFileAccess, error);
}

}

bool OpenInventory(AppState &state)
{
    SuppressChangeGuard suppress(state);
    try {
        InventoryRestorePoint previous(state);

        std::optional<CopyRestore> restoreCopy;
        const QString copyPath = VersionTwoCopyPath(state.gInventoryFile);
        if (copyPath != state.gInventoryFile) {
            // The version-2 file itself stays as it is; its copy is opened and converted.
            // A copy made before holds the work saved since: never replaced unasked.
            const QFileInfo existing(copyPath);
            if (existing.exists() || existing.isSymLink()) {
                const QString backup = nextFreeFileName(copyPath + QStringLiteral(".bak"));
                const MsgAnswer answer = state.dialogs
                    ? state.dialogs->message(existingCopyQuestion(state.gInventoryFile, copyPath, backup),
                                             MsgButtons::YesNoCancel, MsgIcon::Question)
                    : MsgAnswer::Yes;
                if (answer == MsgAnswer::Cancel)
                    return false;
                if (answer == MsgAnswer::No) {
                    copyFile(copyPath, backup);
                    restoreCopy.emplace(backup, copyPath);
                    copyFile(state.gInventoryFile, copyPath);
                }
            } else {
                copyFile(state.gInventoryFile, copyPath);
            }
            state.gInventoryFile = copyPath;
        }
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
