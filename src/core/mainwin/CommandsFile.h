#pragma once
#include "inventory/InventoryKind.h"

#include <QString>

namespace brn {

struct AppState;
class CommandWindow;

namespace CommandText {
inline const QString SaveChanges = QStringLiteral("Save Changes?");
inline const QString CalculateBeforeSaving =
    QStringLiteral("Calculate is required in order to save the results of changes.")
    + QStringLiteral(" Do you wish to calculate now before saving?");
inline const QString ImportIntoPlots =
    QStringLiteral("You already have plots in this Analysis Area.\rDo you wish to import additional records? ");
}

// Answers of the save question, as the callers test them.
constexpr int AnsNo = 7;
constexpr int AnsCancel = 2;

// The Save command: SaveInventory with the change handlers silenced, then the piece grid
// bound again to the fresh working copy. True when the file was written. Every save here
// first settles the photo dialog's pending choices (SettlePhotoChoices); one the user
// stops there counts as not written.
bool SaveCommand(AppState &state);

// The save question before New and Open replace the inventory. Returns ans unchanged
// (never activated, or Yes and saved), AnsNo, or AnsCancel: after Cancel, after validation
// errors in the calculation offered first, and after a save that failed, so the caller
// stops and the unsaved inventory stays open. Writes the last-file setting except when
// the validation or the question about pending photo choices stopped the calculation.
int SaveDB(AppState &state, CommandWindow &window, int ans);

// The question when closing the window: false keeps the window open (Cancel, or Yes and
// the save failed). The last-file setting is written whatever the answer.
bool ConfirmCloseInventory(AppState &state, CommandWindow &window);

// Posts pending edits of the area, plot and piece recordsets; failures are passed over.
void PostPendingEdits(AppState &state);
// "LastInterceptFile" or "LastPhotoFile" gets gInventoryFile.
void RememberLastFile(AppState &state);

// New and Open for an inventory kind. True when the new inventory is open; false when
// the user stopped or the file routine failed, leaving the previous inventory open under
// its own name and type.
bool NewInventoryCommand(AppState &state, CommandWindow &window, InventoryKind kind);
bool OpenInventoryCommand(AppState &state, CommandWindow &window, InventoryKind kind);

// Save As: the dialog, the replace question, then SaveInventoryAs. True when written.
bool SaveAsCommand(AppState &state, CommandWindow &window);

// Before an import: true when there are no plots yet or the user agrees to add to them.
bool ConfirmImportIntoPlots(AppState &state);

}
