#include "InventoryFixtures.h"
#include "inventory/Connection.h"
#include "inventory/OpenInventory.h"
#include "inventory/SaveInventory.h"
#include "inventory/WorkingCopy.h"
#include "support/Error.h"
#include "support/FakeMainWindow.h"
#include "support/PreloadedLibrary.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace brn;
using namespace fixtures;

// A save killed at any moment leaves an inventory file that opens and holds either the
// old or the new content, and the next save works and leaves nothing of the killed one
// beside the file. The same where the file system makes no unnamed files (the copy then
// has a name beside the file), and where the saver is a user whom the file's access
// control list lets write it: the file keeps its owner and list, and its owner opens it.
class TestSaveCrash : public QObject {
    Q_OBJECT
private slots:
    void killedSaveLeavesOldOrNew_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QStringList>("sites");
        QTest::addColumn<bool>("unnamedFiles");
        QTest::addColumn<bool>("byListedUser");
        // The kill during the copy comes from a watcher thread: on a busy machine the copy
        // may finish first, so either whole content is right there, never a mix.
        QTest::newRow("before the copy") << "before" << QStringList{"old content"} << true << false;
        QTest::newRow("during the copy") << "during" << QStringList{"old content", "new content"} << true << false;
        QTest::newRow("after the copy") << "after" << QStringList{"new content"} << true << false;
        QTest::newRow("copy named beside the file, as it is made") << "named" << QStringList{"old content"} << false << false;
        QTest::newRow("copy named beside the file, during the copy")
            << "during" << QStringList{"old content", "new content"} << false << false;
        QTest::newRow("by a listed user, before the copy") << "before" << QStringList{"old content"} << true << true;
        QTest::newRow("by a listed user, during the copy")
            << "during" << QStringList{"old content", "new content"} << true << true;
        QTest::newRow("by a listed user, while it writes into the file")
            << "writing" << QStringList{"old content", "new content"} << true << true;
    }
    void killedSaveLeavesOldOrNew()
    {
        QFETCH(QString, moment);
        QFETCH(QStringList, sites);
        QFETCH(bool, unnamedFiles);
        QFETCH(bool, byListedUser);
        if (byListedUser && geteuid() != 0)
            QSKIP("giving a file to another user, or becoming one, needs the superuser");
        TestProgramFolder f;
        const QString folder = f.state.folder.dataFolder();
        const QString file = QDir(folder).filePath(QStringLiteral("crash.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, file));
        f.window->texts[AreaControl::AreaLocation] = QStringLiteral("old content");
        addPlots(f.state, 10000);   // several megabytes, so the copy takes many writes
        QVERIFY(SaveInventory(f.state));
        CloseInventory(f.state);
        const QStringList inFolder = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);

        QStringList child{QStringLiteral(BRN_SAVE_CRASH_CHILD), f.path(), file, moment};
        QString access;
        if (byListedUser) {
            if (const QString refused = letUserBWrite(file); !refused.isEmpty())
                QSKIP(qPrintable(refused));
            QVERIFY(handOver(f.path(), UserB));
            QCOMPARE(::chmod(QFile::encodeName(f.path()).constData(), 0755), 0);
            QCOMPARE(::chown(QFile::encodeName(file).constData(), UserA, UserA), 0);
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
            access = accessOf(file);
            child = commandAs(UserB, child);
        }
        const QString program = child.takeFirst();
        const QString journal = file + QStringLiteral("-journal");
        bool cutShort = false;
        // The kill while it writes into the file comes from a watcher thread of the saving
        // run: on a busy machine the save can end first. Then the old content is put back in
        // place (owner and access list kept) and the save is killed again.
        for (int attempt = 1;; ++attempt) {
            QProcess saving;
            saving.setProcessChannelMode(QProcess::ForwardedChannels);
            if (!unnamedFiles) {
                QProcessEnvironment environment = environmentPreloading(QStringLiteral(BRN_FAIL_TMPFILE));
                if (moment == QLatin1String("named"))
                    environment.insert(QStringLiteral("BRN_KILL_AFTER_CREATING"), QFileInfo(file).fileName() + u'.');
                saving.setProcessEnvironment(environment);
            }
            saving.start(program, child);
            QVERIFY(saving.waitForFinished(60000));
            QCOMPARE(saving.exitStatus(), QProcess::CrashExit);
            cutShort = QFileInfo::exists(journal);
            if (moment != QLatin1String("writing") || cutShort || attempt == 5)
                break;
            Connection c;
            c.open(file);
            c.exec(QStringLiteral("UPDATE InventoryArea SET LocationName = ?"), {QStringLiteral("old content")});
        }
        if (moment == QLatin1String("named"))
            QVERIFY2(QDir(folder).entryList(QDir::Files).size() > inFolder.size(), "the killed save left no named copy");
        if (moment == QLatin1String("writing"))
            QVERIFY2(cutShort, "the save was not killed while it wrote the file, in five tries");
        if (byListedUser) {
            // The file's owner opens it first with this program: B's change cut short is
            // played back by A, and the file holds again what it held before it. (A journal
            // the kill left unfinished, before any change reached the file, SQLite leaves
            // unplayed: the file holds what it held before as well.)
            TestProgramFolder owners;
            QVERIFY(handOver(owners.path(), UserA));
            const QString said = runProgram(QStringLiteral(BRN_SAVE_CRASH_CHILD), {owners.path(), file, QStringLiteral("open")}, UserA);
            const QRegularExpressionMatch opened = QRegularExpression(QStringLiteral("^site: (.*)$"), QRegularExpression::MultilineOption).match(said);
            QVERIFY2(opened.hasMatch() && !said.endsWith(QLatin1String("(failed)")), qPrintable(said));
            if (cutShort)
                QCOMPARE(opened.captured(1), QStringLiteral("old content"));
            if (moment == QLatin1String("writing"))
                QVERIFY2(!QFileInfo::exists(journal), "A's run left B's journal unplayed");
            QVERIFY2(sites.contains(opened.captured(1)), qPrintable(said));
            QCOMPARE(accessOf(file), access);
        }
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
        QVERIFY2(OpenInventory(f.state), qPrintable(f.dialogs.lastMessage()));
        QCOMPARE(f.window->texts[AreaControl::AreaLocation], site);
        f.window->texts[AreaControl::AreaLocation] = QStringLiteral("after recovery");
        QVERIFY2(SaveInventory(f.state), qPrintable(f.dialogs.lastMessage()));
        QCOMPARE(storedAreaField(file, QStringLiteral("LocationName")).toString(), QStringLiteral("after recovery"));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), inFolder);
    }

    // A save killed between writing its copy and putting it in the file's place leaves the
    // whole copy beside the file: the next Open of the file removes it. A copy of a save
    // another run is making stays, and that save ends well; files named like the copy but
    // not as the program names it, or beside another file, stay.
    void copyOfAKilledSaveGoesAtOpen_data()
    {
        QTest::addColumn<QString>("signal");   // what befalls the saving run before its rename
        QTest::addColumn<bool>("copyGoes");
        QTest::newRow("save killed") << "KILL" << true;
        QTest::newRow("save of a live run, stopped") << "STOP" << false;
    }
    void copyOfAKilledSaveGoesAtOpen()
    {
        QFETCH(QString, signal);
        QFETCH(bool, copyGoes);
        TestProgramFolder f;
        const QDir folder(f.state.folder.dataFolder());
        const QString file = folder.filePath(QStringLiteral("kept.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, file));
        f.window->texts[AreaControl::AreaLocation] = QStringLiteral("old content");
        QVERIFY(SaveInventory(f.state));
        CloseInventory(f.state);
        const QStringList others{QStringLiteral("kept.ki3.~brn3-tmp-notes"), QStringLiteral("kept.ki3.~brn3-tmp-AbC12"),
                                 QStringLiteral("kept.ki3.~brn3-tmp-AbC1234"), QStringLiteral("kept.ki3~brn3-tmp-AbC123"),
                                 QStringLiteral("kept.ki3.~brn3-tmp-AbC-12"), QStringLiteral("other.ki3.~brn3-tmp-AbC123")};
        for (const QString &name : others) {
            QFile other(folder.filePath(name));
            QVERIFY(other.open(QIODevice::WriteOnly) && other.write("the user's") == 10);
        }
        const auto copies = [&] {
            return folder.entryList({QStringLiteral("kept.ki3.~brn3-tmp-??????")}, QDir::Files | QDir::Hidden)
                .filter(QRegularExpression(QStringLiteral("-[A-Za-z0-9]{6}$")));
        };

        QProcess saving;
        saving.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = environmentPreloading(QStringLiteral(BRN_SIGNAL_BEFORE_RENAME));
        environment.insert(QStringLiteral("BRN_SIGNAL_BEFORE_RENAME_TO"), QStringLiteral("kept.ki3"));
        environment.insert(QStringLiteral("BRN_SIGNAL_BEFORE_RENAME"), signal);
        saving.setProcessEnvironment(environment);
        saving.start(QStringLiteral(BRN_SAVE_CRASH_CHILD), {f.path(), file, QStringLiteral("save")});
        QVERIFY(saving.waitForStarted());
        const auto stopped = [&] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(saving.processId()));
            return stat.open(QIODevice::ReadOnly) && stat.readAll().split(')').last().trimmed().startsWith('T');
        };
        if (copyGoes) {
            QVERIFY(saving.waitForFinished(60000));
            QCOMPARE(saving.exitStatus(), QProcess::CrashExit);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(stopped(), 60000);
        }
        const QStringList left = copies();
        QCOMPARE(left.size(), 1);
        QCOMPARE(storedAreaField(folder.filePath(left.first()), QStringLiteral("LocationName")).toString(),
                 QStringLiteral("new content"));

        f.state.gInventoryFile = file;
        QVERIFY2(OpenInventory(f.state), qPrintable(f.dialogs.lastMessage()));
        QCOMPARE(f.window->texts[AreaControl::AreaLocation], QStringLiteral("old content"));
        QCOMPARE(copies(), copyGoes ? QStringList() : left);
        for (const QString &name : others)
            QVERIFY2(QFileInfo::exists(folder.filePath(name)), qPrintable(name));
        if (!copyGoes) {
            ::kill(pid_t(saving.processId()), SIGCONT);
            QVERIFY(saving.waitForFinished(60000));
            QCOMPARE(saving.exitStatus(), QProcess::NormalExit);
            QCOMPARE(saving.exitCode(), 0);
            QCOMPARE(storedAreaField(file, QStringLiteral("LocationName")).toString(), QStringLiteral("new content"));
            QCOMPARE(copies(), QStringList());
        }
    }
};

QTEST_GUILESS_MAIN(TestSaveCrash)
#include "test_save_crash.moc"
