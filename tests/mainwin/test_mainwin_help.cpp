// Help > Web Based Support in a real X display, where the desktop's opener is started for
// the address: a desktop that cannot show the page says so with the address to open by
// hand. Under the X platform the desktop services report a started opener as success,
// whatever the opener then finds.
#include "MainWindowFixture.h"

#include "inventory/AppState.h"
#include "mainwin/CommandsHelp.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace brn;

class TestMainWindowHelp : public QObject {
    Q_OBJECT
private slots:
    void supportPageThatCannotBeShownIsTold_data()
    {
        QTest::addColumn<QString>("opener");   // the opener's script; empty: there is none
        QTest::addColumn<bool>("told");
        // What xdg-open does on a desktop without a browser.
        QTest::newRow("no browser") << "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3" << true;
        QTest::newRow("the browser opens") << "exit 0" << false;
        QTest::newRow("no opener") << "" << true;
    }
    void supportPageThatCannotBeShownIsTold()
    {
        QFETCH(QString, opener);
        QFETCH(bool, told);
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        const QString asked = bin.filePath(QStringLiteral("asked"));
        if (!opener.isEmpty()) {
            QFile script(bin.filePath(QStringLiteral("xdg-open")));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/sh\necho \"$1\" >'%1'\n%2\n").arg(asked, opener).toUtf8());
            script.close();
            script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        }
        // Only the opener given here, and no browser Qt would look for itself.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");

        MainWindowFixture f;
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        f.folder.dialogs.clearShown();
        f.window().mnuWeb->trigger();
        if (told)
            QTRY_COMPARE(f.folder.dialogs.messages().size(), 1);   // the opener answers when it ends
        else
            QTest::qWait(1000);
        qputenv("PATH", path);

        if (!opener.isEmpty()) {
            QFile file(asked);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(file.readAll()).trimmed(), SupportWebAddress);
        }
        const QStringList messages = f.folder.dialogs.messages();
        if (!told) {
            QCOMPARE(messages, QStringList());
            return;
        }
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(QStringLiteral("No web browser could open the support page:\r")
                                             + SupportWebAddress + u'\r'),
                 qPrintable(messages.first()));
    }
};

QTEST_MAIN(TestMainWindowHelp)
#include "test_mainwin_help.moc"
