#include "mainwin/CommandsFile.h"
#include "inventory/AppState.h"
#include "inventory/CreateInventory.h"
#include "inventory/InventoryFileDialogs.h"
#include "inventory/LostWorkingCopy.h"
#include "inventory/MainWindowServices.h"
#include "inventory/OpenInventory.h"
#include "inventory/ProgramFileTargets.h"
#include "inventory/SaveInventory.h"
#include "inventory/SystemHelpers.h"
#include "mainwin/CommandWindow.h"
#include "mainwin/CommandsCalc.h"
#include "photos/PendingPhotoChoices.h"
#include "support/Error.h"
#include "support/SettingsStore.h"
#include "support/UserDialogs.h"
#include "validate/ValidateData.h"

#include <QCoreApplication>
#include <exception>
#include <utility>

namespace brn {

namespace {

// Sets gSuppressChange for a scope and clears it on every way out.
struct SuppressChange {
    explicit SuppressChange(AppState &s) : state(s) { state.gSuppressChange = true; }
    ~SuppressChange() { state.gSuppressChange = false; }
    AppState &state;
};

// The file routines pass their own failures to the user; a failure that escapes them
// still must not leave a half-replaced inventory behind unreported.
template <typename F>
bool runFileRoutine(AppState &state, const QString &head, F &&routine)
{
    try {
        return routine();
    } catch (const Error &e) {
        state.dialogs->message(head + u'\r' + e.errorLine(), MsgButtons::Ok, MsgIcon::Critical);
    } catch (const std::exception &e) {
        state.dialogs->message(head + QStringLiteral("\rError: ") + QString::fromLocal8Bit(e.what()), MsgButtons::Ok,
                               MsgIcon::Critical);
    }
    return false;
}

// Every save goes through here: choices the photo dialog holds are settled first, so none
// reaches the file unaccepted.
template <typename F>
bool runSaveRoutine(AppState &state, F &&routine)
{
    if (!SettlePhotoChoices(state, PhotoChoiceStep::Saving))
        return false;
    return runFileRoutine(state, QStringLiteral("Error while saving file: "), std::forward<F>(routine));
}

bool saveInventoryReported(AppState &state)
{
    return runSaveRoutine(state, [&] { return SaveInventory(state); });
}

}

bool SaveCommand(AppState &state)
{
    bool saved = false;
    {
        SuppressChange quiet(state);
        saved = saveInventoryReported(state);
        try {
            if (state.mainWindow)
                state.mainWindow->syncGrids();
        } catch (const std::exception &) {
            // The grid is bound again on the next change of plot.
        }
    }
    return saved;
}

void PostPendingEdits(AppState &state)
{
    for (Recordset *rs : {&state.gRsInventoryArea, &state.gRsPlot, &state.gRsMaterial3Plus}) {
        try {
            if (rs->isOpen() && rs->editPending())
                rs->update();
        } catch (const std::exception &) {
            // SaveInventory commits the grids again; what cannot be posted is not saved.
        }
    }
}

void RememberLastFile(AppState &state)
{
    if (!state.settings)
        return;
    const QString key = state.gInventoryType == InventoryKind::PlanarIntercept ? QStringLiteral("LastInterceptFile")
                                                                                : QStringLiteral("LastPhotoFile");
    state.settings->set(key, state.gInventoryFile);
}

int SaveDB(AppState &state, CommandWindow &window, int ans)
{
    if (!window.isActivated())
        return ans;
    const MsgAnswer answer =
        state.dialogs->message(CommandText::SaveChanges, MsgButtons::YesNoCancel, MsgIcon::Question, QString());
    if (answer == MsgAnswer::No || answer == MsgAnswer::Cancel) {
        ans = int(answer);
    } else {
        const bool pending = state.mainWindow && state.mainWindow->calcEnabled();
        if (pending && state.dialogs->message(CommandText::CalculateBeforeSaving, MsgButtons::YesNo, MsgIcon::Question,
                                              QString()) == MsgAnswer::Yes) {
            if (!SettlePhotoChoices(state, PhotoChoiceStep::Calculating))
                return AnsCancel;
            state.gSuppressChange = true;
            if (ValidateData(state, window.errorList()))
                return AnsCancel;   // the error window's closing clears gSuppressChange
            CalcLoadingOutcome calculated = CalcLoadingOutcome::Stopped;
            try {
                calculated = CalcLoading(state, window);
            } catch (const std::exception &) {
                // The inventory is saved below all the same, without new results.
            }
            state.gSuppressChange = false;
            if (calculated == CalcLoadingOutcome::SaveFailed) {
                RememberLastFile(state);
                return AnsCancel;   // the failure is reported; a second try would fail the same way
            }
        }
        PostPendingEdits(state);
        if (!saveInventoryReported(state))
            ans = AnsCancel;
    }
    RememberLastFile(state);
    return ans;
}

bool ConfirmCloseInventory(AppState &state, CommandWindow &window)
{
    if (!window.isActivated())
        return true;
    const MsgAnswer answer =
        state.dialogs->message(CommandText::SaveChanges, MsgButtons::YesNoCancel, MsgIcon::Question, QString());
    bool close = answer != MsgAnswer::Cancel;
    if (answer == MsgAnswer::Yes) {
        PostPendingEdits(state);
        close = saveInventoryReported(state);
    }
    RememberLastFile(state);
    return close;
}

// Before New or Open replace the working copy: one that another run took over is left to
// that run, and what this window holds stays in a copy of its own should the new file fail.
static bool keepWritableWorkingCopyReported(AppState &state, const QString &head)
{
    return runFileRoutine(state, head, [&] {
        KeepWritableWorkingCopy(state);
        return true;
    });
}

bool NewInventoryCommand(AppState &state, CommandWindow &window, InventoryKind kind)
{
    if (SaveDB(state, window, 0) == AnsCancel)
        return false;
    if (!keepWritableWorkingCopyReported(state, QStringLiteral("Error while creating New file:")))
        return false;
    const InventoryKind previousType = state.gInventoryType;
    const QString previousFile = state.gInventoryFile;
    auto restore = [&] {
        state.gInventoryType = previousType;
        state.gInventoryFile = previousFile;
    };
    state.gInventoryType = kind;
    if (ShowNewFileDialog(state) == ErrorNumber::DialogCancelled) {
        restore();
        return false;
    }
    if (ConfirmReplace(*state.dialogs, state.gInventoryFile) != MsgAnswer::Yes) {
        restore();
        return false;
    }
    // The open inventory is left to CreateNewInventory, which closes it only once the new
    // working copy is ready and puts it back when the creation fails.
    if (!runFileRoutine(state, QStringLiteral("Error while creating New file:"), [&] { return CreateNewInventory(state); })) {
        restore();
        return false;
    }
    if (kind == InventoryKind::PlanarIntercept)
        state.mainWindow->syncGrids();
    state.mainWindow->setUpForInventoryType();
    return true;
}

bool OpenInventoryCommand(AppState &state, CommandWindow &window, InventoryKind kind)
{
    if (SaveDB(state, window, 0) == AnsCancel)
        return false;
    if (!keepWritableWorkingCopyReported(state, QStringLiteral("Error while openning file(OpenInventory): ")))
        return false;
    const InventoryKind previousType = state.gInventoryType;
    const QString previousFile = state.gInventoryFile;
    state.gInventoryType = kind;
    if (ShowOpenDialog(state) == ErrorNumber::DialogCancelled) {
        state.gInventoryType = previousType;
        return false;
    }
    // Not closed first: OpenInventory swaps the working copy only once the chosen file is
    // ready, so a file that cannot be opened leaves the previous inventory open.
    if (!runFileRoutine(state, QStringLiteral("Error while openning file(OpenInventory): "),
                        [&] { return OpenInventory(state); })) {
        state.gInventoryType = previousType;
        state.gInventoryFile = previousFile;
        return false;
    }
    if (kind == InventoryKind::PlanarIntercept) {
        state.mainWindow->syncGrids();
        window.applyLogLengthsChoice();
    }
    return true;
}

bool SaveAsCommand(AppState &state, CommandWindow &)
{
    QString path;
    if (ShowSaveAsDialog(state, path) == ErrorNumber::DialogCancelled)
        return false;
    // Refused before the replace question: no answer may let the program's own files go.
    if (const QString refusal = ProgramFileTargetRefusal(state, path); !refusal.isEmpty()) {
        state.dialogs->message(QStringLiteral("Error while saving file: \r")
                                   + Error(ErrorNumber::PermissionDenied, refusal).errorLine(),
                               MsgButtons::Ok, MsgIcon::Critical);
        return false;
    }
    if (ConfirmReplace(*state.dialogs, path) != MsgAnswer::Yes)
        return false;
    const bool saved = runSaveRoutine(state, [&] { return SaveInventoryAs(state, path); });
    // The piece grid would otherwise stay on the recordset of the closed working copy.
    if (state.gInventoryType == InventoryKind::PlanarIntercept) {
        try {
            state.mainWindow->syncGrids();
        } catch (const std::exception &) {
        }
    }
    return saved;
}

bool ConfirmImportIntoPlots(AppState &state)
{
    if (!state.gRsPlot.isOpen() || state.gRsPlot.recordCount() < 1)
        return true;
    return state.dialogs->message(CommandText::ImportIntoPlots, MsgButtons::YesNo, MsgIcon::Exclamation,
                                  QCoreApplication::applicationName()) == MsgAnswer::Yes;
}

}
