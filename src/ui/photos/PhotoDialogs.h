#pragma once
#include "photos/PhotoTypes.h"

#include <QObject>
#include <QPointer>

namespace brn {

struct AppState;
class MainWindow;
class PhotoBrowseDialog;

// Keeps the photo-series dialogs of the main window: the photo dialog the plot grid asks
// for, its closing when an inventory is created or opened, and the creation dialog of a
// new photo-series inventory. Holds the photo-image state of the program run.
class PhotoDialogHost : public QObject {
    Q_OBJECT
public:
    PhotoDialogHost(AppState &state, QWidget *mainWindow);
    ~PhotoDialogHost() override;

    // Shows the photo dialog for the current plot of a photo-series inventory.
    void showPhotoDialog();
    // ClosePhotoWindows: unloads the photo dialog; harmless when none is loaded.
    void closePhotoWindows();
    // The creation dialog, modal; true when a book choice was stored.
    bool createPhotoSeries();

    PhotoBrowseDialog *photoDialog() const;
    PhotoSession &session() { return m_session; }

private:
    AppState &m_state;
    QWidget *m_mainWindow;
    PhotoSession m_session;
    QPointer<PhotoBrowseDialog> m_dialog;
};

// Registers the photo-series dialogs with the main window.
PhotoDialogHost *InstallPhotoDialogs(MainWindow &window, AppState &state);

}
