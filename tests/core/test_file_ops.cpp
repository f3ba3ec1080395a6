/*
 * Tests the replacing and writing of files in real temporary folders: whole copies, a write that
 * runs out of room, names taken by something unfit, and leftovers of killed runs. The tests set
 * files in place, call the functions under test, then check the result, the error text, the old
 * content and a listing of the folder. The listing is what shows a stray temporary copy, so a file
 * added to a test changes its expected count or names.
 */
#include "support/FileOps.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <csignal>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace brn;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look
// alike; a comparison with non-empty bytes fails for both.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates what is there. A failed open passes silently, so a test notices it only through its
// later checks of content or listing.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

}

Q_DECLARE_METATYPE(FlushToDisk)

class TestFileOps : public QObject {
    Q_OBJECT
private slots:
    // The whole source replaces the target, flushed or not, and nothing is left beside it.
    void copyReplacesTheTargetWhole_data()
    {
        QTest::addColumn<FlushToDisk>("flush");
        QTest::newRow("flushed") << FlushToDisk::Yes;
        QTest::newRow("scratch") << FlushToDisk::No;
    }
    void copyReplacesTheTargetWhole()
    {
        QFETCH(FlushToDisk, flush);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        const QString target = dir.filePath(QStringLiteral("target.bin"));
        QByteArray content;
        // Appends 1310720 integers of 4 bytes, 5 MiB in all, each holding its own index: a block
        // missing, repeated or misplaced changes the content, which a uniform fill would hide.
        for (int i = 0; i < (5 << 20) / 4; ++i)
            content.append(reinterpret_cast<const char *>(&i), 4);
        // The old target is 7 MiB, longer than the 5 MiB source, so a copy that kept its tail
        // would leave 2 MiB of 'o' behind.
        for (const auto &[path, bytes] : {std::pair{source, content}, std::pair{target, QByteArray(7 << 20, 'o')}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), bytes.size());
        }
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

        QString error;
        QVERIFY2(replaceFileAtomically(source, target, &error, flush), qPrintable(error));
        QVERIFY(contents(target) == content);
        // Qt's flags hold the owner in 0x7000, the group in 0x0070 and others in 0x0007. Mode
        // 0640, set above, is 0x6040 after this mask.
        const QFile::Permissions ownerGroupOther(0x7077);   // without the "user" bits Qt repeats
        QCOMPARE(QFile::permissions(target) & ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // A disk that takes part of a write is named as full; the target keeps its content.
    void nearlyFullDiskIsReportedAsFull_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<FlushToDisk>("flush");
        QTest::addColumn<bool>("inPieces");
        // The limit in the test is a third of the size plus 1234 bytes: 1049810 bytes for the rows
        // of 3 MiB and 51234 for those of 150000, so part of the content fits but never the whole.
        QTest::newRow("copying a file") << true << qint64(3 << 20) << FlushToDisk::Yes << false;
        QTest::newRow("copying a small file") << true << qint64(150000) << FlushToDisk::Yes << false;
        QTest::newRow("writing a text") << false << qint64(150000) << FlushToDisk::Yes << false;
        QTest::newRow("copying a scratch file") << true << qint64(3 << 20) << FlushToDisk::No << false;
        QTest::newRow("writing a scratch text") << false << qint64(150000) << FlushToDisk::No << false;
        QTest::newRow("writing a text made in pieces") << false << qint64(3 << 20) << FlushToDisk::Yes << true;
    }
    void nearlyFullDiskIsReportedAsFull()
    {
        QFETCH(bool, copy);
        QFETCH(qint64, size);
        QFETCH(FlushToDisk, flush);
        QFETCH(bool, inPieces);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.bin"));
        const QString target = dir.filePath(QStringLiteral("target.bin"));
        const QByteArray content(size, 'x');
        for (const auto &[path, bytes] : {std::pair{source, content}, std::pair{target, QByteArray("before")}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), bytes.size());
        }

        // Made in pieces, the text stops once a piece could not be written.
        int piecesMade = 0;
        // Hands the content over in views of 64 KiB, the last cut to what remains, and gives up at
        // the first piece refused. The count rises before the sink is called, so the refused piece
        // is counted too.
        const auto produce = [&](const ContentSink &sink) {
            constexpr qint64 Piece = 64 << 10;
            for (qint64 at = 0; at < size; at += Piece) {
                ++piecesMade;
                if (!sink(QByteArrayView(content).sliced(at, std::min(Piece, size - at))))
                    return;
            }
        };
        QString error;
        bool written = true;
        {
            FileSizeLimit limit(rlim_t(size / 3 + 1234));   // within a block of the copy
            written = copy       ? replaceFileAtomically(source, target, &error, flush)
                      : inPieces ? writeOwnFile(target, produce, &error, flush)
                                 : writeOwnFile(target, content, &error, flush);
        }
        QVERIFY(!written);
        // 3 MiB make 48 pieces, and the limit of 1049810 bytes holds 16 whole ones. The bound of
        // 24 leaves a writer room to buffer some pieces before it meets the failure, yet catches a
        // producer that runs on to the end.
        QVERIFY(!inPieces || piecesMade < size / (64 << 10) / 2);
        QCOMPARE(error, QStringLiteral("Cannot write %1: the disk is full").arg(target));
        QCOMPARE(contents(target), QByteArray("before"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);   // no partial copy left
    }

    // The program's own files in a folder other users share: whatever stands at the name that
    // is no plain file of this user's, or takes the free name while the new content is
    // written, is refused by name and left as it is, and so is anything it leads to.
    void ownFilesAreNeverWrittenThroughLinksNorIntoOthersFiles_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a link to a file elsewhere") << "link" << "is a symbolic link";
        QTest::newRow("a link to no file yet") << "dangling link" << "is a symbolic link";
        QTest::newRow("a link planted while the new content is written") << "late link" << "is a symbolic link";
        QTest::newRow("a second name of a file elsewhere") << "hard link" << "has other names";
        QTest::newRow("a folder") << "folder" << "is not a plain file";
        QTest::newRow("another user's file") << "foreign" << "belongs to another user";
    }
    void ownFilesAreNeverWrittenThroughLinksNorIntoOthersFiles()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, refusal);
        // Giving a file away with chown needs superuser rights; without them this row is skipped
        // and the others still run.
        if (obstacle == QLatin1String("foreign") && geteuid() != 0)
            QSKIP("only the superuser can leave a file of another user's");
        // Both ways of writing meet the same obstacle. The folders are made anew in each round, so
        // the first cannot affect the second.
        for (const bool copy : {true, false}) {
            QTemporaryDir shared;
            QTemporaryDir elsewhere;
            const QString own = shared.filePath(QStringLiteral("BRNFileList3.txt"));
            const QString victim = elsewhere.filePath(QStringLiteral("victim.ki3"));
            const QString source = elsewhere.filePath(QStringLiteral("source"));
            writeFile(source, "new content");
            if (obstacle != QLatin1String("dangling link"))
                writeFile(victim, "the user's own work");
            // QFile::link makes a symbolic link, while ::link gives the same file a second
            // directory entry, which works only within one file system.
            if (obstacle == QLatin1String("link") || obstacle == QLatin1String("dangling link"))
                QVERIFY(QFile::link(victim, own));
            else if (obstacle == QLatin1String("hard link"))
                QCOMPARE(::link(QFile::encodeName(victim).constData(), QFile::encodeName(own).constData()), 0);
            else if (obstacle == QLatin1String("folder"))
                QVERIFY(QDir(shared.path()).mkdir(QStringLiteral("BRNFileList3.txt")));
            else if (obstacle == QLatin1String("foreign")) {
                writeFile(own, "another user's");
                QCOMPARE(::chown(QFile::encodeName(own).constData(), 4242, 4242), 0);
            }
            // Passed to replaceOwnFile as a hook: for the late link the name is still free when
            // the call begins, and the link appears during it. For the other obstacles it does
            // nothing.
            const BeforeReplacing plantLink = [&](const QString &) {
                if (obstacle == QLatin1String("late link"))
                    QFile::link(victim, own);
            };
            QString error;
            // writeOwnFile is given no hook here, so the comma expression plants the late link
            // before the call; in that round the case equals a link already standing there.
            const bool written = copy ? replaceOwnFile(source, own, &error, FlushToDisk::Yes, plantLink)
                                      : (plantLink({}), writeOwnFile(own, "new content", &error));
            QVERIFY(!written);
            QVERIFY2(error.startsWith(own + u' ' + refusal), qPrintable(error));
            if (obstacle == QLatin1String("foreign")) {
                // Whose it is, as the system names that user, and what can be done.
                const struct passwd *owner = getpwuid(4242);
                const QString name = owner ? QString::fromLocal8Bit(owner->pw_name) : QStringLiteral("user 4242");
                // Both places marked %2 take the name. The two-argument arg fills them in one
                // pass, so a percent sign in the path is not taken for a place.
                QCOMPARE(error, QStringLiteral("%1 belongs to another user (%2): it is left as it is. Ask %2 to remove it, "
                                               "or run a copy of the program from a folder of your own.").arg(own, name));
            }
            if (obstacle == QLatin1String("dangling link"))
                QVERIFY(!QFileInfo::exists(victim));
            else
                QCOMPARE(contents(victim), QByteArray("the user's own work"));
            if (obstacle == QLatin1String("foreign"))
                QCOMPARE(contents(own), QByteArray("another user's"));
            // QDir::System is needed for the dangling link, since Qt counts a broken symbolic link
            // as a system entry. The single name shows that the obstacle still stands with no
            // temporary copy beside it.
            QCOMPARE(QDir(shared.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                     QStringList{QStringLiteral("BRNFileList3.txt")});
            // The source and the victim, or the source alone where the victim was left out and
            // must not have been created through the link.
            QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden).size(),
                     obstacle == QLatin1String("dangling link") ? 1 : 2);
        }
    }

    // This user's own file is replaced, keeping its permission bits, under a marked temporary
    // name that the clearing of leftovers knows.
    void ownFileIsReplacedKeepingItsMode()
    {
        QTemporaryDir shared;
        const QString own = shared.filePath(QStringLiteral("W_O_R_K.MDB"));
        writeFile(own, "old");
        QVERIFY(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QString error;
        QString temporary;
        const QString source = shared.filePath(QStringLiteral("source"));
        writeFile(source, "new");
        QVERIFY2(replaceOwnFile(source, own, &error, FlushToDisk::No, [&](const QString &name) { temporary = name; }),
                 qPrintable(error));
        QCOMPARE(contents(own), QByteArray("new"));
        QCOMPARE(QFile::permissions(own) & QFile::Permissions(0x7077), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QVERIFY2(temporary.startsWith(own + QStringLiteral(".~brn3-tmp-")), qPrintable(temporary));
        // Puts a file at the very name the replacement reported, as a run killed midway would
        // leave it. This ties the names made in replacing to those removeTemporariesBeside
        // recognises: changing one form without the other fails here.
        writeFile(temporary, "left by a killed run");
        QCOMPARE(removeTemporariesBeside(own), QStringList());
        QVERIFY(!QFileInfo::exists(temporary));
        QVERIFY(writeOwnFile(shared.filePath(QStringLiteral("new.txt")), "made", &error));
        QCOMPARE(contents(shared.filePath(QStringLiteral("new.txt"))), QByteArray("made"));
    }

    // Runs killed while replacing a file leave its marked temporary copies beside it; the
    // next replacement removes this user's, and nothing else: not the user's files of
    // similar names, links, folders, or another user's. A name as long as the folder takes
    // is cut short in its copies as when they were made.
    void onlyThisUsersMarkedTemporariesAreRemoved()
    {
        QTemporaryDir dir;
        // With NAME_MAX at 255, as on Linux, this is 251 x's and ".ki3". The suffix takes 17
        // characters, so cut is the first 238, all x's, and cut plus suffix fills 255 exactly.
        const QString longName = QString(NAME_MAX - 4, u'x') + QStringLiteral(".ki3");
        const QString cut = longName.left(NAME_MAX - int(qstrlen(".~brn3-tmp-AbC123")));
        const QStringList leftovers{QStringLiteral("inv.ki3.~brn3-tmp-AbC123"), QStringLiteral("inv.ki3.~brn3-tmp-zzzzzz"),
                                    cut + QStringLiteral(".~brn3-tmp-Q1w2E3")};
        // Near misses of the pattern: no marker, five or seven characters after it, a dash or a
        // non-ASCII letter among the six, an added extension, another case, or another base name.
        // The last is one character shorter than a full-length copy of longName, so its base was
        // not cut from that name.
        QStringList kept{QStringLiteral("inv.ki3"), QStringLiteral("inv.ki3.AbC123"), QStringLiteral("inv.ki3.~brn3-tmp-AbC12"),
                         QStringLiteral("inv.ki3.~brn3-tmp-AbC1234"), QStringLiteral("inv.ki3.~brn3-tmp-AbC12-"),
                         QStringLiteral("inv.ki3.~brn3-tmp-AbC123.txt"), QStringLiteral("Inv.ki3.~brn3-tmp-AbC123"),
                         QStringLiteral("other.ki3.~brn3-tmp-AbC123"), QStringLiteral("xinv.ki3.~brn3-tmp-AbC123"),
                         QStringLiteral("inv.ki3.~brn3-tmp-ÄbC123"), longName, cut.chopped(1) + QStringLiteral(".~brn3-tmp-Q1w2E3")};
        for (const QString &name : leftovers + kept)
            writeFile(dir.filePath(name), "x");
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
        writeFile(elsewhere, "not a leftover");
        // This link and the folder below carry names that fit the pattern, so their kind alone
        // must keep them.
        QVERIFY(QFile::link(elsewhere, dir.filePath(QStringLiteral("inv.ki3.~brn3-tmp-LnK123"))));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("inv.ki3.~brn3-tmp-Dir123")));
        kept << QStringLiteral("elsewhere.txt") << QStringLiteral("inv.ki3.~brn3-tmp-LnK123") << QStringLiteral("inv.ki3.~brn3-tmp-Dir123");
        if (geteuid() == 0) {
            // A plain file whose name fits, so its owner is the one reason to keep it.
            const QString others = dir.filePath(QStringLiteral("inv.ki3.~brn3-tmp-Other1"));
            writeFile(others, "another user's");
            QCOMPARE(::chown(QFile::encodeName(others).constData(), 4242, 4242), 0);
            kept << QStringLiteral("inv.ki3.~brn3-tmp-Other1");
        }

        // Each call is given one base name, so the long name needs a call of its own.
        removeTemporariesBeside(dir.filePath(QStringLiteral("inv.ki3")));
        removeTemporariesBeside(dir.filePath(longName));
        QStringList remaining = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        remaining.sort();
        kept.sort();
        QCOMPARE(remaining, kept);
        QCOMPARE(contents(elsewhere), QByteArray("not a leftover"));
    }
};

QTEST_GUILESS_MAIN(TestFileOps)
#include "test_file_ops.moc"
