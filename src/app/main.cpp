#include "inventory/AppState.h"
#include "mainwin/MainWindow.h"
#include "startup/CommandLine.h"
#include "startup/StartupSequence.h"
#include "support/FocusReturn.h"
#include "support/QtDialogs.h"
#include "support/SettingsStore.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

// For the tests that start the real program: with BRN_EXIT_AFTER_SHOWN=ms in the
// environment, the program prints the main window's caption and quits that long after
// the window is first shown.
class ExitAfterShown : public QObject {
public:
    ExitAfterShown(QWidget *window, int milliseconds) : QObject(window), m_milliseconds(milliseconds)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !m_armed) {
            m_armed = true;
            auto *window = static_cast<QWidget *>(watched);
            QTimer::singleShot(m_milliseconds, this, [window] {
                std::printf("shown: %s\n", qPrintable(window->windowTitle()));
                std::fflush(stdout);
                QCoreApplication::exit(0);   // no close path: nothing may ask a question
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_milliseconds;
    bool m_armed = false;
};

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brandolin 3"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brandolin 3"));
    QApplication::setApplicationVersion(QStringLiteral(BRN_VERSION_STRING));
    brn::FocusReturn focusReturn;
    app.installEventFilter(&focusReturn);

    brn::QtDialogs dialogs;
    brn::SettingsStore settings;
    brn::AppState state;
    state.dialogs = &dialogs;
    state.settings = &settings;

    std::unique_ptr<brn::MainWindow> mainWindow;
    auto loadMainWindow = [&](brn::AppState &s) -> QWidget * {
        mainWindow = std::make_unique<brn::MainWindow>(s);
        s.mainWindow = mainWindow.get();
        mainWindow->loadWindow();
        bool ok = false;
        const int exitAfter = qEnvironmentVariableIntValue("BRN_EXIT_AFTER_SHOWN", &ok);
        if (ok && exitAfter >= 0)
            new ExitAfterShown(mainWindow.get(), exitAfter);
        return mainWindow.get();
    };

    const QString argumentText = brn::ArgumentText(QApplication::arguments().mid(1));
    brn::StartupSequence startup(state, QApplication::applicationDirPath(), argumentText, loadMainWindow);
    const int early = startup.start();
    if (early >= 0)
        return early;
    const int code = app.exec();
    state.knownFiles.save();
    // The main window closes its connections before the state they live in goes.
    mainWindow.reset();
    state.mainWindow = nullptr;
    return code;
}
