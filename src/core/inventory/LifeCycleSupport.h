#pragma once
#include "inventory/ChangedInventoryFile.h"
#include "support/Error.h"

#include <QString>
#include <exception>
#include <optional>

namespace brn {

struct AppState;

// Keeps the change handlers quiet while a file routine runs and clears the flag on every
// way out, so a failed routine never leaves the window deaf to edits.
class SuppressChangeGuard {
public:
    explicit SuppressChangeGuard(AppState &state);
    ~SuppressChangeGuard();
    SuppressChangeGuard(const SuppressChangeGuard &) = delete;
    SuppressChangeGuard &operator=(const SuppressChangeGuard &) = delete;

private:
    AppState &m_state;
};

// Before a create or open replaces the loaded inventory: closes its connection and moves
// its working copy aside. commit() drops the old copy and records the new inventory as
// loaded; without it the destructor puts the old working copy, file and type back and
// reopens them in the window (with none loaded before, nothing is open and gInventoryFile
// and gInventoryType stay as the caller set them). Where the copy cannot be moved aside
// (a refused name, a failed rename) the constructor puts them back the same way, open
// again if the caller had closed them, and throws brn::Error saying why.
class InventoryRestorePoint {
public:
    explicit InventoryRestorePoint(AppState &state);
    ~InventoryRestorePoint();
    InventoryRestorePoint(const InventoryRestorePoint &) = delete;
    InventoryRestorePoint &operator=(const InventoryRestorePoint &) = delete;

    // The window's parameter fields were changed: a restore fills them again.
    void fieldsTouched() { m_fieldsTouched = true; }
    void commit();

private:
    void restore();
    AppState &m_state;
    std::optional<InventoryFileSeen> m_fileSeen;
    QString m_backupPath;
    bool m_hadInventory = false;
    bool m_movedAside = false;   // the working copy is at m_backupPath
    bool m_fieldsTouched = false;
    bool m_done = false;
};

// Closes the inventory recordsets and connection without a message.
void closeInventoryQuietly(AppState &state);

// Opens gConnInventory with the area and plot recordsets on the working copy as it is,
// and binds the plot grid.
void reopenWorkingCopy(AppState &state);

// The loaded inventory in the window: its caption and the layout for its type; then the
// change handlers listen again and the window repaints.
void showLoadedInventory(AppState &state);

// Any failure as the number and description the file routines report.
Error asError(const std::exception &failure);

// Lets queued window events run (nothing without an application object).
void processPendingEvents();

}
