#include "startup/EntranceDialog.h"
#include "startup/SplashWindow.h"
#include "support/FakeMainWindow.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace brn;

// A shown window whose user may keep it open when the program is asked to close.
class WorkWindow : public QWidget {
public:
    bool keepOpen = false;
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeRequests;
        if (keepOpen)
            event->ignore();
    }
};

class TestStartupWindows : public QObject {
    Q_OBJECT
private slots:
    void splashHandsOverExactlyOnce_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("toDispatch");
        QTest::newRow("a key starts the dispatch") << "key" << "click" << true;
        QTest::newRow("a click leads to the entrance") << "click" << "key" << false;
        QTest::newRow("the timer starts the dispatch") << "timer" << "click" << true;
        QTest::newRow("a key that types nothing waits for the timer") << "shift" << "timer" << true;
    }
    void splashHandsOverExactlyOnce()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, toDispatch);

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
        QTest::qWait(120);   // the timer must not fire after the hand-over
        QCOMPARE(dispatch.count(), toDispatch ? 1 : 0);
        QCOMPARE(entrance.count(), toDispatch ? 0 : 1);
        QTRY_VERIFY(splash.isNull());
    }

    void switchingTabSelectsNewAndActivationShowsPlanarIntercept()
    {
        TestProgramFolder f;
        EntranceDialog dialog(f.state, QString());
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.optExisting[EntranceDialog::PhotoSeriesTab]->setChecked(true);
        dialog.tabEntrance->setCurrentIndex(EntranceDialog::PhotoSeriesTab);
        QVERIFY(dialog.optNew[EntranceDialog::PhotoSeriesTab]->isChecked());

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
        f.dialogs.queueFile(QString());
        dialog->cmdContinue->click();
        QCOMPARE(f.dialogs.shown().first().text, QStringLiteral("Create New File, Save as ..."));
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
        QCOMPARE(work.closeRequests, 1);
        QCOMPARE(work.isVisible(), userKeepsWorking);
        QTest::qWait(20);
        QCOMPARE(!dialog.isNull() && dialog->isVisible(), userKeepsWorking);
        delete dialog;
    }

    void escapeDoesNotCloseTheDialog()
    {
        TestProgramFolder f;
        EntranceDialog dialog(f.state, QString());
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
    }
};

QTEST_MAIN(TestStartupWindows)
#include "test_startup_windows.moc"
