/*
 * Triggers the menu, toolbar and tab actions of the real main window and checks what the user
 * would then see: messages, status text, enabled commands and the current tab. Session prepares a
 * new inventory with one valid plot and discards the messages of that preparation, so a test sees
 * only those of its own actions. A new inventory starts with a calculation pending and no file on
 * disk, and the tab tests use both to tell whether a calculation and a save took place.
 * ErrorWindowCloser has to exist before an action that may open the modal error window, because
 * that action does not return until the window is closed.
 */
#include "inventory/AppState.h"
#include "mainwin/CommandsHelp.h"
#include "mainwin/MainCommands.h"
#include "mainwin/MainWindow.h"
#include "photos/PhotoPrograms.h"
#include "support/SettingsStore.h"
#include "support/TestProgramFolder.h"
#include "validate/ErrorWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace brn;

namespace {

// The real window over a new planar-intercept inventory with one plot; shown and activated.
struct Session {
    // Declared before the window, so the state and the dialogs outlive it.
    TestProgramFolder f;
    std::unique_ptr<MainWindow> window;

    // The file name is queued before New is triggered, since the command asks for it at once. The
    // state must point to the window before loadWindow runs.
    Session()
    {
        window = std::make_unique<MainWindow>(f.state);
        f.state.mainWindow = window.get();
        window->loadWindow();
        f.dialogs.queueFile(f.file(QStringLiteral("Data/Session.ki3")));
        window->mnuNew->trigger();
        window->show();
        window->activateWindow();
        // A failed wait gives a warning and no failure, because the direct call below activates
        // the window where the platform does not.
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the window was not activated; activating it directly");
        if (!window->isActivated())
            window->activate();
        // All four lengths are above zero, so the inventory passes validation until a test spoils
        // one of them.
        for (QLineEdit *box : {window->txtTranLen1, window->txtTranLen2, window->txtTranLen3, window->txtTranLen4})
            box->setText(QStringLiteral("10"));
        QTest::mouseClick(window->cmdAddPlot, Qt::LeftButton);
        f.dialogs.clearShown();
    }
    // Closing may raise the save question, which the default No answers. The window is destroyed
    // here, before the pointer to it is cleared.
    ~Session()
    {
        f.dialogs.setDefaultAnswer(MsgAnswer::No);
        window.reset();
        f.state.mainWindow = nullptr;
    }
};

// Closes every error window that opens, counting them.
struct ErrorWindowCloser {
    int shown = 0;
    QTimer poll;
    ErrorWindowCloser()
    {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (auto *window = qobject_cast<frmError *>(QApplication::activeModalWidget())) {
                ++shown;
                // Closing hides the window, so the next tick no longer finds it and it is counted
                // once.
                window->close();
            }
        });
        poll.start(20);
    }
};

}

class TestMainCommands : public QObject {
    Q_OBJECT
private slots:
    // The classic file wins when both are present. With neither, the path of the compiled one is
    // still returned, which gives the missing-file message a name to show.
    void helpFileChoice_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both: the classic file") << QStringList{"kavelrypc3.HLP", "kavelrypc3.chm"} << "kavelrypc3.HLP";
        QTest::newRow("compiled only") << QStringList{"kavelrypc3.chm"} << "kavelrypc3.chm";
        QTest::newRow("none: the compiled one is named") << QStringList() << "kavelrypc3.chm";
    }
    void helpFileChoice()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        TestProgramFolder f;
        QDir(f.path()).mkdir(QStringLiteral("help"));
        // Empty files are enough, because the choice depends on which names exist and not on their
        // content.
        for (const QString &name : present)
            QFile(f.file(QStringLiteral("help/") + name)).open(QIODevice::WriteOnly);
        QCOMPARE(HelpFilePath(f.state.folder), f.file(QStringLiteral("help/") + expected));
    }

    void missingHelpAndCompanionProgramsAreReported()
    {
        Session s;
        s.window->mnuHelpContents->trigger();
        // The menu entry and the toolbar button must both report the missing file, so the same
        // message is expected twice.
        s.window->barButton(QStringLiteral("Help"))->trigger();
        // Set after the window has loaded, so the value can reach gPhotoDir only if the command
        // reads the setting again.
        s.f.settings->set(QStringLiteral("PhotoDir"), QStringLiteral("/photos/"));
        s.window->mnuMP->trigger();
        const QString help = HelpFileMissingMessage(s.f.file(QStringLiteral("help/kavelrypc3.chm")));
        QCOMPARE(s.f.dialogs.messages(),
                 (QStringList{help, help,
                              CompanionProgramMissingMessage(QStringLiteral("photo-management program"),
                                                             s.f.file(QStringLiteral("vistorb3.exe")))}));
        QCOMPARE(s.f.state.gPhotoDir, QStringLiteral("/photos/"));   // read again all the same
    }

    // Every command is built: the layout alone decides what a planar-intercept inventory offers.
    void commandsFollowTheLayout()
    {
        Session s;
        // Lays the window out once more for the planar-intercept type, so the states checked below
        // are those the layout sets.
        s.window->setUpForInventoryType();
        for (QAction *action : {s.window->mnuImport, s.window->mnuPrinterSetup, s.window->mnuInputs,
                                s.window->mnuLoadingText, s.window->mnuGraphsLoading, s.window->mnuGraphsStats,
                                s.window->mnuValidate})
            QVERIFY2(action->isEnabled(), qPrintable(action->text()));
        QVERIFY(s.window->mnuImport->isVisible());
        QVERIFY(!s.window->mnuPhoto->isEnabled());   // the photo-series report
    }

    void validateReportsOkOnTheStatusLine()
    {
        Session s;
        ErrorWindowCloser closer;
        s.window->barButton(QStringLiteral("Validate"))->trigger();
        // A valid inventory opens no error window; the result appears on the status line instead.
        QCOMPARE(closer.shown, 0);
        QCOMPARE(s.window->lblStatus->text(), QStringLiteral("Inventory OK"));
        QVERIFY(s.f.state.gNeedsCalc);   // validating calculates nothing
    }

    void resultsTabWithDataErrorsStaysOnDataEntry()
    {
        Session s;
        // A zero length for the second transect is a data error, so the calculation that the
        // results tab starts cannot finish.
        s.window->txtTranLen2->setText(QStringLiteral("0"));
        ErrorWindowCloser closer;
        s.window->tabMain->setCurrentIndex(1);
        QCOMPARE(closer.shown, 1);
        // The switch to tab 1 is undone, which leaves the user at the entries that need
        // correcting.
        QCOMPARE(s.window->tabMain->currentIndex(), 0);
        QVERIFY(s.f.state.gNeedsCalc);
        QVERIFY(!QFile::exists(s.f.state.gInventoryFile));   // nothing saved
    }

    void resultsTabCalculatesWhenPending()
    {
        Session s;
        // Picks another results page beforehand, so that finding page 0 afterwards proves the
        // switch went back to the first one.
        s.window->tabResults->setCurrentIndex(3);
        ErrorWindowCloser closer;
        s.window->tabMain->setCurrentIndex(1);
        QCOMPARE(closer.shown, 0);
        QCOMPARE(s.window->tabMain->currentIndex(), 1);
        QCOMPARE(s.window->tabResults->currentIndex(), 0);
        // Asks whether the chart would show within the window, which holds whatever the window's
        // own state on the screen.
        QVERIFY(s.window->chtTotal->isVisibleTo(s.window.get()));
        QVERIFY(!s.f.state.gNeedsCalc);
        // The file did not exist before, so its presence shows that calculating also saved the
        // inventory.
        QVERIFY(QFile::exists(s.f.state.gInventoryFile));
        QVERIFY(!s.window->tabResults->isTabEnabled(5));   // one plot: no statistics
    }
};

QTEST_MAIN(TestMainCommands)
#include "test_main_commands.moc"
