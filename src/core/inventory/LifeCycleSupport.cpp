/*
 * Holds the steps shared by the routines that replace the loaded inventory: closing and reopening
 * the working copy, showing it in the window, and going back when a replacement fails. An
 * InventoryRestorePoint moves the old working copy aside on construction; the caller then builds
 * the new one at gWorkDbPath and calls commit(), or lets the destructor run restore(). All of it
 * works on the one AppState, whose loadedInventoryFile and loadedInventoryType tell what to go
 * back to.
 */
#include "inventory/LifeCycleSupport.h"
#include "inventory/AppState.h"
#include "inventory/InventoryAreaMapping.h"
#include "inventory/InventoryCaption.h"
#include "inventory/MainWindowServices.h"
#include "inventory/WorkingCopy.h"
#include "support/FileOps.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace brn {

SuppressChangeGuard::SuppressChangeGuard(AppState &state) : m_state(state)
{
    m_state.gSuppressChange = true;
}

SuppressChangeGuard::~SuppressChangeGuard()
{
    // Clears the flag rather than putting back an earlier value, so with nested guards the first
    // to end clears it for both.
    m_state.gSuppressChange = false;
}

void showLoadedInventory(AppState &state)
{
    if (MainWindowServices *window = state.mainWindow) {
        window->setCaption(InventoryCaption(state.gInventoryFile));
        window->setUpForInventoryType();
    }
    // Cleared before the events run, so edits waiting in the queue reach handlers that listen
    // again.
    state.gSuppressChange = false;
    if (state.mainWindow)
        state.mainWindow->repaintNow();
    processPendingEvents();
}

void closeInventoryQuietly(AppState &state)
{
    // The recordsets go before the connection they were opened on.
    state.gRsMaterial3Plus.close();
    state.gRsPlot.close();
    state.gRsInventoryArea.close();
    state.gConnInventory.close();
}

void reopenWorkingCopy(AppState &state)
{
    closeInventoryQuietly(state);
    openWorkingCopy(state.gConnInventory, state.gWorkDbPath);
    state.gRsInventoryArea.open(state.gConnInventory, QString::fromLatin1(InventoryAreaSql));
    state.gRsPlot.open(state.gConnInventory, QString::fromLatin1(PlotSql));
    if (state.mainWindow)
        state.mainWindow->bindPlotGrid(&state.gRsPlot);
}

Error asError(const std::exception &failure)
{
    // An Error keeps its own number and description; any other exception gets number 51 and its
    // what() text.
    if (const auto *error = dynamic_cast<const Error *>(&failure))
        return *error;
    return Error(51, QString::fromLocal8Bit(failure.what()));
}

void processPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

InventoryRestorePoint::InventoryRestorePoint(AppState &state) : m_state(state), m_fileSeen(state.inventoryFileSeen)
{
    // Needs both a recorded type and the working copy on disk; otherwise there is nothing to go
    // back to.
    m_hadInventory = m_state.loadedInventoryType != InventoryKind::None && QFileInfo::exists(m_state.gWorkDbPath);
    if (!m_hadInventory) {
        closeInventoryQuietly(m_state);
        return;
    }
    m_backupPath = m_state.gWorkDbPath + QStringLiteral(".previous");
    // A failure here puts back what was loaded, as a failure of any later step does.
    try {
        // Checked before the connection is closed, so after a refusal restore() can leave an open
        // inventory as it is.
        if (const QString refusal = ownFileRefusal(m_backupPath); !refusal.isEmpty())
            throw Error(ErrorNumber::PermissionDenied, refusal);
        closeInventoryQuietly(m_state);
        // QFile::rename does not overwrite, so a backup left from before has to go first.
        QFile::remove(m_backupPath);
        if (!QFile::rename(m_state.gWorkDbPath, m_backupPath))
            throw Error(ErrorNumber::PermissionDenied,
                        QStringLiteral("Permission denied: the working copy %1 cannot be replaced").arg(m_state.gWorkDbPath));
        m_movedAside = true;
    } catch (const std::exception &) {
        // Called by hand because a destructor does not run for an object whose constructor throws.
        restore();
        throw;
    }
}

InventoryRestorePoint::~InventoryRestorePoint()
{
    if (!m_done)
        restore();
}

void InventoryRestorePoint::commit()
{
    if (!m_backupPath.isEmpty())
        QFile::remove(m_backupPath);
    // From here a later restore point goes back to this inventory.
    m_state.loadedInventoryFile = m_state.gInventoryFile;
    m_state.loadedInventoryType = m_state.gInventoryType;
    m_done = true;
}

void InventoryRestorePoint::restore()
{
    m_done = true;
    m_state.inventoryFileSeen = m_fileSeen;
    // With nothing loaded before, the caller's file and type stay for its next step.
    if (!m_hadInventory) {
        closeInventoryQuietly(m_state);
        m_state.workingCopyTemplate.reset();
        return;
    }
    m_state.gInventoryFile = m_state.loadedInventoryFile;
    m_state.gInventoryType = m_state.loadedInventoryType;
    // Refused before anything was touched: what is open stays as it is.
    if (!m_movedAside && m_state.gConnInventory.isOpen())
        return;
    closeInventoryQuietly(m_state);
    if (m_movedAside) {
        // Which template the restored copy was checked against is no longer known here.
        m_state.workingCopyTemplate.reset();
        // Removes whatever the failed routine left under this name, since the rename below needs
        // it free.
        QFile::remove(m_state.gWorkDbPath);
        bool back = QFile::rename(m_backupPath, m_state.gWorkDbPath);
        if (!back)  // last resort: the inventory as last saved
            back = replaceOwnFile(m_state.loadedInventoryFile, m_state.gWorkDbPath, nullptr, FlushToDisk::No);
        if (!back)
            return;
    }
    // Reopening can throw, and the destructor calls this routine, so the failure is caught here.
    try {
        reopenWorkingCopy(m_state);
        if (m_fieldsTouched)
            LoadAreaControls(m_state);
        if (MainWindowServices *window = m_state.mainWindow) {
            window->setCaption(InventoryCaption(m_state.gInventoryFile));
            window->setUpForInventoryType();
            window->syncGrids();
        }
    } catch (const std::exception &) {
        // The failure that led here has been reported; what could be reopened is open.
    }
}

}
