#include "inventory/SaveInventory.h"
#include "inventory/AppState.h"
#include "inventory/FamilyFileList.h"
#include "inventory/InventoryAreaMapping.h"
#include "inventory/InventoryCaption.h"
#include "inventory/BusyPointer.h"
#include "inventory/LifeCycleSupport.h"
#include "inventory/MainWindowServices.h"
#include "inventory/OpenInventory.h"
#include "inventory/SystemHelpers.h"
#include "support/FileOps.h"
#include "support/UserDialogs.h"

#include <QDir>
#include <QFileInfo>

namespace brn {

namespace {

constexpr int PathNotFound = 76;
const char *const SaveFailedHead = "Error while saving file: \r";

void reportSaveFailure(AppState &state, const Error &error)
{
    if (state.dialogs)
        state.dialogs->message(QString::fromLatin1(SaveFailedHead) + error.errorLine());
}

// Pending grid edits, the parameter fields and any buffered row go into the working copy.
void storeEdits(AppState &state)
{
    if (!state.gConnInventory.isOpen())
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("No inventory is open."));
    if (state.mainWindow)
        state.mainWindow->commitGridEdits();
    SaveInventoryArea(state);
    for (Recordset *rs : {&state.gRsMaterial3Plus, &state.gRsPlot})
        if (rs->isOpen() && rs->editPending())
            rs->update();
}

// Copies the closed working copy over target so that target holds its old or its new
// content whatever happens; throws with the cause.
void writeWorkingCopyTo(AppState &state, const QString &target)
{
    const QFileInfo info(target);
    if (!info.absoluteDir().exists())
        throw Error(PathNotFound, QStringLiteral("Path not found: %1").arg(info.absolutePath()));
    if (info.exists() && !info.isWritable())
        throw Error(ErrorNumber::PermissionDenied, QStringLiteral("Permission denied: %1 is read-only").arg(target));
    QString error;
    if (!replaceFileAtomically(state.gWorkDbPath, target, &error))
        throw Error(QFileInfo(info.absolutePath()).isWritable() ? ErrorNumber::PathFileAccess : ErrorNumber::PermissionDenied,
                    error);
}

// After a failed write the edits are still in the working copy: open it again as it is.
void keepWorking(AppState &state)
{
    try {
        reopenWorkingCopy(state);
        if (state.mainWindow)
            state.mainWindow->syncGrids();
    } catch (const std::exception &failure) {
        reportSaveFailure(state, asError(failure));
    }
}

}

QString VersionThreeName(const QString &path, bool photoSeries)
{
    const QString oldExtension = photoSeries ? QStringLiteral(".kps") : QStringLiteral(".kpi");
    if (path.right(4).compare(oldExtension, Qt::CaseInsensitive) != 0)
        return path;
    return path.left(path.size() - 3) + (photoSeries ? QStringLiteral("ks3") : QStringLiteral("ki3"));
}

bool SaveInventory(AppState &state)
{
    BusyPointer busy(state);
    SuppressChangeGuard suppress(state);

    if (!state.gConnInventory.isOpen()) {
        reportSaveFailure(state, Error(ErrorNumber::ObjectClosed, QStringLiteral("No inventory is open.")));
        return false;
    }
    const bool photoSeries = state.gInventoryType == InventoryKind::PhotoSeries;
    const QString target = VersionThreeName(state.gInventoryFile, photoSeries);
    if (target != state.gInventoryFile && state.dialogs && ConfirmReplace(*state.dialogs, target) == MsgAnswer::No)
        return false;

    try {
        storeEdits(state);
    } catch (const std::exception &failure) {
        reportSaveFailure(state, asError(failure));
        return false;
    }

    closeInventoryQuietly(state);
    try {
        writeWorkingCopyTo(state, target);
    } catch (const std::exception &failure) {
        reportSaveFailure(state, asError(failure));
        keepWorking(state);
        return false;
    }

    state.gInventoryFile = target;
    state.loadedInventoryFile = target;
    UpdateFileList(state, target, FileListExtension(state.gInventoryType));
    if (state.mainWindow)
        state.mainWindow->setCaption(InventoryCaption(target));
    // The working copy is byte for byte the saved file, so it is opened again as it is.
    try {
        reopenWorkingCopy(state);
    } catch (const std::exception &failure) {
        reportSaveFailure(state, asError(failure));
        return false;
    }
    return true;
}

bool SaveInventoryAs(AppState &state, const QString &newPath)
{
    SuppressChangeGuard suppress(state);
    try {
        storeEdits(state);
    } catch (const std::exception &failure) {
        reportSaveFailure(state, asError(failure));
        return false;
    }

    // A file that cannot be written is asked about again; the write itself never removes
    // it before its replacement is complete.
    const QFileInfo target(newPath);
    if (target.exists() && !target.isWritable() && state.dialogs
        && ConfirmReplace(*state.dialogs, newPath) == MsgAnswer::No)
        return false;

    closeInventoryQuietly(state);
    try {
        const QFileInfo info(newPath);
        if (!info.absoluteDir().exists())
            throw Error(PathNotFound, QStringLiteral("Path not found: %1").arg(info.absolutePath()));
        QString error;
        if (!replaceFileAtomically(state.gWorkDbPath, newPath, &error))
            throw Error(ErrorNumber::PathFileAccess, error);
    } catch (const std::exception &failure) {
        reportSaveFailure(state, asError(failure));
        keepWorking(state);
        return false;
    }

    UpdateFileList(state, newPath, FileListExtension(state.gInventoryType));
    state.gInventoryFile = newPath;
    return OpenInventory(state);
}

}
