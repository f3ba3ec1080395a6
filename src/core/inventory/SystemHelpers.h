#pragma once
#include "inventory/InventoryKind.h"
#include "support/UserDialogs.h"

#include <QString>

namespace brn {

struct AppState;

// The main window's status line: Info shows it in blue, Error writes red text without
// touching visibility, Clear empties it (colour kept).
void ShowStatus(AppState &state, StatusMode mode, const QString &text);

// Marks the inventory as needing a calculation and enables the Calculate command.
void SetNeedsCalc(AppState &state);

// Yes at once when nothing exists at path; otherwise asks
// "<path> exists. Do you wish to replace it?" with Yes and No.
MsgAnswer ConfirmReplace(UserDialogs &dialogs, const QString &path);

struct RunResult {
    bool started = false;
    int exitCode = 0;
    QString error;   // why the program could not be started
};

// Starts a command line and blocks until the program ends. A program that cannot be
// started is reported in the result instead of being passed over.
RunResult RunAndWait(const QString &commandLine);

}
