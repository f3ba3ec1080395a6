/*
 * Chooses the first window from the argument text, opening or creating an inventory on the way.
 * The chosen type and file name travel in AppState, which the dialogs, OpenInventory and
 * CreateNewInventory all receive. DispatchStartup wraps the decision, so that an Error becomes a
 * message and the entrance dialog.
 */
#include "startup/StartupDispatch.h"
#include "inventory/AppState.h"
#include "inventory/CreateInventory.h"
#include "inventory/InventoryFileDialogs.h"
#include "inventory/MainWindowServices.h"
#include "inventory/OpenInventory.h"
#include "inventory/SystemHelpers.h"
#include "startup/CommandLine.h"
#include "support/Error.h"
#include "support/UserDialogs.h"

#include <QFileInfo>

namespace brn {

const char *const NewFilePlaceholder = "MasterInv3.Mdb";

// The result depends on the current folder at the time of the call, so that folder must be set
// first.
QString CommandLineFilePath(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

static StartupOutcome dispatch(AppState &state, const QString &argumentText)
{
    QString keyword;
    QString path;
    ParseCommandLine(argumentText, keyword, path);
    const InventoryKind kind = InventoryKindFromKeyword(keyword);
    if (kind == InventoryKind::None)
        return StartupOutcome::ShowEntrance;
    // Set before the branches, since the calls below get the type only through state.
    state.gInventoryType = kind;

    // A folder or a missing file fails this test and leads to the new-file dialog; the path given
    // is then not used.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        state.gInventoryFile = CommandLineFilePath(path);
        // A file that cannot be opened leaves the user a choice instead of no window at all.
        return OpenInventory(state) ? StartupOutcome::ShowMainWindow : StartupOutcome::ShowEntrance;
    }

    if (state.mainWindow)
        state.mainWindow->setBusy(false);
    state.gInventoryFile = QString::fromLatin1(NewFilePlaceholder);
    if (ShowNewFileDialog(state) == ErrorNumber::DialogCancelled)
        return StartupOutcome::EndProgram;
    // A creation that fails or is cancelled leaves nothing open: the user chooses again.
    if (ConfirmReplace(*state.dialogs, state.gInventoryFile) == MsgAnswer::Yes && !CreateNewInventory(state))
        return StartupOutcome::ShowEntrance;
    return StartupOutcome::ShowMainWindow;
}

StartupOutcome DispatchStartup(AppState &state, const QString &argumentText)
{
    try {
        // Only Error is handled here; other exceptions pass to the caller.
        return dispatch(state, argumentText);
    } catch (const Error &e) {
        state.dialogs->message(QStringLiteral("Error while starting:\r") + e.errorLine(), MsgButtons::Ok, MsgIcon::Critical);
        return StartupOutcome::ShowEntrance;
    }
}

}
