#include "startup/EntranceActions.h"
#include "inventory/AppState.h"
#include "inventory/CreateInventory.h"
#include "inventory/InventoryFileDialogs.h"
#include "inventory/MainWindowServices.h"
#include "inventory/OpenInventory.h"
#include "inventory/SystemHelpers.h"
#include "inventory/WorkingCopy.h"
#include "startup/CommandLine.h"
#include "startup/StartupDispatch.h"
#include "support/Error.h"

namespace brn {

namespace {

// Asks for a new file name and whether to replace an existing file. The inventory that is
// open keeps its file name unless the user goes ahead, so a later save cannot write over
// a file the user chose not to replace.
enum class NewFileAnswer { Cancelled, Refused, Accepted };

NewFileAnswer askNewFile(AppState &state)
{
    const QString previous = state.gInventoryFile;
    state.gInventoryFile = QString::fromLatin1(NewFilePlaceholder);
    if (ShowNewFileDialog(state) == ErrorNumber::DialogCancelled) {
        state.gInventoryFile = previous;
        return NewFileAnswer::Cancelled;
    }
    if (ConfirmReplace(*state.dialogs, state.gInventoryFile) != MsgAnswer::Yes) {
        state.gInventoryFile = previous;
        return NewFileAnswer::Refused;
    }
    return NewFileAnswer::Accepted;
}

void syncPieceGrid(AppState &state)
{
    if (state.gInventoryType == InventoryKind::PlanarIntercept && state.mainWindow)
        state.mainWindow->syncGrids();
}

}

EntranceStart EntranceLoad(AppState &state, const QString &argumentText)
{
    QString keyword;
    QString path;
    ParseCommandLine(argumentText, keyword, path);
    const InventoryKind kind = InventoryKindFromKeyword(keyword);
    if (kind == InventoryKind::PlanarIntercept) {
        state.gInventoryType = kind;
        return EntranceStart::ShowDialog;
    }
    if (kind != InventoryKind::PhotoSeries)
        return EntranceStart::ShowDialog;

    state.gInventoryType = kind;
    if (!path.isEmpty()) {
        state.gInventoryFile = CommandLineFilePath(path);
        CloseInventory(state);
        return OpenInventory(state) ? EntranceStart::ShowMainWindow : EntranceStart::ShowDialog;
    }
    switch (askNewFile(state)) {
    case NewFileAnswer::Cancelled:
        return EntranceStart::ShowDialog;
    case NewFileAnswer::Refused:
        return EntranceStart::ShowMainWindow;
    case NewFileAnswer::Accepted:
        break;
    }
    // A cancelled creation dialog has brought the entrance back: it stays.
    return CreateNewInventory(state) ? EntranceStart::ShowMainWindow : EntranceStart::ShowDialog;
}

bool EntranceContinue(AppState &state, InventoryKind kind, EntranceChoice choice)
{
    // The file dialogs offer the chosen type's files; a choice that is given up leaves the
    // open inventory with its own type.
    const InventoryKind previousKind = state.gInventoryType;
    const QString previousFile = state.gInventoryFile;
    state.gInventoryType = kind;
    switch (choice) {
    case EntranceChoice::NewInventory:
        if (askNewFile(state) != NewFileAnswer::Accepted) {
            state.gInventoryType = previousKind;
            return false;
        }
        if (!CreateNewInventory(state)) {
            // Failed or cancelled: what was open before is open again, and the dialog stays.
            state.gInventoryType = previousKind;
            state.gInventoryFile = previousFile;
            return false;
        }
        syncPieceGrid(state);
        return true;
    case EntranceChoice::ExistingInventory:
        if (ShowOpenDialog(state) == ErrorNumber::DialogCancelled) {
            state.gInventoryType = previousKind;
            return false;
        }
        CloseInventory(state);
        if (!OpenInventory(state))
            return false;
        // The piece grid follows the opened inventory's first plot, as after File Open.
        syncPieceGrid(state);
        return true;
    case EntranceChoice::None:
        break;
    }
    state.gInventoryType = previousKind;
    return false;
}

}
