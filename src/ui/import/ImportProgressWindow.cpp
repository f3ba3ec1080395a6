/*
 * Repaints the windows during a write and shows a bar once the write has lasted long enough. The
 * first call to writing starts both timers; later calls are throttled by m_shown, and the bar
 * waits for m_started. A call to stopped clears both states, so the next write begins afresh.
 */
#include "import/ImportProgressWindow.h"
#include "support/ScreenFit.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace brn {

namespace {
// A short write ends before a bar could be read.
constexpr qint64 BarAfterMs = 300;
// Often enough to look alive, seldom enough to cost nothing beside the write.
constexpr qint64 RepaintEveryMs = 50;
constexpr int Steps = 1000;
}

ImportProgressWindow::ImportProgressWindow(QWidget *parent) : m_parent(parent) {}

// Defined here because unique_ptr needs the complete QProgressDialog type to delete it.
ImportProgressWindow::~ImportProgressWindow() = default;

void ImportProgressWindow::writing(qint64 done, qint64 total)
{
    if (!m_started.isValid()) {
        m_started.start();
        m_shown.start();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    if (m_shown.elapsed() < RepaintEveryMs)
        return;
    if (!m_bar) {
        if (m_started.elapsed() < BarAfterMs)
            return;
        m_bar = std::make_unique<QProgressDialog>(Label, QString(), 0, Steps, m_parent,
                                                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        KeepWithinScreen(m_bar.get());
        m_bar->setWindowTitle(QCoreApplication::applicationName());
        m_bar->setAutoReset(false);
        m_bar->setAutoClose(false);
        m_bar->setMinimumDuration(0);
        m_bar->show();
    }
    // Scaled to Steps because byte-sized counts may not fit an int: 512 of 2048 gives 250.
    m_bar->setValue(int(total > 0 ? done * Steps / total : 0));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_shown.start();
}

void ImportProgressWindow::stopped()
{
    m_bar.reset();
    m_started.invalidate();
}

}
