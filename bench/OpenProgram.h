/*
 * Brings up the program inside the benchmark process: dialogs and settings are hooked into the
 * state first, then the window is built on it, and the startup dispatch opens the inventory; any
 * outcome but the main window ends the process.
 */
#pragma once
// The main window of a benchmark process with an inventory open, as after a start.
#include "CalcInventory.h"
#include "inventory/AppState.h"
#include "mainwin/MainWindow.h"
#include "startup/ProgramWindows.h"
#include "startup/StartupDispatch.h"
#include "startup/StartupFolders.h"
#include "support/ScriptedDialogs.h"
#include "support/SettingsStore.h"

#include <QApplication>
#include <memory>

namespace bench {

struct OpenProgram {
    brn::ScriptedDialogs dialogs;
    brn::SettingsStore settings;
    brn::AppState state;
    // Declared last, so it is destroyed first, while the state it was built on still exists.
    std::unique_ptr<brn::MainWindow> window;

    OpenProgram(const QString &programFolder, const QString &settingsFile, const QString &inventory)
        : settings(settingsFile)
    {
        using namespace brn;
        state.dialogs = &dialogs;
        state.settings = &settings;
        state.useProgramFolder(programFolder);
        PrepareStartupFolders(state.folder);
        window = std::make_unique<MainWindow>(state);
        state.mainWindow = window.get();
        window->loadWindow();
        if (DispatchStartup(state, QStringLiteral("KI3 ") + inventory) != StartupOutcome::ShowMainWindow)
            fail(QStringLiteral("the inventory did not open: ") + dialogs.lastMessage());
        ShowMainWindow(state);
        // Handles the events already queued by showing the window, before the caller starts
        // timing.
        QApplication::processEvents();
    }
    ~OpenProgram()
    {
        state.knownFiles.save();
        // Cleared before the members go, so the state never points at a destroyed window.
        state.mainWindow = nullptr;
    }
    OpenProgram(const OpenProgram &) = delete;
    OpenProgram &operator=(const OpenProgram &) = delete;
};

}
