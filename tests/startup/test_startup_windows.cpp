/*
 * Checks how the program starts and how its entrance is left: the single-instance check, folder
 * preparation, the splash window's hand-over and the entrance dialog. The sequence tests build a
 * StartupRun, whose program folder, state and recorded dialogs are real inputs to StartupSequence
 * while a plain widget takes the main window's place. They then compare the status from start(),
 * the messages shown and the files on disk. The splash and dialog tests drive the widgets directly
 * with synthetic clicks and keys, and use QPointer where a window is expected to delete itself.
 * Process-wide settings, namely the working folder, effective user and temporary folder, are
 * changed through scoped objects so that a test that returns early still restores them.
 */
#include "startup/EntranceDialog.h"
#include "startup/SingleInstance.h"
#include "startup/SplashWindow.h"
#include "startup/StartupSequence.h"
#include "support/Error.h"
#include "support/FakeMainWindow.h"
#include "support/TemporaryFolderSetting.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace brn;

// A shown window whose user may keep it open when the program is asked to close.
class WorkWindow : public QWidget {
public:
    bool keepOpen = false;
    // Counts refused requests too, so a test can tell a window that was asked and stayed from one
    // that was never asked.
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeRequests;
        // Qt delivers a close event already accepted, so doing nothing here lets the window close.
        if (keepOpen)
            event->ignore();
    }
};

static void writeFile(const QString &path)
{
    QFile f(path);
    // On failure QVERIFY returns from this helper alone; the test is marked failed but its
    // remaining lines still run.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("left");
}

// This process acts as the user nobody on the file system while it lives (the
// superuser's saved identity brings it back).
struct ActingAsNobody {
    // The group has to change first, because once the user is no longer root the process may not
    // change its group. The && skips the user switch if the group switch fails.
    bool switched = setegid(65534) == 0 && seteuid(65534) == 0;
    ~ActingAsNobody()
    {
        // Undone in the opposite order, since root must be regained before the group can be set.
        // This runs even when switched is false, so an object may be created only in a process
        // that began as the superuser; otherwise it ends in qFatal.
        if (seteuid(0) != 0 || setegid(0) != 0)
            qFatal("could not become the superuser again");
    }
};

// Which of the given paths are there when the splash window first shows.
class SplashShowWatch : public QObject {
public:
    bool shown = false;
    QStringList presentWhenShown;

    // A filter on the application sees the events of every object in the main thread, so the
    // splash can be caught although start() creates it internally. Qt drops the filter when this
    // object is destroyed.
    explicit SplashShowWatch(const QStringList &paths) : m_paths(paths) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The shown flag latches on the first Show, so a later one cannot overwrite the snapshot.
        // Paths are recorded in the order given, which lets a test compare the two lists directly.
        if (!shown && event->type() == QEvent::Show && qobject_cast<SplashWindow *>(watched)) {
            shown = true;
            for (const QString &path : m_paths)
                if (QFileInfo::exists(path))
                    presentWhenShown << path;
        }
        // False passes the event on, so watching does not alter the startup.
        return false;
    }

private:
    QStringList m_paths;
};

// The splash window's load with a stand-in main window, in a test program folder.
struct StartupRun {
    TestProgramFolder f;
    // Taken before any start, because a successful start moves the process into the Data folder.
    QString saved = QDir::currentPath();
    QString lockPath = SingleInstanceGuard::lockPathIn(f.path());
    int loads = 0;
    // Owned by this struct although the loader hands out its address, so the run must outlive the
    // StartupSequence that uses it; the tests declare it first.
    QWidget window;
    bool loadFails = false;

    StartupRun() { QFile::copy(TestProgramFolder::builtFile(QStringLiteral("PIExample.ki3")), f.file(QStringLiteral("PIExample.ki3"))); }
    // The destructor body runs before the members are destroyed, so the process has left the
    // program folder by the time f goes away.
    ~StartupRun() { QDir::setCurrent(saved); }

    StartupSequence::MainWindowLoader loader()
    {
        // Captures this, so the returned loader is valid only while the StartupRun lives. The
        // count rises before the throw, so failed loads are counted too.
        return [this](AppState &) -> QWidget * {
            ++loads;
            if (loadFails)
                throw Error(ErrorNumber::FileNotFound, QStringLiteral("File not found: photo3.mdb"));
            return &window;
        };
    }
};

class TestStartupWindows : public QObject {
    Q_OBJECT
private slots:
    void startPreparesTheProgramFolderAndLoadsTheMainWindowHidden()
    {
        StartupRun run;
        // Without the folder, start() has to create Data itself for the later checks to hold.
        QDir(run.f.path()).rmdir(QStringLiteral("Data"));
        StartupSequence startup(run.f.state, run.f.path(), QString(), run.loader());
        // In these tests -1 means the start succeeded and the program goes on, while 1 means it
        // ended with a message.
        QCOMPARE(startup.start(), -1);
        QCOMPARE(run.loads, 1);
        QVERIFY(!run.window.isVisible());
        QVERIFY(startup.splash()->isVisible());
        QCOMPARE(startup.splash()->lblApp->text(), QStringLiteral("Release %1.%2.%3").arg(BRN_VERSION_MAJOR).arg(BRN_VERSION_MINOR).arg(BRN_VERSION_PATCH));
        QVERIFY(QFile::exists(run.f.file(QStringLiteral("Data/PIExample.ki3"))));
        QVERIFY(QFileInfo(run.f.file(QStringLiteral("PhotoImages"))).isDir());
        // Canonical paths resolve symbolic links, so a temporary folder reached through a link
        // still compares equal.
        QCOMPARE(QDir::current().canonicalPath(), QDir(run.f.file(QStringLiteral("Data"))).canonicalPath());
        QCOMPARE(QDir(run.f.state.gLookupDbPath).canonicalPath(), QDir(run.f.file(QStringLiteral("LU_BRN3.mdb"))).canonicalPath());
        QVERIFY(run.f.dialogs.messages().isEmpty());
    }

    // Whether another run holds the folder or this run cannot tell, the run ends before it
    // touches any file, even what killed runs left there.
    void secondInstanceIsRefusedBeforeAnyFileIsTouched_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::newRow("another run holds the lock") << "run";
        QTest::newRow("a folder at the lock path this user cannot clear") << "foreign folder";
    }
    void secondInstanceIsRefusedBeforeAnyFileIsTouched()
    {
        QFETCH(QString, holder);
        StartupRun run;
        QDir(run.f.path()).rmdir(QStringLiteral("Data"));
        writeFile(run.f.file(QStringLiteral("W_O_R_K.MDB.~brn3-tmp-AbC123")));
        // Declared outside the branch so that an acquired lock is held until the test ends. In the
        // folder case it is never acquired.
        SingleInstanceGuard running(run.lockPath);
        // Declared after run and running, so on an early return it is destroyed first and they are
        // cleaned up as the superuser again.
        std::optional<ActingAsNobody> nobody;
        QString expected;
        if (holder == QLatin1String("run")) {
            QCOMPARE(running.tryAcquire(), SingleInstanceGuard::Result::Acquired);
            expected = QStringLiteral("Error: you already have KavelryPC Running\r(lock file: %1)").arg(run.lockPath);
        } else {
            if (geteuid() != 0)
                QSKIP("only the superuser can leave a folder another user cannot remove");
            // A shared folder (sticky, writable to all) where root left a folder at the lock path.
            QCOMPARE(chmod(QFile::encodeName(run.f.path()).constData(), 01777), 0);
            // Made while still the superuser. In a sticky folder an entry can be removed only by
            // its owner, the folder's owner or root, so nobody gets "Operation not permitted"
            // despite the write permission.
            QVERIFY(QDir().mkdir(run.lockPath));
            nobody.emplace();
            if (!nobody->switched)
                QSKIP("this system lets no process act as another user");
            expected = QStringLiteral("Error: cannot tell whether KavelryPC is already running: the lock file %1 "
                                      "is not a file and cannot be cleared away (Operation not permitted).")
                           .arg(run.lockPath);
        }

        StartupSequence startup(run.f.state, run.f.path(), QString(), run.loader());
        const int status = startup.start();
        // The superuser returns before the first comparison, so the checks below see the files
        // with full rights; hence the status is kept in a variable.
        nobody.reset();
        QCOMPARE(status, 1);
        QCOMPARE(run.f.dialogs.messages(), QStringList{expected});
        QCOMPARE(run.loads, 0);
        QVERIFY(!QFileInfo::exists(run.f.file(QStringLiteral("Data"))));
        QVERIFY(!QFileInfo::exists(run.f.file(QStringLiteral("PhotoImages"))));
        QVERIFY(QFileInfo::exists(run.f.file(QStringLiteral("W_O_R_K.MDB.~brn3-tmp-AbC123"))));
        QCOMPARE(QDir::currentPath(), run.saved);
    }

    // The run that holds the folder clears the temporary files of runs killed during a
    // save, and nothing else, and a killed run's private folder in the temporary folder;
    // it does so once its splash shows, so that many leftovers never keep the screen empty.
    void startRemovesTheLeftoversOfKilledSaves()
    {
        StartupRun run;
        // The first two names carry the temporary marker and must go. The .bak and .backup names
        // merely resemble leftovers and must survive.
        for (const char *name : {"W_O_R_K.MDB.~brn3-tmp-AbC123", "BRNFileList3.txt.~brn3-tmp-Q1w2E3", "BRNFileList3.txt.bak",
                                 "BRNFileList3.txt.backup"})
            writeFile(run.f.file(QString::fromLatin1(name)));
        QTemporaryDir temp;
        TemporaryFolderSetting useTemp(temp.path());
        const QString killed = temp.filePath(QStringLiteral("brandolin3-Dead01"));
        QVERIFY(QDir().mkpath(killed));
        // A plain file that no process has locked, as a killed run would leave it.
        writeFile(killed + QStringLiteral("/run.lock"));
        writeFile(killed + QStringLiteral("/W_O_R_K.MDB"));
        const QStringList leftovers{run.f.file(QStringLiteral("W_O_R_K.MDB.~brn3-tmp-AbC123")),
                                    run.f.file(QStringLiteral("BRNFileList3.txt.~brn3-tmp-Q1w2E3")), killed};
        // Must exist before start(), because the splash is shown inside that call.
        SplashShowWatch watch(leftovers);

        StartupSequence startup(run.f.state, run.f.path(), QString(), run.loader());
        QCOMPARE(startup.start(), -1);
        QVERIFY(watch.shown);
        QCOMPARE(watch.presentWhenShown, leftovers);
        // Removal may finish after start() returns, so each path is polled while the event loop
        // runs.
        for (const QString &leftover : leftovers)
            QTRY_VERIFY2(!QFileInfo::exists(leftover), qPrintable(leftover));
        QVERIFY(QFileInfo::exists(run.f.file(QStringLiteral("BRNFileList3.txt.bak"))));
        QVERIFY(QFileInfo::exists(run.f.file(QStringLiteral("BRNFileList3.txt.backup"))));
    }

    void mainWindowThatCannotLoadEndsTheStartWithItsCause()
    {
        StartupRun run;
        run.loadFails = true;
        StartupSequence startup(run.f.state, run.f.path(), QString(), run.loader());
        QCOMPARE(startup.start(), 1);
        QVERIFY2(run.f.dialogs.lastMessage().contains(QStringLiteral("File not found: photo3.mdb")),
                 qPrintable(run.f.dialogs.lastMessage()));
    }

    void splashHandsOverExactlyOnce_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("toDispatch");
        QTest::newRow("a key starts the dispatch") << "key" << "click" << true;
        QTest::newRow("a click leads to the entrance") << "click" << "key" << false;
        QTest::newRow("the timer starts the dispatch") << "timer" << "click" << true;
        // Traced: Shift emits nothing, the 50 ms timer then fires, and the counts end at dispatch
        // 1 and entrance 0.
        QTest::newRow("a key that types nothing waits for the timer") << "shift" << "timer" << true;
    }
    void splashHandsOverExactlyOnce()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, toDispatch);

        // The splash deletes itself after handing over; QPointer turns null then, and the loop
        // below stops sending events to it.
        QPointer<SplashWindow> splash = new SplashWindow;
        splash->Timer1->setInterval(50);
        QSignalSpy dispatch(splash.data(), &SplashWindow::dispatchRequested);
        QSignalSpy entrance(splash.data(), &SplashWindow::entranceRequested);
        splash->show();
        QVERIFY(splash->Timer1->isActive());

        for (const QString &event : {first, second}) {
            if (!splash)
                break;
            if (event == QLatin1String("key"))
                QTest::keyClick(splash.data(), Qt::Key_A);
            else if (event == QLatin1String("shift"))
                QTest::keyClick(splash.data(), Qt::Key_Shift);
            else if (event == QLatin1String("click"))
                QTest::mouseClick(splash.data(), Qt::LeftButton);
            else
                QTRY_VERIFY(dispatch.count() + entrance.count() > 0);
        }
        // More than two 50 ms intervals, so a timer left running would raise a count above one.
        QTest::qWait(120);   // the timer must not fire after the hand-over
        QCOMPARE(dispatch.count(), toDispatch ? 1 : 0);
        QCOMPARE(entrance.count(), toDispatch ? 0 : 1);
        QTRY_VERIFY(splash.isNull());
    }

    void switchingTabSelectsNewAndActivationShowsPlanarIntercept()
    {
        TestProgramFolder f;
        EntranceDialog dialog(f.state, QString());
        // The dialog lives on the stack, so Qt must not delete it when it closes.
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.optExisting[EntranceDialog::PhotoSeriesTab]->setChecked(true);
        dialog.tabEntrance->setCurrentIndex(EntranceDialog::PhotoSeriesTab);
        QVERIFY(dialog.optNew[EntranceDialog::PhotoSeriesTab]->isChecked());

        // Sent directly, so the result does not depend on the window system really activating the
        // window.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&dialog, &activate);
        QCOMPARE(dialog.tabEntrance->currentIndex(), int(EntranceDialog::PlanarInterceptTab));
    }

    void doubleClickOnAnOptionActsAsContinue()
    {
        TestProgramFolder f;
        f.openLookup();
        const QString example = f.state.folder.dataFolder() + QStringLiteral("/PIExample.ki3");
        QVERIFY(QFile::copy(TestProgramFolder::builtFile(QStringLiteral("PIExample.ki3")), example));
        // Queued beforehand, because the double click asks for a file and needs the answer within
        // the same call.
        f.dialogs.queueFile(example);

        QPointer<EntranceDialog> dialog = new EntranceDialog(f.state, QString());
        dialog->show();
        QRadioButton *existing = dialog->optExisting[EntranceDialog::PlanarInterceptTab];
        QTest::mouseDClick(existing, Qt::LeftButton);

        QCOMPARE(f.dialogs.shown().first().text, QStringLiteral("Open Existing File"));
        QCOMPARE(f.state.gInventoryFile, example);
        QVERIFY(f.state.gConnInventory.isOpen());
        QCOMPARE(f.window->syncs, 1);
        QTRY_VERIFY(dialog.isNull());   // closed once the inventory is open
    }

    void cancelledChoiceKeepsTheDialog()
    {
        TestProgramFolder f;
        QPointer<EntranceDialog> dialog = new EntranceDialog(f.state, QString());
        dialog->show();
        dialog->tabEntrance->setCurrentIndex(EntranceDialog::PhotoSeriesTab);
        // An empty name plays the part of a cancelled file dialog.
        f.dialogs.queueFile(QString());
        dialog->cmdContinue->click();
        QCOMPARE(f.dialogs.shown().first().text, QStringLiteral("Create New File, Save as ..."));
        // Lets a pending close or deletion take effect, so a dialog that wrongly went away would
        // be noticed below.
        QTest::qWait(20);
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(dialog->optNew[EntranceDialog::PhotoSeriesTab]->isChecked());
        delete dialog;
    }

    void exitClosesEveryWindowThroughItsOwnClose_data()
    {
        QTest::addColumn<bool>("userKeepsWorking");
        QTest::newRow("all windows close") << false;
        QTest::newRow("a window kept open keeps the program") << true;
    }
    void exitClosesEveryWindowThroughItsOwnClose()
    {
        QFETCH(bool, userKeepsWorking);
        TestProgramFolder f;
        WorkWindow work;
        work.keepOpen = userKeepsWorking;
        work.show();
        QPointer<EntranceDialog> dialog = new EntranceDialog(f.state, QString());
        dialog->show();

        dialog->cmdCancel->click();
        // Exactly one request: the window is asked through its close event, and its refusal is
        // neither repeated nor overridden.
        QCOMPARE(work.closeRequests, 1);
        QCOMPARE(work.isVisible(), userKeepsWorking);
        QTest::qWait(20);
        // The null test comes first because the dialog may already have deleted itself. With a
        // window kept open, the dialog must stay as well.
        QCOMPARE(!dialog.isNull() && dialog->isVisible(), userKeepsWorking);
        // Deletes the dialog if it stayed; on a null pointer this does nothing.
        delete dialog;
    }

    void escapeDoesNotCloseTheDialog()
    {
        TestProgramFolder f;
        EntranceDialog dialog(f.state, QString());
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.show();
        // Escape rejects a QDialog by default, which would hide it.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
    }
};

// Supplies main() with the QApplication these widgets need. The moc file is included below because
// the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestStartupWindows)
#include "test_startup_windows.moc"
