#include "startup/ProgramWindows.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

namespace brn {

QWidget *MainWindowWidget(AppState &state)
{
    return dynamic_cast<QWidget *>(state.mainWindow);
}

void ShowMainWindow(AppState &state)
{
    if (QWidget *window = MainWindowWidget(state)) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

bool CloseProgramWindows(AppState &state, QWidget *keepLast)
{
    // The main window's unload closes every other window, this last one too: a window that
    // deletes itself on closing may be gone once the events have run.
    const QPointer<QWidget> last(keepLast);
    QList<QPointer<QWidget>> windows;
    QWidget *main = MainWindowWidget(state);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != keepLast && (w == main || (w->isWindow() && w->isVisible())))
            windows << w;
    for (const QPointer<QWidget> &w : windows)
        if (w && !w->close())
            return false;
    QCoreApplication::processEvents();
    return !last || last->close();
}

void EndProgram(AppState &state, QWidget *keepLast)
{
    if (CloseProgramWindows(state, keepLast))
        QCoreApplication::exit(0);
}

namespace {

// Watches the close events of the main-level windows.
class CloseWatcher : public QObject {
public:
    using QObject::QObject;

    static CloseWatcher &instance()
    {
        static auto *watcher = new CloseWatcher(qApp);
        return *watcher;
    }

    void watch(QWidget *window)
    {
        if (!m_windows.contains(window)) {
            m_windows << window;
            window->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Look when a closed window has gone, not when its close starts: the close may ask
        // a question first ("Save Changes?"), and a close the user cancels hides nothing.
        // Only a close's hide counts: not a minimised window's, nor one being destroyed.
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Close)
            m_closing.insert(window);
        else if (event->type() == QEvent::Hide && !event->spontaneous() && m_closing.remove(window))
            QTimer::singleShot(0, this, [this] { quitWhenNoneShown(); });
        else if (event->type() == QEvent::Show)
            m_closing.remove(window);
        return QObject::eventFilter(watched, event);
    }

private:
    void quitWhenNoneShown()
    {
        m_windows.removeAll(nullptr);
        for (const QPointer<QWidget> &w : m_windows)
            if (w->isVisible())
                return;
        QCoreApplication::exit(0);
    }

    QList<QPointer<QWidget>> m_windows;
    QSet<QWidget *> m_closing;   // a close has started on these
};

}

void EndProgramWhenClosed(QWidget *window)
{
    CloseWatcher::instance().watch(window);
}

}
