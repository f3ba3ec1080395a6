/*
 * Exercises the update of the BRN list file by comparing its exact bytes before and after a call.
 * The table-driven update() goes through UpdateFileListAt with a fixed time, so the stamp in the
 * expected bytes is constant. The two refusal tests go through UpdateFileList on a
 * TestProgramFolder, whose fake dialogs keep the message that would have been shown. The test
 * methods build their own temporary folders, so the order in which they run does not matter.
 */
#include "inventory/FamilyFileList.h"
#include "InventoryFixtures.h"
#include "support/Error.h"
#include "support/FakeMainWindow.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <unistd.h>

using namespace brn;

// A file that cannot be opened gives the same empty result as an empty one, so a comparison with
// non-empty bytes also proves that the file is there.
static QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns only from this helper: on a failure the test is marked as failed, but the caller
// runs on. The bytes are flushed when f is destroyed, before the caller reads the file.
static void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class TestFamilyFileList : public QObject {
    Q_OBJECT
private slots:
    void update_data()
    {
        QTest::addColumn<QByteArray>("before");   // "-" = no list yet
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("after");
        // The same moment is passed to UpdateFileListAt in update(); change both together, or no
        // row matches.
        const QDateTime when(QDate(2021, 3, 14), QTime(15, 4, 5));
        const QByteArray stamp = FileListTimestamp(when).toUtf8();
        // Pins the stamp's form before the rows build on it: 15:04:05 becomes 3:04:05 PM, with no
        // leading zero on month or hour.
        QCOMPARE(stamp, QByteArray("3/14/2021 3:04:05 PM"));
        const QByteArray old = "\"ki3\",\"C:\\Data\\A.ki3\",\"1/2/2020 9:00:00 AM\"\r\n";
        const QByteArray other = "\"ks3\",\"C:\\Data\\P.ks3\",\"1/3/2020 9:00:00 AM\"\r\n";

        QTest::newRow("no list yet") << QByteArray("-") << "C:\\Data\\A.ki3" << "ki3"
                                     << "\"ki3\",\"C:\\Data\\A.ki3\",\"" + stamp + "\"\r\n";
        // The record is found despite the other case and stays in first place. It takes the new
        // spelling and stamp, but keeps ki3 although ks3 was passed.
        QTest::newRow("same path in another case keeps its extension")
            << old + other << "c:\\data\\a.KI3" << "ks3"
            << "\"ki3\",\"c:\\data\\a.KI3\",\"" + stamp + "\"\r\n" + other;
        QTest::newRow("new path is appended") << old + other << "C:\\Data\\B.ki3" << "ki3"
                                              << old + other + "\"ki3\",\"C:\\Data\\B.ki3\",\"" + stamp + "\"\r\n";
        // A record that is not the one updated is normalised as well: its bare fields gain quotes
        // and its \n becomes \r\n.
        QTest::newRow("hand-written line gets its quotes")
            << QByteArray("ki3,C:\\Data\\H.ki3,1/2/2020 9:00:00 AM\n") << "C:\\Data\\B.ki3" << "ki3"
            << "\"ki3\",\"C:\\Data\\H.ki3\",\"1/2/2020 9:00:00 AM\"\r\n\"ki3\",\"C:\\Data\\B.ki3\",\"" + stamp + "\"\r\n";
        QTest::newRow("quotes and commas in a path survive")
            << QByteArray("-") << "/home/x/my \"best\", plot.ki3" << "ki3"
            << "\"ki3\",\"/home/x/my \"\"best\"\", plot.ki3\",\"" + stamp + "\"\r\n";
        // Shows that the stored path is unquoted before it is compared; otherwise a second record
        // would be appended.
        QTest::newRow("a quoted path is matched again")
            << QByteArray("\"ki3\",\"/x/a \"\"q\"\",b.ki3\",\"1/2/2020 9:00:00 AM\"\r\n") << "/x/a \"q\",b.ki3" << "ki3"
            << "\"ki3\",\"/x/a \"\"q\"\",b.ki3\",\"" + stamp + "\"\r\n";
        QTest::newRow("a line that is not a record is kept as it was")
            << QByteArray("garbage line\r\n") + old << "C:\\Data\\A.ki3" << "ki3"
            << "garbage line\r\n\"ki3\",\"C:\\Data\\A.ki3\",\"" + stamp + "\"\r\n";
    }
    void update()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, path);
        QFETCH(QString, extension);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString list = dir.filePath(QStringLiteral("BRNFileList3.txt"));
        // "-" leaves the file absent, which is a different start from an empty list.
        if (before != "-")
            writeAll(list, before);
        UpdateFileListAt(list, path, extension, QDateTime(QDate(2021, 3, 14), QTime(15, 4, 5)));
        QCOMPARE(readAll(list), after);
        // The folder must hold just the list, so no helper file stays beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"BRNFileList3.txt"});
    }

    void failureLeavesTheListAndSaysSo()
    {
        TestProgramFolder f;
        const QByteArray old = "\"ki3\",\"/a.ki3\",\"1/2/2020 9:00:00 AM\"\r\n";
        writeAll(f.state.folder.fileListPath(), old);
        // Starts as true so that the check below can pass only through a returned false.
        bool recorded = true;
        {
            fixtures::ReadOnlyFolder readOnly(f.path());
            if (!readOnly.active())
                QSKIP("this system cannot make a folder read-only");
            recorded = UpdateFileList(f.state, QStringLiteral("/b.ki3"), QStringLiteral("ki3"));
        }
        QVERIFY(!recorded);
        QVERIFY(f.dialogs.lastMessage().startsWith(QStringLiteral("Problem saving to BRN list\r")));
        QCOMPARE(readAll(f.state.folder.fileListPath()), old);
    }

    // Where the list should be stands a link (to a file of the user's, another user may
    // have planted it) or a second name of such a file: nothing is read or written through
    // it, and the message names it.
    void listThatIsALinkIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a symbolic link") << "symbolic" << "is a symbolic link";
        QTest::newRow("a hard link") << "hard" << "has other names";
    }
    void listThatIsALinkIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        TestProgramFolder f;
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim.ki3"));
        const QByteArray work = "\"ki3\",\"/mine.ki3\",\"1/2/2020 9:00:00 AM\"\r\n";
        writeAll(victim, work);
        const QString list = f.state.folder.fileListPath();
        // On Unix QFile::link makes a symbolic link, so the second name needs the system's own
        // link().
        if (kind == QLatin1String("symbolic"))
            QVERIFY(QFile::link(victim, list));
        else if (::link(QFile::encodeName(victim).constData(), QFile::encodeName(list).constData()) != 0)
            QSKIP("this file system keeps no second names of a file");
        QVERIFY(!UpdateFileList(f.state, QStringLiteral("/b.ki3"), QStringLiteral("ki3")));
        QVERIFY2(f.dialogs.lastMessage().contains(list + u' ' + refusal), qPrintable(f.dialogs.lastMessage()));
        QCOMPARE(readAll(victim), work);
        // Nothing may appear beside the link's target either, which would show a write that
        // followed the link.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"victim.ki3"});
    }
};

QTEST_GUILESS_MAIN(TestFamilyFileList)
#include "test_family_file_list.moc"
