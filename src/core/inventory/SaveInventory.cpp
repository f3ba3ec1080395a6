#include "inventory/SaveInventory.h"
#include "inventory/AppState.h"
#include "inventory/ChangedInventoryFile.h"
#include "inventory/FamilyFileList.h"
#include "inventory/InventoryAreaMapping.h"
#include "inventory/InventoryCaption.h"
#include "inventory/BusyPointer.h"
#include "inventory/DatabaseReplacement.h"
#include "inventory/LifeCycleSupport.h"
#include "inventory/LostWorkingCopy.h"
#include "inventory/MainWindowServices.h"
#include "inventory/OpenInventory.h"
#include "inventory/ProgramFileTargets.h"
#include "inventory/SystemHelpers.h"
#include "support/FileOps.h"
#include "support/ForeignLinks.h"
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

// A working copy that can no longer be written where it is goes to one of this run's own,
// after the cell open in a grid is stored: the move binds the grids anew, which would close
// the cell unstored (its write makes the move itself where needed).
void keepWritableWorkingCopyWithOpenCell(AppState &state)
{
    if (state.mainWindow)
        state.mainWindow->commitGridEdits();
    KeepWritableWorkingCopy(state);
}

// The parameter fields and any buffered row go into the working copy.
void storeEdits(AppState &state)
{
    if (!state.gConnInventory.isOpen())
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("No inventory is open."));
    if (state.mainWindow)
        state.mainWindow->commitBoxEntries();
    SaveInventoryArea(state);
    for (Recordset *rs : {&state.gRsMaterial3Plus, &state.gRsPlot})
        if (rs->isOpen() && rs->editPending())
            rs->update();
}

// The working copy is copied with its connection open: only committed content is whole.
void requireCommitted(const AppState &state)
{
    if (state.gConnInventory.inTransaction())
        throw Error(ErrorNumber::Database,
                    QStringLiteral("The inventory is in the middle of a change; save again when it is done."));
}

// A file just written from the working copy needs no checks when opened again unchanged:
// the working copy passed the damage check when it was made and only SQLite wrote it
// since, and nothing in the program changes its tables or queries.
void rememberSavedFile(AppState &state, const std::optional<FileIdentity> &saved)
{
    CheckedFiles &known = state.checkedFiles();
    known.rememberSound(saved);
    if (state.workingCopyTemplate)
        known.rememberComplete(saved, *state.workingCopyTemplate);
}

// Copies the committed working copy over target so that target holds its old or its new
// content whatever happens; throws with the cause. Not replaced, with target as it was,
// when the user keeps what another program saved there.
DatabaseReplaced writeWorkingCopyTo(AppState &state, const QString &target)
{
    // Another user's link in a shared folder would have this user's save overwrite a file of their choosing.
    if (const QString refusal = ForeignLinkRefusal(target); !refusal.isEmpty())
        throw Error(ErrorNumber::PermissionDenied, refusal);
    if (const QString refusal = ProgramFileTargetRefusal(state, target); !refusal.isEmpty())
        throw Error(ErrorNumber::PermissionDenied, refusal);
    const QFileInfo info(target);
    if (!info.absoluteDir().exists())
        throw Error(PathNotFound, QStringLiteral("Path not found: %1").arg(info.absolutePath()));
    if (isReadOnlyFile(target))
        throw Error(ErrorNumber::PermissionDenied, QStringLiteral("Permission denied: %1 is read-only").arg(target));
    requireCommitted(state);
    const auto mayReplace = [&](const QString &) { return MayReplaceInventoryFile(state, target); };
    const DatabaseReplaced written = ReplaceDatabaseFile(state.gWorkDbPath, target, mayReplace);
    if (written.replaced)
        rememberSavedFile(state, written.identity);
    return written;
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
        keepWritableWorkingCopyWithOpenCell(state);
        storeEdits(state);
    } catch (const std::exception &failure) {
        reportSaveFailure(state, asError(failure));
        return false;
    }

    // Every edit is committed, so the working copy on disk is whole: it is copied while its
    // connection and record sets stay open, and nothing has to be read again afterwards.
    DatabaseReplaced written;
    try {
        written = writeWorkingCopyTo(state, target);
    } catch (const std::exception &failure) {
        reportSaveFailure(state, asError(failure));
        return false;
    }
    if (!written.replaced)
        return false;

    state.inventoryFileSeen = SeenInventoryFile(target, written.identity);
    state.gInventoryFile = target;
    state.loadedInventoryFile = target;
    UpdateFileList(state, target, FileListExtension(state.gInventoryType));
    if (state.mainWindow)
        state.mainWindow->setCaption(InventoryCaption(target));
    return true;
}

bool SaveInventoryAs(AppState &state, const QString &newPath)
{
    SuppressChangeGuard suppress(state);
    // Before any question: no answer may let the program's own files go.
    if (const QString refusal = ProgramFileTargetRefusal(state, newPath); !refusal.isEmpty()) {
        reportSaveFailure(state, Error(ErrorNumber::PermissionDenied, refusal));
        return false;
    }
    try {
        keepWritableWorkingCopyWithOpenCell(state);
        storeEdits(state);
    } catch (const std::exception &failure) {
        reportSaveFailure(state, asError(failure));
        return false;
    }

    // A read-only file is asked about again, and stays: it is never replaced.
    if (isReadOnlyFile(newPath) && state.dialogs && ConfirmReplace(*state.dialogs, newPath) == MsgAnswer::No)
        return false;

    try {
        if (!writeWorkingCopyTo(state, newPath).replaced)
            return false;
    } catch (const std::exception &failure) {
        reportSaveFailure(state, asError(failure));
        return false;
    }

    UpdateFileList(state, newPath, FileListExtension(state.gInventoryType));
    state.gInventoryFile = newPath;
    return OpenInventory(state);
}

}
