#include "InventoryFixtures.h"
#include "inventory/Connection.h"
#include "inventory/OpenInventory.h"
#include "inventory/SaveInventory.h"
#include "inventory/WorkingCopy.h"
#include "support/Error.h"
#include "support/FakeMainWindow.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

using namespace brn;
using namespace fixtures;

// A save killed at any moment leaves an inventory file that opens and holds either the
// old or the new content, and the next save works.
class TestSaveCrash : public QObject {
    Q_OBJECT
private slots:
    void killedSaveLeavesOldOrNew_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QStringList>("sites");
        // The kill during the copy comes from a watcher thread: on a busy machine the copy
        // may finish first, so either whole content is right there, never a mix.
        QTest::newRow("before the copy") << "before" << QStringList{"old content"};
        QTest::newRow("during the copy") << "during" << QStringList{"old content", "new content"};
        QTest::newRow("after the copy") << "after" << QStringList{"new content"};
    }
    void killedSaveLeavesOldOrNew()
    {
        QFETCH(QString, moment);
        QFETCH(QStringList, sites);
        TestProgramFolder f;
        const QString file = QDir(f.state.folder.dataFolder()).filePath(QStringLiteral("crash.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, file));
        f.window->texts[AreaControl::AreaLocation] = QStringLiteral("old content");
        addPlots(f.state, 10000);   // several megabytes, so the copy takes many writes
        QVERIFY(SaveInventory(f.state));
        CloseInventory(f.state);

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QStringLiteral(BRN_SAVE_CRASH_CHILD), {f.path(), file, moment});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QString site;
        try {
            Connection c;
            c.open(file);
            QCOMPARE(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            site = c.scalar(QStringLiteral("SELECT LocationName FROM InventoryArea")).toString();
            QVERIFY2(sites.contains(site), qPrintable(site));
            QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM Plot")).toInt(), 10000);
        } catch (const Error &e) {
            QFAIL(qPrintable(QStringLiteral("the inventory file is damaged: ") + e.errorLine()));
        }

        f.state.gInventoryFile = file;
        QVERIFY(OpenInventory(f.state));
        QCOMPARE(f.window->texts[AreaControl::AreaLocation], site);
        f.window->texts[AreaControl::AreaLocation] = QStringLiteral("after recovery");
        QVERIFY(SaveInventory(f.state));
        QCOMPARE(storedAreaField(file, QStringLiteral("LocationName")).toString(), QStringLiteral("after recovery"));
    }
};

QTEST_GUILESS_MAIN(TestSaveCrash)
#include "test_save_crash.moc"
