#pragma once

class QWidget;

namespace brn {

struct AppState;

// The main window as a widget (nullptr when none is loaded).
QWidget *MainWindowWidget(AppState &state);
void ShowMainWindow(AppState &state);

// Closes the main window and every other shown window through its own close handling,
// in the application's window order, except keepLast, which is closed last. False as
// soon as one refuses (its user chose to keep working): the rest stay open.
bool CloseProgramWindows(AppState &state, QWidget *keepLast = nullptr);

// Ends the program once its windows are closed; nothing when one of them stays open.
void EndProgram(AppState &state, QWidget *keepLast = nullptr);

// The program ends when the user closes its last main-level window (the main window or
// the entrance dialog). Closing a passing dialog while neither is shown does not end it.
void EndProgramWhenClosed(QWidget *window);

}
