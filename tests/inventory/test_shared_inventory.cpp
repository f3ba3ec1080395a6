#include "InventoryFixtures.h"
#include "../conversion/OlderInventories.h"
#include "inventory/Connection.h"
#include "inventory/OpenInventory.h"
#include "inventory/SaveInventory.h"
#include "inventory/WorkingCopy.h"
#include "support/PreloadedLibrary.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brn;
using namespace fixtures;

Q_DECLARE_METATYPE(brn::MsgAnswer)

// One inventory file in a folder that several people use: another run of the program,
// another program or another user changes it while this run has it open.
namespace {

constexpr uid_t Nobody = 65534;

QList<int> storedPlotNumbers(const QString &file)
{
    Connection db;
    db.open(file);
    QList<int> numbers;
    QSqlQuery rows = db.exec(QStringLiteral("SELECT PlotNumber FROM Plot ORDER BY PlotNumber"));
    while (rows.next())
        numbers << rows.value(0).toInt();
    return numbers;
}

QList<int> openPlotNumbers(AppState &state)
{
    QList<int> numbers;
    QSqlQuery rows = state.gConnInventory.exec(QStringLiteral("SELECT PlotNumber FROM Plot ORDER BY PlotNumber"));
    while (rows.next())
        numbers << rows.value(0).toInt();
    return numbers;
}

// A folder every user may write in, as a shared folder is, with an inventory in it that
// everyone may write; in the temporary folder, or under base.
struct SharedFolder {
    explicit SharedFolder(const QString &base = {}) : dir(base.isEmpty() ? QString() : base + QStringLiteral("/brn-XXXXXX")) {}
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("shared.ki3"));

    bool make(TestProgramFolder &f)
    {
        return QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)) && createSaved(f, InventoryKind::PlanarIntercept, file)
            && ::chmod(QFile::encodeName(file).constData(), 0666) == 0;
    }
};

// Runs this test program as another run of the program (with its own program folder) or
// another program, doing what is asked to file; empty when it did it, else what it said.
QString runOther(const QStringList &arguments)
{
    QProcess other;
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.start(QCoreApplication::applicationFilePath(), arguments);
    if (!other.waitForFinished(60000))
        return QStringLiteral("did not finish");
    const QString said = QString::fromLocal8Bit(other.readAll());
    return other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0 ? QString() : said + QStringLiteral(" (failed)");
}

// The plot numbers of file as user reads them with SQLite's own shell, or what it said.
QString plotsReadAs(uid_t user, const QString &file)
{
    return runProgram(QStringLiteral("sqlite3"),
                      {QStringLiteral("-batch"), file,
                       QStringLiteral("SELECT group_concat(n) FROM (SELECT CAST(PlotNumber AS INTEGER) AS n FROM Plot ORDER BY 1)")},
                      user);
}

// The modification time of path, to the nanosecond.
qint64 modifiedNs(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// Another program changes file so that its size and modification time stay as they were:
// "touch -r" sets the time back after a change written into it, or "cp -p" copies over it
// a changed copy of it of the same size and time. Empty when done, else what failed.
QString rewriteKeepingSizeAndTime(const QString &file, const QString &how, int plot)
{
    const QString theirs = file + QStringLiteral(".theirs");
    const QString insert = QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (%1)").arg(plot);
    const QString cp = QStringLiteral("cp");
    const QString p = QStringLiteral("-p");
    QString failure = runProgram(cp, {p, file, theirs});
    if (how == QLatin1String("touch -r")) {
        failure += runProgram(QStringLiteral("sqlite3"), {file, insert});
        failure += runProgram(QStringLiteral("touch"), {QStringLiteral("-r"), theirs, file});
    } else {
        failure += runProgram(QStringLiteral("sqlite3"), {theirs, insert});
        failure += runProgram(QStringLiteral("touch"), {QStringLiteral("-r"), file, theirs});
        failure += runProgram(cp, {p, theirs, file});
    }
    QFile::remove(theirs);
    return failure;
}

QString changedQuestion(const QString &file)
{
    return QStringLiteral("%1 has been changed by another program since it was opened. Replace it with this inventory?")
        .arg(file);
}

struct Owner {
    uid_t user = 0;
    gid_t group = 0;
    int mode = 0;
    bool operator==(const Owner &o) const { return user == o.user && group == o.group && mode == o.mode; }
};

Owner ownerOf(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return {info.st_uid, info.st_gid, int(info.st_mode & 07777)};
}

// B's older inventory as A and B share it: B's, with an entry of its list that lets A write it.
QString bsAccess()
{
    return QStringLiteral("4242:4242 660\nuser::rw-\nuser:4241:rw-\ngroup::r--\nmask::rw-\nother::---");
}

char *toString(const Owner &o)
{
    return qstrdup(QByteArray::number(o.user) + ':' + QByteArray::number(o.group) + " mode 0" + QByteArray::number(o.mode, 8));
}

}

class TestSharedInventory : public QObject {
    Q_OBJECT
private slots:
    // Two people open the shared inventory and each adds a plot; the later save would
    // throw away what the other saved meanwhile, so it asks first. No keeps the file as
    // the other left it and this inventory open and unsaved, so Save As can keep both.
    // Another program may leave the file's size and modification time as they were (on
    // tmpfs as on the disk); only the status-change time shows its change.
    void fileChangedByAnotherProgramIsReplacedOnlyWhenAgreed_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("base");   // of the shared folder; empty: the temporary folder
        QTest::newRow("another run saved it, No") << "--save-plot" << false << MsgAnswer::No << true << "";
        QTest::newRow("another run saved it, Yes") << "--save-plot" << false << MsgAnswer::Yes << true << "";
        QTest::newRow("another run saved it, save as onto its name, No") << "--save-plot" << true << MsgAnswer::No << true << "";
        QTest::newRow("another program wrote into it, No") << "--write-plot" << false << MsgAnswer::No << true << "";
        QTest::newRow("another program wrote into it, Yes") << "--write-plot" << false << MsgAnswer::Yes << true << "";
        QTest::newRow("another run only opened it") << "--open" << false << MsgAnswer::No << false << "";
        QTest::newRow("another run only opened it, save as onto its name") << "--open" << true << MsgAnswer::No << false << "";
        for (const QString &base : {QString(), QStringLiteral("/dev/shm")}) {
            const char *const on = base.isEmpty() ? "" : ", on tmpfs";
            QTest::addRow("another program wrote into it and set its time back%s, No", on)
                << "touch -r" << false << MsgAnswer::No << true << base;
            QTest::addRow("another program copied a changed copy of the same size and time over it%s, No", on)
                << "cp -p" << false << MsgAnswer::No << true << base;
        }
        QTest::newRow("another program wrote into it and set its time back, Yes")
            << "touch -r" << false << MsgAnswer::Yes << true << "";
    }
    void fileChangedByAnotherProgramIsReplacedOnlyWhenAgreed()
    {
        QFETCH(QString, other);
        QFETCH(bool, saveAs);
        QFETCH(MsgAnswer, answer);
        QFETCH(bool, asked);
        QFETCH(QString, base);
        if (!base.isEmpty() && !QFileInfo(base).isDir())
            QSKIP("this system has no tmpfs folder at /dev/shm");
        TestProgramFolder f;
        SharedFolder shared(base);
        QVERIFY(shared.make(f));
        f.state.gInventoryFile = shared.file;
        QVERIFY2(OpenInventory(f.state), qPrintable(f.dialogs.lastMessage()));
        addPlots(f.state, 1, 701);

        if (other.startsWith(QLatin1String("--"))) {
            QCOMPARE(runOther({other, shared.file, QStringLiteral("702")}), QString());
        } else {
            const qint64 size = QFileInfo(shared.file).size();
            const qint64 modified = modifiedNs(shared.file);
            QCOMPARE(rewriteKeepingSizeAndTime(shared.file, other, 702), QString());
            QCOMPARE(QFileInfo(shared.file).size(), size);
            QCOMPARE(modifiedNs(shared.file), modified);
        }
        const QByteArray theirs = fileBytes(shared.file);
        const QList<int> theirPlots = other == QLatin1String("--open") ? QList<int>() : QList<int>{702};
        QCOMPARE(storedPlotNumbers(shared.file), theirPlots);

        f.dialogs.clearShown();
        f.dialogs.queueAnswer(answer);
        const bool saved = saveAs ? SaveInventoryAs(f.state, shared.file) : SaveInventory(f.state);
        if (asked) {
            QCOMPARE(f.dialogs.messages(), QStringList{changedQuestion(shared.file)});
            QCOMPARE(f.dialogs.shown().first().buttons, MsgButtons::YesNoDefaultNo);
        } else {
            QCOMPARE(f.dialogs.messages(), QStringList());
        }
        const bool replaced = !asked || answer == MsgAnswer::Yes;
        QCOMPARE(saved, replaced);
        QCOMPARE(f.state.gInventoryFile, shared.file);
        QVERIFY(f.state.gConnInventory.isOpen());
        QCOMPARE(openPlotNumbers(f.state), QList<int>{701});
        if (!replaced) {
            QVERIFY(fileBytes(shared.file) == theirs);
            // Both works are kept: this one under another name.
            const QString mine = shared.dir.filePath(QStringLiteral("mine.ki3"));
            QVERIFY(SaveInventoryAs(f.state, mine));
            QCOMPARE(storedPlotNumbers(mine), QList<int>{701});
            QCOMPARE(storedPlotNumbers(shared.file), theirPlots);
            return;
        }
        QCOMPARE(storedPlotNumbers(shared.file), QList<int>{701});
        // What this run saved is what it knows now: the next save asks nothing.
        f.dialogs.clearShown();
        addPlots(f.state, 1, 703);
        QVERIFY(SaveInventory(f.state));
        QCOMPARE(f.dialogs.messages(), QStringList());
        QCOMPARE(storedPlotNumbers(shared.file), (QList<int>{701, 703}));
    }

    // A saved file keeps its owner and group, whoever saves it, as it keeps the permissions:
    // the superuser gives them to the new file; a member of the file's group, who may not,
    // writes into the file itself.
    void replacedFileKeepsItsOwnerAndGroup_data()
    {
        QTest::addColumn<bool>("asMemberOfTheGroup");
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("the superuser saves it") << false << false;
        QTest::newRow("the superuser saves as onto it") << false << true;
        QTest::newRow("a member of its group saves it") << true << false;
    }
    void replacedFileKeepsItsOwnerAndGroup()
    {
        QFETCH(bool, asMemberOfTheGroup);
        QFETCH(bool, saveAs);
        if (geteuid() != 0)
            QSKIP("giving a file to another user, or becoming one, needs the superuser");
        TestProgramFolder f;
        SharedFolder shared;
        QVERIFY(shared.make(f));
        QCOMPARE(::chown(QFile::encodeName(shared.file).constData(), 4242, 4343), 0);
        QCOMPARE(::chmod(QFile::encodeName(shared.file).constData(), 0664), 0);

        if (asMemberOfTheGroup) {
            QCOMPARE(runOther({QStringLiteral("--as"), QString::number(Nobody), QStringLiteral("4343"),
                               QStringLiteral("--save-plot"), shared.file, QStringLiteral("702")}),
                     QString());
            QCOMPARE(storedPlotNumbers(shared.file), QList<int>{702});
            QCOMPARE(ownerOf(shared.file), (Owner{4242, 4343, 0664}));
            return;
        }
        if (saveAs) {
            QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, shared.dir.filePath(QStringLiteral("other.ki3"))));
        } else {
            f.state.gInventoryFile = shared.file;
            QVERIFY2(OpenInventory(f.state), qPrintable(f.dialogs.lastMessage()));
        }
        addPlots(f.state, 1, 701);
        QVERIFY(saveAs ? SaveInventoryAs(f.state, shared.file) : SaveInventory(f.state));
        QVERIFY2(f.dialogs.messages().isEmpty(), qPrintable(f.dialogs.lastMessage()));
        QCOMPARE(storedPlotNumbers(shared.file), QList<int>{701});
        QCOMPARE(ownerOf(shared.file), (Owner{4242, 4343, 0664}));
    }

    // A's inventory, which an entry of its access control list lets B write too. Whoever
    // saves it, and saves again, it keeps its owner, group, mode and list, A and B open
    // it, and the second save asks nothing: the file as the first save left it, its
    // restored owner and list too, is the one this run knows.
    void savedFileKeepsItsOwnerAndEveryonesAccess_data()
    {
        QTest::addColumn<uint>("saver");
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("the user its list names saves it") << uint(UserB) << false;
        QTest::newRow("the user its list names saves as onto it") << uint(UserB) << true;
        QTest::newRow("its owner saves it") << uint(UserA) << false;
        QTest::newRow("the superuser saves it") << 0u << false;
        QTest::newRow("the superuser saves as onto it") << 0u << true;
    }
    void savedFileKeepsItsOwnerAndEveryonesAccess()
    {
        QFETCH(uint, saver);
        QFETCH(bool, saveAs);
        if (geteuid() != 0)
            QSKIP("giving a file to another user, or becoming one, needs the superuser");
        TestProgramFolder f;
        SharedFolder shared;
        QVERIFY(shared.make(f));
        CloseInventory(f.state);
        const QByteArray native = QFile::encodeName(shared.file);
        QCOMPARE(::chown(native.constData(), UserA, UserA), 0);
        QCOMPARE(::chmod(native.constData(), 0640), 0);
        if (const QString refused = letUserBWrite(shared.file); !refused.isEmpty())
            QSKIP(qPrintable(refused));
        const QString access = accessOf(shared.file);
        QCOMPARE(access, QStringLiteral("4241:4241 660\nuser::rw-\nuser:4242:rw-\ngroup::r--\nmask::rw-\nother::---"));

        QStringList save{saveAs ? QStringLiteral("--save-as-twice") : QStringLiteral("--save-twice"), shared.file,
                         QStringLiteral("701")};
        if (saver != 0)
            save = QStringList{QStringLiteral("--as"), QString::number(saver), QStringLiteral("-")} + save;
        QCOMPARE(runOther(save), QString());

        QCOMPARE(accessOf(shared.file), access);
        QCOMPARE(plotsReadAs(UserA, shared.file), QStringLiteral("701,702"));
        QCOMPARE(plotsReadAs(UserB, shared.file), QStringLiteral("701,702"));
        QCOMPARE(otherFiles(shared.dir.path(), {QStringLiteral("shared.ki3")}), QStringList());
    }

    // B's inventory of an older structure, which an entry of its access control list lets A
    // write too, opened by A, by B or by the superuser: the converted file stays B's with
    // everyone's access as it was, as after a save, and B can still write it. Each copy the
    // open makes is open to A and B and to no one the file it copies is not open to: the
    // backup of the older structure, or of a C_ copy converted again, is the file's exactly
    // where the opener may give it all (B, the superuser); a version-2 file's new C_ copy,
    // saved to from then on, is the opener's to write.
    void convertedFileKeepsItsOwnerAndEveryonesAccess_data()
    {
        QTest::addColumn<QString>("older");     // the file opened
        QTest::addColumn<uint>("opener");
        QTest::addColumn<bool>("copyBefore");   // B's C_ copy with saved work, converted again
        QTest::addColumn<QString>("converted"); // the file converted in the end
        QTest::addColumn<QStringList>("madeByTheOpener");   // the copies the open made
        QTest::addColumn<QString>("madeAccess");
        const QStringList oldBackup{QStringLiteral("old.ki3.v3.3.bak")};
        const QStringList versionTwoCopies{QStringLiteral("C_Site.ki3"), QStringLiteral("C_Site.ki3.v2.3.bak")};
        const QStringList copyAgain{QStringLiteral("C_Site.ki3.bak"), QStringLiteral("C_Site.ki3.v2.3.bak")};
        const QString bs = bsAccess();
        const QString sharedByA =
            QStringLiteral("4241:4241 660\nuser::rw-\nuser:4242:rw-\ngroup::---\ngroup:4242:r--\nmask::rw-\nother::---");
        const QString sharedBySuperuser =
            QStringLiteral("0:4242 660\nuser::rw-\nuser:4241:rw-\nuser:4242:rw-\ngroup::r--\nmask::rw-\nother::---");
        QTest::newRow("3.3, the user its list names opens it")
            << "old.ki3" << uint(UserA) << false << "old.ki3" << oldBackup << sharedByA;
        QTest::newRow("3.3, its owner opens it") << "old.ki3" << uint(UserB) << false << "old.ki3" << oldBackup << bs;
        QTest::newRow("3.3, the superuser opens it") << "old.ki3" << 0u << false << "old.ki3" << oldBackup << bs;
        QTest::newRow("version 2, the user its list names opens it")
            << "Site.kpi" << uint(UserA) << false << "C_Site.ki3" << versionTwoCopies << sharedByA;
        QTest::newRow("version 2, its owner opens it")
            << "Site.kpi" << uint(UserB) << false << "C_Site.ki3" << versionTwoCopies << bs;
        QTest::newRow("version 2, the superuser opens it")
            << "Site.kpi" << 0u << false << "C_Site.ki3" << versionTwoCopies << sharedBySuperuser;
        QTest::newRow("version 2, the owner's C_ copy converted again by the user its list names")
            << "Site.kpi" << uint(UserA) << true << "C_Site.ki3" << copyAgain << sharedByA;
    }
    void convertedFileKeepsItsOwnerAndEveryonesAccess()
    {
        QFETCH(QString, older);
        QFETCH(uint, opener);
        QFETCH(bool, copyBefore);
        QFETCH(QString, converted);
        QFETCH(QStringList, madeByTheOpener);
        QFETCH(QString, madeAccess);
        if (geteuid() != 0)
            QSKIP("giving a file to another user, or becoming one, needs the superuser");
        SharedFolder shared;
        QVERIFY(QFile::setPermissions(shared.dir.path(), QFile::Permissions(0x7777)));
        const QString file = shared.dir.filePath(older);
        const bool version2 = older.endsWith(QLatin1String(".kpi"));
        if (version2)
            olderinventories::writeVersion2(file);
        else
            olderinventories::writeEarlierVersion3(file);
        QStringList bs{older};
        QByteArray savedWork;
        if (copyBefore) {
            TestProgramFolder f;
            QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, shared.dir.filePath(converted)));
            CloseInventory(f.state);
            savedWork = fileBytes(shared.dir.filePath(converted));
            bs << converted;
        }
        for (const QString &name : bs) {
            const QByteArray native = QFile::encodeName(shared.dir.filePath(name));
            QCOMPARE(::chown(native.constData(), UserB, UserB), 0);
            QCOMPARE(::chmod(native.constData(), 0640), 0);
            if (const QString refused = letUserWrite(shared.dir.filePath(name), UserA); !refused.isEmpty())
                QSKIP(qPrintable(refused));
        }
        QCOMPARE(accessOf(file), bsAccess());

        QStringList open{copyBefore ? QStringLiteral("--open-older-again") : QStringLiteral("--open-older"), file,
                         QStringLiteral("0")};
        if (opener != 0)
            open = QStringList{QStringLiteral("--as"), QString::number(opener), QStringLiteral("-")} + open;
        QCOMPARE(runOther(open), QString());

        // The files that were B's are B's as they were; B writes the converted one.
        for (const QString &name : bs)
            QCOMPARE(accessOf(shared.dir.filePath(name)), bsAccess());
        const QString convertedFile = shared.dir.filePath(converted);
        QCOMPARE(plotsReadAs(UserB, convertedFile), version2 ? QStringLiteral("1,2,3") : QStringLiteral("1,2"));
        QCOMPARE(runProgram(QStringLiteral("sqlite3"), {convertedFile, QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (9)")},
                            UserB),
                 QString());
        QCOMPARE(olderinventories::rowTexts(convertedFile, QStringLiteral("SELECT TableStructureVersion FROM DBinformation")),
                 QStringList{QStringLiteral("3.4")});

        // What the opener made is open to A and B, to no one else.
        for (const QString &name : madeByTheOpener) {
            const QString copy = shared.dir.filePath(name);
            QCOMPARE(accessOf(copy), madeAccess);
            QVERIFY(!plotsReadAs(UserA, copy).endsWith(QLatin1String("(failed)")));
            QVERIFY(!plotsReadAs(UserB, copy).endsWith(QLatin1String("(failed)")));
            QVERIFY(plotsReadAs(Nobody, copy).endsWith(QLatin1String("(failed)")));
        }
        if (copyBefore)
            QCOMPARE(fileBytes(shared.dir.filePath(QStringLiteral("C_Site.ki3.bak"))), savedWork);
        QStringList expected = QStringList{older, converted} + madeByTheOpener;
        expected.removeDuplicates();
        expected.sort();
        QDir folder(shared.dir.path());
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name), expected);
    }

    // B's inventory of an older structure that A may read, not write, in a folder A may
    // write: A's open is refused with its cause, and B's file stays as it was, B's.
    void olderFileTheUserMayOnlyReadIsNotConverted()
    {
        if (geteuid() != 0)
            QSKIP("giving a file to another user, or becoming one, needs the superuser");
        SharedFolder shared;
        QVERIFY(QFile::setPermissions(shared.dir.path(), QFile::Permissions(0x7777)));
        const QString file = shared.dir.filePath(QStringLiteral("old.ki3"));
        olderinventories::writeEarlierVersion3(file);
        QCOMPARE(::chown(QFile::encodeName(file).constData(), UserB, UserB), 0);
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0644), 0);
        const QString access = accessOf(file);
        const QByteArray bytes = fileBytes(file);

        const QString said = runOther({QStringLiteral("--as"), QString::number(UserA), QStringLiteral("-"),
                                       QStringLiteral("--open-older"), file, QStringLiteral("0")});
        QVERIFY2(said.endsWith(QLatin1String("(failed)")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("The converted inventory could not be written over %1 (Permission denied: %1 is read-only)")
                                   .arg(file)),
                 qPrintable(said));
        QCOMPARE(accessOf(file), access);
        QVERIFY(fileBytes(file) == bytes);
        QCOMPARE(QDir(shared.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("old.ki3")});
    }

    // Another program's change in the instant after the save put the file in place is
    // never taken as the save's own: the file is held until the save has seen it, or the
    // next save asks. The saving run stops just after its rename, while the other writes.
    void changeRightAfterTheSaveIsNotTakenAsItsOwn()
    {
        TestProgramFolder f;
        SharedFolder shared;
        QVERIFY(shared.make(f));
        CloseInventory(f.state);
        QProcess saving;
        saving.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = environmentPreloading(QStringLiteral(BRN_STOP_AFTER_RENAME));
        environment.insert(QStringLiteral("BRN_STOP_AFTER_RENAME_TO"), QStringLiteral("shared.ki3"));
        saving.setProcessEnvironment(environment);
        saving.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-twice"), shared.file, QStringLiteral("701")});
        QVERIFY(saving.waitForStarted());
        const QString state = QStringLiteral("/proc/%1/stat").arg(saving.processId());
        bool stopped = false;
        for (int i = 0; i < 600 && !stopped && saving.state() == QProcess::Running; ++i) {
            QThread::msleep(50);
            const QByteArray stat = fileBytes(state);
            stopped = stat.mid(stat.lastIndexOf(')') + 2, 1) == "T";
        }
        QVERIFY2(stopped, qPrintable(QString::fromLocal8Bit(saving.readAll())));

        const QString written = runProgram(QStringLiteral("sqlite3"), {shared.file, QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (801)")});
        ::kill(pid_t(saving.processId()), SIGCONT);
        QVERIFY(saving.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(saving.readAll());
        if (!written.endsWith(QLatin1String("(failed)"))) {
            // Taken as the save's own, it would be thrown away by the next save unasked.
            QVERIFY2(said.contains(changedQuestion(shared.file)), qPrintable(said));
            QCOMPARE(storedPlotNumbers(shared.file), (QList<int>{701, 801}));
        } else {
            QVERIFY2(written.contains(QStringLiteral("database is locked")), qPrintable(written));
            QCOMPARE(saving.exitCode(), 0);
            QCOMPARE(storedPlotNumbers(shared.file), (QList<int>{701, 702}));
        }
    }
};

// Helper modes: this program plays another run of the program with its own program
// folder (open; open an older file, converting a version-2 file's C_ copy again or not;
// open, add a plot and save; that and then the next plot and save again,
// each save to ask nothing; the same with a new inventory saved as file first), or
// another program writing a plot into the file in place.
static int playOther(TestProgramFolder &run, const QString &mode, const QString &file, int plot)
{
    if (mode == QLatin1String("--write-plot")) {
        Connection db;
        db.open(file);
        db.exec(QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (?)"), {plot});
        return 0;
    }
    run.state.gInventoryType = InventoryKind::PlanarIntercept;
    // An older file: its repairs read the lookup; converted again, the C_ copy is kept aside.
    if (mode.startsWith(QLatin1String("--open-older"))) {
        run.openLookup();
        if (mode == QLatin1String("--open-older-again"))
            run.dialogs.queueAnswer(MsgAnswer::No);
    }
    const bool saveAs = mode == QLatin1String("--save-as-twice");
    bool done = false;
    if (saveAs) {
        done = createSaved(run, InventoryKind::PlanarIntercept, run.file(QStringLiteral("Data/mine.ki3")));
        addPlots(run.state, 1, plot);
        done = done && SaveInventoryAs(run.state, file);
    } else {
        run.state.gInventoryFile = file;
        done = OpenInventory(run.state);
        if (done && !mode.startsWith(QLatin1String("--open"))) {
            addPlots(run.state, 1, plot);
            done = SaveInventory(run.state);
        }
    }
    if (done && (saveAs || mode == QLatin1String("--save-twice"))) {
        addPlots(run.state, 1, plot + 1);
        done = SaveInventory(run.state) && run.dialogs.messages().isEmpty();
    }
    if (!done)
        std::fprintf(stderr, "%s\n", qPrintable(run.dialogs.messages().join(u'\n')));
    return done ? 0 : 1;
}

// Plays another run as user (in the group of the same number, and in groups, a list
// separated by commas or "-" for none).
static int playOtherAs(uid_t user, const QByteArray &groups, const QString &mode, const QString &file, int plot)
{
    // The program folder is filled while still the superuser (the built files may lie
    // where the user cannot read them, as under /root), then handed over.
    TestProgramFolder run;
    const bool handed = handOver(run.path(), user);
    std::vector<gid_t> others;
    for (const QByteArray &group : groups.split(','))
        if (group != "-")
            others.push_back(gid_t(group.toUInt()));
    if (!handed || setgroups(others.size(), others.data()) != 0 || setgid(user) != 0 || setuid(user) != 0)
        return 2;
    return playOther(run, mode, file, plot);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 7 && qstrcmp(argv[1], "--as") == 0)
        return playOtherAs(uid_t(QByteArray(argv[2]).toUInt()), argv[3], QString::fromLatin1(argv[4]),
                           QString::fromLocal8Bit(argv[5]), QByteArray(argv[6]).toInt());
    if (argc == 4 && QByteArray(argv[1]).startsWith("--")) {
        TestProgramFolder run;
        return playOther(run, QString::fromLatin1(argv[1]), QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    TestSharedInventory test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_shared_inventory.moc"
