#pragma once
#include "startup/SingleInstance.h"
#include "startup/SplashWindow.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

namespace brn {

struct AppState;

// The program's start: the splash window's load (one instance, program folders, example
// inventories, Data as the current folder, the hidden main window), then the hand-over
// to the start-up dispatch or the entrance dialog.
class StartupSequence : public QObject {
    Q_OBJECT
public:
    // Builds and loads the main window without showing it; throws brn::Error when it
    // cannot be loaded. The window also serves as state.mainWindow.
    using MainWindowLoader = std::function<QWidget *(AppState &)>;

    StartupSequence(AppState &state, const QString &executableDir, const QString &argumentText,
                    MainWindowLoader loadMainWindow);
    ~StartupSequence() override;

    // Runs the load. Returns the exit code when the program must end before its event
    // loop (another instance runs, the program's data or main window cannot be loaded),
    // or -1 when the splash is shown and the event loop is to run.
    int start();

    SplashWindow *splash() const { return m_splash; }

private:
    void handOver(void (StartupSequence::*step)());
    // What killed runs left, in the program folder and the temporary folder; once, before
    // the hand-over.
    void removeRunLeftovers();
    void dispatch();
    void showEntrance();

    AppState &m_state;
    QString m_executableDir;
    QString m_argumentText;
    MainWindowLoader m_loadMainWindow;
    std::unique_ptr<SingleInstanceGuard> m_instance;   // in the program folder, once it is found
    QString m_leftoversFolder;   // the program folder, until its run's leftovers are removed
    QPointer<SplashWindow> m_splash;
    bool m_mainWindowLoaded = false;
    std::function<void()> m_pending;
};

}
