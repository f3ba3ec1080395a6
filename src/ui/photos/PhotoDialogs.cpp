/*
 * Keeps at most one live photo dialog for the main window and connects it, along with the creation
 * dialog, to callbacks the window holds. InstallPhotoDialogs builds the host and fills in the
 * callbacks. Showing makes the dialog on first use and then reuses it, while closing hands it over
 * for deletion, so the next showing starts with a new one.
 */
#include "photos/PhotoDialogs.h"
#include "inventory/AppState.h"
#include "mainwin/MainWindow.h"
#include "photos/CreatePhotoSeriesDialog.h"
#include "photos/PhotoBrowseDialog.h"

namespace brn {

PhotoDialogHost::PhotoDialogHost(AppState &state, QWidget *mainWindow)
    : QObject(mainWindow)
    , m_state(state)
    , m_mainWindow(mainWindow)
{
}

PhotoDialogHost::~PhotoDialogHost() = default;

PhotoBrowseDialog *PhotoDialogHost::photoDialog() const
{
    return m_dialog;
}

void PhotoDialogHost::showPhotoDialog()
{
    if (m_state.gInventoryType != InventoryKind::PhotoSeries)
        return;
    if (!m_dialog)
        m_dialog = new PhotoBrowseDialog(m_state, m_session, m_mainWindow);
    m_dialog->showForCurrentPlot();
}

void PhotoDialogHost::closePhotoWindows()
{
    if (m_dialog) {
        PhotoBrowseDialog *dialog = m_dialog;
        // Forgotten before it is hidden, so whatever runs during the hiding, and any later
        // showing, no longer finds a dialog that is about to be deleted.
        m_dialog = nullptr;
        dialog->hide();
        // It may be closing itself from one of its own handlers.
        dialog->deleteLater();
    }
    if (m_mainWindow) {
        m_mainWindow->setEnabled(true);
        if (m_mainWindow->isVisible()) {
            m_mainWindow->activateWindow();
            m_mainWindow->setFocus();
        }
    }
}

bool PhotoDialogHost::createPhotoSeries()
{
    return RunCreatePhotoSeriesDialog(m_state, m_mainWindow && m_mainWindow->isVisible() ? m_mainWindow : nullptr);
}

PhotoDialogHost *InstallPhotoDialogs(MainWindow &window, AppState &state)
{
    // The window is the host's QObject parent and deletes it, so the callbacks can hold a plain
    // pointer.
    auto *host = new PhotoDialogHost(state, &window);
    window.closePhotoWindowsHandler = [host] { host->closePhotoWindows(); };
    window.createPhotoSeriesHandler = [host] { return host->createPhotoSeries(); };
    window.showPhotoDialogHandler = [host] { host->showPhotoDialog(); };
    window.photoChoiceDialogHandler = [host]() -> PhotoChoiceDialog * { return host->photoDialog(); };
    return host;
}

}
