// Start-up windows in a real X display without a window manager, where nothing frames a
// window but the window itself.
#include "startup/SingleInstance.h"
#include "startup/StartupSequence.h"
#include "support/ModalWindows.h"
#include "support/QtDialogs.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace brn;

namespace {

// How far apart two colours are, 0 to 255.
int difference(const QColor &a, const QColor &b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

}

class TestStartupX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real X display (run under xvfb-run with -platform xcb)");
    }

    // The refusal of a second instance, over a window of its own colour (the running
    // instance's splash): its panel has an edge all round and its OK button lies on it.
    void secondInstanceBoxStandsApart()
    {
        TestProgramFolder f;
        QtDialogs dialogs;
        f.state.dialogs = &dialogs;
        const QString lockPath = f.file(QStringLiteral("instance.lock"));
        SingleInstanceGuard running(lockPath);
        QCOMPARE(running.tryAcquire(), SingleInstanceGuard::Result::Acquired);

        QWidget under;   // what the box is drawn over: the same grey as its own panel
        under.setGeometry(QGuiApplication::primaryScreen()->geometry().center().x() - 400,
                          QGuiApplication::primaryScreen()->geometry().center().y() - 200, 800, 400);
        under.show();
        QVERIFY(QTest::qWaitForWindowExposed(&under));

        QImage shown;
        QRect box, ok;
        whenModalShows<QMessageBox>([&](QMessageBox *message) {
            QTest::qWait(300);   // drawn on the screen
            box = message->frameGeometry();
            QAbstractButton *button = message->button(QMessageBox::Ok);
            ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            shown = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            message->accept();
        });
        StartupSequence startup(f.state, f.path(), QString(), [](AppState &) -> QWidget * { return nullptr; });
        QCOMPARE(startup.start(), 1);
        QVERIFY(!shown.isNull());
        QVERIFY2(box.contains(ok), qPrintable(QStringLiteral("OK at %1,%2 %3x%4 outside %5,%6 %7x%8")
                                                  .arg(ok.x()).arg(ok.y()).arg(ok.width()).arg(ok.height())
                                                  .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        // Every point of its outer edge differs from the panel and from what lies around it.
        const QColor panel = shown.pixelColor(box.left() + 4, box.bottom() - 4);
        const QColor around = shown.pixelColor(box.left() - 4, box.bottom() - 4);
        QVERIFY2(difference(panel, around) < 8, "the window under the box is not of the box's colour");
        int plain = 0;
        for (int x = box.left(); x <= box.right(); ++x)
            for (int y : {box.top(), box.bottom()})
                plain += difference(shown.pixelColor(x, y), panel) < 24;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x : {box.left(), box.right()})
                plain += difference(shown.pixelColor(x, y), panel) < 24;
        QVERIFY2(plain == 0, qPrintable(QStringLiteral("%1 points of the box's edge look like its panel").arg(plain)));
    }
};

QTEST_MAIN(TestStartupX11)
#include "test_startup_x11.moc"
