#include "inventory/OpenInventory.h"
#include "inventory/AppState.h"
#include "inventory/CreateInventory.h"
#include "inventory/InventoryAreaMapping.h"
#include "inventory/LifeCycleSupport.h"
#include "inventory/StructureCheck.h"
#include "support/FileOps.h"
#include "support/PathParts.h"
#include "support/UserDialogs.h"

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

bool OpenInventory(AppState &state)
{
    SuppressChangeGuard suppress(state);
    try {
        InventoryRestorePoint previous(state);

        const QString copyPath = VersionTwoCopyPath(state.gInventoryFile);
        if (copyPath != state.gInventoryFile) {
            // The version-2 file itself stays as it is; its copy is opened and converted.
            QString error;
            if (!replaceFileAtomically(state.gInventoryFile, copyPath, &error))
                throw Error(ErrorNumber::PathFileAccess, error);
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
        return true;
    } catch (const std::exception &failure) {
        if (state.dialogs)
            state.dialogs->message(QStringLiteral("Error while openning file(OpenInventory): \r") + asError(failure).errorLine());
        return false;
    }
}

}
