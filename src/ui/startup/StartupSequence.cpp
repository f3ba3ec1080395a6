#include "startup/StartupSequence.h"
#include "inventory/AppState.h"
#include "startup/EntranceDialog.h"
#include "startup/ProgramWindows.h"
#include "startup/ReleaseText.h"
#include "startup/SaveLeftovers.h"
#include "startup/SplashWindow.h"
#include "startup/StartupDispatch.h"
#include "startup/StartupFolders.h"
#include "support/Error.h"
#include "support/UserDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <utility>

namespace brn {

static const char *const Notice =
    "Brandolin 3 is provided as is, without warranty of any kind. "
    "Check the loadings it computes against your own field knowledge.";

StartupSequence::StartupSequence(AppState &state, const QString &executableDir, const QString &argumentText,
                                 MainWindowLoader loadMainWindow)
    : m_state(state)
    , m_executableDir(executableDir)
    , m_argumentText(argumentText)
    , m_loadMainWindow(std::move(loadMainWindow))
{
}

StartupSequence::~StartupSequence()
{
    delete m_splash;
}

int StartupSequence::start()
{
    // Modal dialogs come and go while no main-level window is shown; the program ends
    // when the user closes its main window or leaves the entrance dialog.
    QApplication::setQuitOnLastWindowClosed(false);

    m_splash = new SplashWindow;
    m_splash->Label2->setText(QStringLiteral("Data Reduction\nof Surface Loading Field Data"));

    QString error;
    const QString located = ProgramFolder::locate(m_executableDir, &error);
    if (located.isEmpty()) {
        m_state.dialogs->message(error, MsgButtons::Ok, MsgIcon::Critical);
        return 1;
    }

    // A second instance would share the working copy: refuse it before any file is touched.
    m_instance = std::make_unique<SingleInstanceGuard>(SingleInstanceGuard::lockPathIn(located));
    switch (m_instance->tryAcquire()) {
    case SingleInstanceGuard::Result::Running:
        m_state.dialogs->message(AlreadyRunningText(m_instance->lockPath()), MsgButtons::Ok, MsgIcon::Critical);
        return 1;
    case SingleInstanceGuard::Result::Undecided:
        // Another run may hold the folder: its working copy is left alone.
        m_state.dialogs->message(LockFailureText(m_instance->lockPath(), m_instance->failure()), MsgButtons::Ok,
                                 MsgIcon::Critical);
        return 1;
    case SingleInstanceGuard::Result::Acquired:
        if (!m_instance->folderLockFailure().isEmpty())
            m_state.dialogs->message(FolderNotLockedText(m_instance->lockPath(), m_instance->folderLockFailure()),
                                     MsgButtons::Ok, MsgIcon::Exclamation);
        break;
    }
    // Only the run that holds the folder may clear what killed runs left there; it does so
    // once the splash shows (removeRunLeftovers).
    m_leftoversFolder = located;

    m_splash->lblRegMark->setText(QString(QChar(174)));

    const QString folder = ResolveProgramFolder(m_executableDir, &error);
    if (folder.isEmpty()) {
        m_state.dialogs->message(error, MsgButtons::Ok, MsgIcon::Critical);
        return 1;
    }
    m_state.useProgramFolder(folder);
    for (const QString &failure : PrepareStartupFolders(m_state.folder))
        qWarning("%s", qPrintable(failure));

    m_splash->setRelease(ReleaseText());
    m_splash->lblNotice->setText(QString::fromLatin1(Notice));
    // Queued, so the dispatch's dialogs do not run inside the splash's own event; a
    // hand-over that comes while the main window still loads waits for it.
    connect(m_splash, &SplashWindow::dispatchRequested, this, [this] { handOver(&StartupSequence::dispatch); },
            Qt::QueuedConnection);
    connect(m_splash, &SplashWindow::entranceRequested, this, [this] { handOver(&StartupSequence::showEntrance); },
            Qt::QueuedConnection);
    m_splash->centreOnScreen();
    m_splash->show();
    QCoreApplication::processEvents();
    // Many leftovers take a while to remove: the splash is on the screen meanwhile.
    QTimer::singleShot(0, this, &StartupSequence::removeRunLeftovers);

    try {
        QWidget *mainWindow = m_loadMainWindow(m_state);
        EndProgramWhenClosed(mainWindow);
    } catch (const Error &e) {
        m_state.dialogs->message(QStringLiteral("Error while loading the main window:\r") + e.errorLine(),
                                 MsgButtons::Ok, MsgIcon::Critical);
        return 1;
    }

    m_mainWindowLoaded = true;
    if (m_pending)
        QTimer::singleShot(0, this, m_pending);
    return -1;
}

void StartupSequence::handOver(void (StartupSequence::*step)())
{
    if (m_mainWindowLoaded)
        (this->*step)();
    else
        m_pending = [this, step] { (this->*step)(); };
}

void StartupSequence::removeRunLeftovers()
{
    const QString folder = std::exchange(m_leftoversFolder, QString());
    if (folder.isEmpty())
        return;
    for (const QString &failure : RemoveRunLeftovers(folder))
        qWarning("%s", qPrintable(failure));
}

void StartupSequence::dispatch()
{
    // Before any inventory or file list is written.
    removeRunLeftovers();
    switch (DispatchStartup(m_state, m_argumentText)) {
    case StartupOutcome::ShowMainWindow:
        ShowMainWindow(m_state);
        break;
    case StartupOutcome::ShowEntrance:
        // The dispatch has acted on the keyword already.
        ShowEntranceDialog(m_state, false);
        break;
    case StartupOutcome::EndProgram:
        EndProgram(m_state);
        break;
    }
}

void StartupSequence::showEntrance()
{
    removeRunLeftovers();
    ShowEntranceDialog(m_state, true);
}

}
