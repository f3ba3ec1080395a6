#pragma once
#include <QString>

namespace brn {

struct AppState;

// What the window layer does once the start-up dispatch has run.
enum class StartupOutcome {
    ShowMainWindow,   // an inventory was opened or created, or the user kept an existing file
    ShowEntrance,     // no type keyword, or the named file could not be opened
    EndProgram,       // the new-file dialog was cancelled
};

// Decides from the argument text: a type keyword with an existing file opens it; a type
// keyword with no file, or a file that does not exist, asks for a name in the new-file
// dialog and creates an empty inventory of that type (cancel ends the program; No to the
// replace question creates nothing); anything else leads to the entrance dialog.
StartupOutcome DispatchStartup(AppState &state, const QString &argumentText);

// The name gInventoryFile carries while the new-file dialog chooses one.
extern const char *const NewFilePlaceholder;   // "MasterInv3.Mdb"

// The full path of a command-line path, taken relative to the current folder (Data).
QString CommandLineFilePath(const QString &path);

}
