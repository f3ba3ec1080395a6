#pragma once
#include "support/TestProgramFolder.h"

#include "inventory/InventoryKind.h"
#include "mainwin/MainWindow.h"

#include <QVariant>
#include <memory>

// A loaded main window over a private program folder, with scripted dialogs and settings.
// The lookup database can be changed before the window loads.
class MainWindowFixture {
public:
    // extraSql runs on the lookup database before the window's load.
    explicit MainWindowFixture(const QStringList &extraLookupSql = {});
    ~MainWindowFixture();

    brn::AppState &state() { return folder.state; }
    brn::MainWindow &window() { return *m_window; }

    // A fresh inventory of kind in the working copy; a photo series gets the book mode
    // and class breaks in its area record. The window is then laid out for it.
    void openNewInventory(brn::InventoryKind kind, const QVariant &mode = {}, double b1 = 0, double b2 = 0,
                          double b3 = 0);
    // Shows the window and waits until it is active (the first activation).
    bool showAndActivate();

    TestProgramFolder folder;

private:
    std::unique_ptr<brn::MainWindow> m_window;
};
