/*
 * Starts the photo programs that lie in the program folder and keeps gPhotoDir in step with its
 * setting. Both runs go through RunCompanionProgram, which reports a missing or unstarted program
 * through state.dialogs, if there is one, and then returns normally, so callers get no result to
 * test.
 */
#include "photos/PhotoPrograms.h"
#include "inventory/AppState.h"
#include "inventory/InventoryFileDialogs.h"
#include "inventory/SystemHelpers.h"
#include "support/ProgramFolder.h"
#include "support/SettingsStore.h"
#include "support/UserDialogs.h"

#include <QFileInfo>

namespace brn {

QString PhotoManagementToolPath(const ProgramFolder &folder)
{
    return folder.file(QStringLiteral("vistorb3.exe"));
}

QString PhotoSeriesViewerPath(const ProgramFolder &folder)
{
    return folder.file(QStringLiteral("qpv3.exe"));
}

QString CompanionProgramMissingMessage(const QString &what, const QString &path)
{
    return QStringLiteral("The %1 is not available on this platform:\r").arg(what) + path;
}

QString CompanionProgramFailedMessage(const QString &what, const QString &path, const QString &cause)
{
    return QStringLiteral("The %1 could not be started:\r").arg(what) + path + QStringLiteral("\r") + cause;
}

void RunCompanionProgram(AppState &state, const QString &path, const QString &what)
{
    if (!QFileInfo(path).isFile()) {
        if (state.dialogs)
            state.dialogs->message(CompanionProgramMissingMessage(what, path), MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    // The quotes keep a path with spaces together as one program name.
    const RunResult run = RunAndWait(QStringLiteral("\"%1\"").arg(path));
    if (!run.started && state.dialogs)
        state.dialogs->message(CompanionProgramFailedMessage(what, path, run.error), MsgButtons::Ok,
                               MsgIcon::Exclamation);
}

void RunPhotoManagementTool(AppState &state)
{
    RunCompanionProgram(state, PhotoManagementToolPath(state.folder), QStringLiteral("photo-management program"));
    // Runs even when the tool did not start. The retry loop in SyncBrowse relies on it to pick up
    // a newly chosen folder.
    ReadPhotoDirSetting(state);
}

void RunPhotoSeriesViewer(AppState &state)
{
    RunCompanionProgram(state, PhotoSeriesViewerPath(state.folder), QStringLiteral("photo-series viewer"));
}

void ReadPhotoDirSetting(AppState &state)
{
    // The parts are joined as they stand, so a drive "D:/" gives "D:/photoimages/". The closing
    // slash is needed because image paths expect the folder to bring its own separator.
    const QString fallback = FindCDROMDrive() + QStringLiteral("photoimages/");
    state.gPhotoDir = state.settings ? state.settings->get(QStringLiteral("PhotoDir"), fallback) : fallback;
}

}
