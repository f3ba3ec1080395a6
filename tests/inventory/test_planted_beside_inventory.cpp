#include "../conversion/OlderInventories.h"
#include "InventoryFixtures.h"
#include "inventory/Connection.h"
#include "inventory/OpenInventory.h"
#include "inventory/SaveInventory.h"
#include "inventory/WorkingCopy.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brn;
using namespace fixtures;

// User B plants something at a name beside an inventory or the working copy of user A's
// run (a link in the inventory's place, a crafted journal, a named pipe), between A's open
// and A's next step or before A's open. A's run is this program in a child process as A,
// so that a step that waits forever is ended and reported instead of holding the tests.
namespace {

// How long A's step may take once B has done: a step that waits on what B planted never ends.
constexpr int StepTimeoutMs = 20000;

bool canActAsOtherUsers()
{
    return geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty();
}

bool setUp(const QString &path, uid_t user, gid_t group, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    return ::chown(native.constData(), user, group) == 0 && ::chmod(native.constData(), mode) == 0;
}

// A shell command run as user, in the group of the same number and in group where one is
// given: empty when it did it, else what it said.
QString doAs(uid_t user, const QString &script, gid_t group = 0)
{
    const QString id = QString::number(user);
    const QString groups = group ? QStringLiteral("--groups=%1").arg(group) : QStringLiteral("--clear-groups");
    const QString said = runProgram(QStringLiteral("setpriv"),
                                    {QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id, groups,
                                     QStringLiteral("sh"), QStringLiteral("-c"), script});
    return said.endsWith(QLatin1String("(failed)")) ? said : QString();
}

// The commands with which B leaves beside database a journal or write-ahead log
// ("journal", "wal") that makes every slope 555, as a writer killed in the middle of a
// change leaves one: B changes a copy of database in scratch and takes the side file of
// that copy while the change is open. Anyone may write what B leaves. (Paths without
// blanks or quotes.)
QString craftSideFile(const QString &database, const QString &kind, const QString &scratch)
{
    const QString copy = scratch + QStringLiteral("/copy.db");
    const QString side = kind == QLatin1String("journal") ? QStringLiteral("-journal") : QStringLiteral("-wal");
    const QString take = QStringLiteral("\".shell cp %1%2 %3%2\"").arg(copy, side, database);
    const QString sql = kind == QLatin1String("journal")
        // Without syncs the journal is hot from its first page: every page in it is played back.
        ? QStringLiteral("\"UPDATE Plot SET TrnsSlope = 555\" \"PRAGMA synchronous = OFF\" \"BEGIN\" "
                         "\"UPDATE Plot SET TrnsSlope = 1\" %1 \"ROLLBACK\"").arg(take)
        : QStringLiteral("\"PRAGMA journal_mode = WAL\" \"PRAGMA wal_autocheckpoint = 0\" "
                         "\"UPDATE Plot SET TrnsSlope = 555\" %1").arg(take);
    return QStringLiteral("cp %1 %2 && sqlite3 -batch %2 %3 >/dev/null && chmod 666 %1%4").arg(database, copy, sql, side);
}

QList<int> storedSlopes(const QString &file)
{
    Connection db;
    db.open(file, Connection::Access::ReadOnly);
    QList<int> slopes;
    QSqlQuery rows = db.exec(QStringLiteral("SELECT TrnsSlope FROM Plot ORDER BY PlotNumber"));
    while (rows.next())
        slopes << rows.value(0).toInt();
    return slopes;
}

QList<int> storedPlotNumbers(const QString &file)
{
    Connection db;
    db.open(file, Connection::Access::ReadOnly);
    QList<int> numbers;
    QSqlQuery rows = db.exec(QStringLiteral("SELECT PlotNumber FROM Plot ORDER BY PlotNumber"));
    while (rows.next())
        numbers << rows.value(0).toInt();
    return numbers;
}

// An inventory with plots 1 to 3 (slopes 10 to 12) at path, made by the superuser.
bool makeInventory(const QString &path)
{
    TestProgramFolder maker;
    if (!createSaved(maker, InventoryKind::PlanarIntercept, path))
        return false;
    addPlots(maker.state, 3, 1);
    const bool saved = SaveInventory(maker.state);
    CloseInventory(maker.state);
    return saved;
}

QString changedQuestion(const QString &file)
{
    return QStringLiteral("%1 has been changed by another program since it was opened. Replace it with this inventory?")
        .arg(file);
}

// A's run of the program, in a child process as A with a program folder that every user
// may write in (sticky): it opens file (unless its step is the open), says "ready", and
// takes its step when told: "open" file, or "save" (a new plot 701, then Save). What it
// said, and whether the step was done.
class RunOfA {
public:
    ~RunOfA()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
        // What B left there, A may not remove.
        if (!m_programFolder.isEmpty())
            QDir(m_programFolder).removeRecursively();
    }

    // Empty once A's run is ready for its step, else what it said.
    QString start(const QString &file, const QString &step, const QString &groups = QStringLiteral("-"),
                  const QString &answer = QStringLiteral("no"))
    {
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--run-as"), QString::number(UserA), groups, file, step, answer});
        while (!m_process.canReadLine() && m_process.waitForReadyRead(60000)) {
        }
        const QString line = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        if (!line.startsWith(QLatin1String("ready "))) {
            m_process.waitForFinished(10000);
            return line + QString::fromLocal8Bit(m_process.readAll());
        }
        m_programFolder = line.mid(6);
        return {};
    }

    QString programFolder() const { return m_programFolder; }

    struct Outcome {
        bool finished = false;
        bool done = false;
        QString said;
    };

    Outcome step()
    {
        m_process.write("go\n");
        m_process.waitForBytesWritten();
        if (!m_process.waitForFinished(StepTimeoutMs)) {
            m_process.kill();
            m_process.waitForFinished();
            return {false, false, QStringLiteral("A's run still waited after %1 s").arg(StepTimeoutMs / 1000)};
        }
        const QString said = QString::fromLocal8Bit(m_process.readAll());
        return {true, m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0, said};
    }

private:
    QProcess m_process;
    QString m_programFolder;
};

// text with the folders put for its placeholders: "S/" and "P/" where a word begins. Only
// the text's own are replaced, never letters of a folder put in (a temporary folder's name
// may end in "P").
QString withFolders(const QString &text, const QString &shared, const QString &privateFolder)
{
    static const QRegularExpression placeholder(QStringLiteral("(?<!\\S)([SP])/"));
    QString out;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &m : placeholder.globalMatch(text)) {
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += (m.captured(1) == u'S' ? shared : privateFolder) + u'/';
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

// Folders of one case: base (the superuser's, open to all), A's private folder in it.
struct Place {
    // Its name ends in "P", as a random one may: the folders put for placeholders hold
    // "P/" in every run, not in a few.
    QTemporaryDir base{QDir::tempPath() + QStringLiteral("/planted-XXXXXX-P")};
    QString privateFolder = base.filePath(QStringLiteral("private"));

    bool make()
    {
        return base.isValid() && setUp(base.path(), 0, 0, 0755) && QDir().mkdir(privateFolder)
            && setUp(privateFolder, UserA, UserA, 0700);
    }

    // A folder of base: shared by everyone (sticky), or writable to B's group, which A joins.
    QString folder(const QString &name, gid_t group, mode_t mode)
    {
        const QString path = base.filePath(name);
        return QDir().mkdir(path) && setUp(path, 0, group, mode) ? path : QString();
    }

    // make(), with a folder shared by everyone (sticky) for the file and a scratch folder of
    // planter's own, in which planter crafts what is planted beside it.
    QString shared;
    QString scratch;
    bool makeForPlanting(uid_t planter)
    {
        if (!make())
            return false;
        shared = folder(QStringLiteral("shared"), 0, 01777);
        scratch = folder(QStringLiteral("scratch"), 0, 0700);
        return !shared.isEmpty() && !scratch.isEmpty() && setUp(scratch, planter, planter, 0700);
    }
};

}

class TestPlantedBesideInventory : public QObject {
    Q_OBJECT
private slots:
    // A opened an inventory; then the name it came from leads elsewhere. Save writes only
    // the file that was opened: another one the name leads to now is replaced only when A
    // agrees, and never through a link B made in a folder others may write in. A's own
    // link that still leads where it led works as it did.
    void saveWritesOnlyTheFileThatWasOpened_data()
    {
        QTest::addColumn<QString>("opened");    // the name A opens, in the shared folder S or A's folder P
        QTest::addColumn<uint>("changer");
        QTest::addColumn<QString>("change");    // shell commands in the folder of the name
        QTest::addColumn<QString>("answer");    // to a question
        QTest::addColumn<QString>("outcome");   // "refused", "asked", "saved"
        QTest::addColumn<QString>("written");   // the file Save writes, when it does
        const QString moveAway = QStringLiteral("mv inv.ki3 inv.old && ");
        QTest::newRow("B puts a link to A's private notes in its place")
            << "S/inv.ki3" << uint(UserB) << moveAway + "ln -s P/notes.txt inv.ki3" << "yes" << "refused" << "";
        QTest::newRow("B puts a link to a file A has not got yet in its place")
            << "S/inv.ki3" << uint(UserB) << moveAway + "ln -s P/new.ki3 inv.ki3" << "yes" << "refused" << "";
        QTest::newRow("B's link that A opened it through")
            << "S/link.ki3" << uint(UserB) << "true" << "yes" << "refused" << "";
        QTest::newRow("B puts another file in its place, No")
            << "S/inv.ki3" << uint(UserB) << moveAway + "cp inv.old inv.ki3 && chmod 664 inv.ki3" << "no" << "asked" << "";
        QTest::newRow("A's own link put in its place, No")
            << "S/inv.ki3" << uint(UserA) << moveAway + "ln -s P/other.ki3 inv.ki3" << "no" << "asked" << "";
        QTest::newRow("A's own link pointed at another file, No")
            << "P/current.ki3" << uint(UserA) << "ln -sfn other.ki3 current.ki3" << "no" << "asked" << "";
        QTest::newRow("A's own link pointed at another file, Yes")
            << "P/current.ki3" << uint(UserA) << "ln -sfn other.ki3 current.ki3" << "yes" << "asked" << "P/other.ki3";
        QTest::newRow("A's own link as it was") << "P/current.ki3" << uint(UserA) << "true" << "no" << "saved"
                                                << "P/first.ki3";
    }
    void saveWritesOnlyTheFileThatWasOpened()
    {
        QFETCH(QString, opened);
        QFETCH(uint, changer);
        QFETCH(QString, change);
        QFETCH(QString, answer);
        QFETCH(QString, outcome);
        QFETCH(QString, written);
        if (!canActAsOtherUsers())
            QSKIP("acting as users 4241 and 4242 needs the superuser, setpriv and sqlite3");
        Place place;
        QVERIFY(place.make());
        // S: a folder that B's group may write in, which A joins; P: A's own.
        const QString shared = place.folder(QStringLiteral("shared"), UserB, 02775);
        QVERIFY(!shared.isEmpty());
        const auto resolve = [&](const QString &text) { return withFolders(text, shared, place.privateFolder); };
        QVERIFY(makeInventory(shared + QStringLiteral("/inv.ki3")));
        QVERIFY(setUp(shared + QStringLiteral("/inv.ki3"), UserA, UserB, 0664));
        for (const char *name : {"first.ki3", "other.ki3"}) {
            const QString path = place.privateFolder + u'/' + QLatin1String(name);
            QVERIFY(makeInventory(path));
            QVERIFY(setUp(path, UserA, UserA, 0600));
        }
        const QString notes = place.privateFolder + QStringLiteral("/notes.txt");
        QCOMPARE(doAs(UserA, QStringLiteral("echo \"A's private notes\" >%1 && chmod 600 %1 && cd %2 && ln -s first.ki3 current.ki3")
                                 .arg(notes, place.privateFolder)),
                 QString());
        QCOMPARE(doAs(UserB, QStringLiteral("cd %1 && ln -s inv.ki3 link.ki3").arg(shared)), QString());
        const QString name = resolve(opened);
        const QString inventory = shared + QStringLiteral("/inv.ki3");
        QMap<QString, QByteArray> before;
        for (const QString &file : {notes, inventory, place.privateFolder + QStringLiteral("/first.ki3"),
                                    place.privateFolder + QStringLiteral("/other.ki3")})
            before[file] = fileBytes(file);

        RunOfA a;
        QCOMPARE(a.start(name, QStringLiteral("save"), QString::number(UserB), answer), QString());
        const QString folder = QFileInfo(name).absolutePath();
        QCOMPARE(doAs(changer, QStringLiteral("cd %1 && %2").arg(folder, resolve(change)), UserB), QString());
        const RunOfA::Outcome step = a.step();
        QVERIFY2(step.finished, qPrintable(step.said));

        const QString writtenFile = resolve(written);
        // The inventory A opened is where the change moved it, if it moved it.
        const QString moved = shared + QStringLiteral("/inv.old");
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString file = it.key() == inventory && QFileInfo::exists(moved) ? moved : it.key();
            if (file != writtenFile)
                QVERIFY2(fileBytes(file) == it.value(), qPrintable(file + QStringLiteral(" was written")));
        }
        QVERIFY2(!QFileInfo::exists(place.privateFolder + QStringLiteral("/new.ki3")), "a file was made where B's link led");
        const bool asked = step.said.contains(changedQuestion(name));
        QVERIFY2(asked == (outcome == QLatin1String("asked")), qPrintable(step.said));
        if (outcome == QLatin1String("refused"))
            QVERIFY2(step.said.contains(QStringLiteral("%1 is a symbolic link that user %2").arg(name).arg(UserB)), qPrintable(step.said));
        QCOMPARE(step.done, !writtenFile.isEmpty());
        if (!writtenFile.isEmpty()) {
            QCOMPARE(storedPlotNumbers(writtenFile), (QList<int>{1, 2, 3, 701}));
            QVERIFY(QFileInfo(name).isSymLink());
        }
    }

    // B leaves beside a database A's run opens for writing a journal or write-ahead log
    // crafted to make every slope 555, or beside A's working copy in a program folder they
    // share while A works. A's run refuses it, naming it, and writes nothing: not the
    // inventory, which B may only read, nor what A saves after it.
    void anotherUsersJournalIsNeverPlayedIntoTheFile_data()
    {
        QTest::addColumn<QString>("kind");    // "journal" or "wal"
        QTest::addColumn<bool>("besideWorkingCopy");
        QTest::newRow("B's journal beside A's inventory, A opens it") << "journal" << false;
        QTest::newRow("B's write-ahead log beside A's inventory, A opens it") << "wal" << false;
        QTest::newRow("B's journal beside A's working copy, A adds a plot and saves") << "journal" << true;
    }
    void anotherUsersJournalIsNeverPlayedIntoTheFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, besideWorkingCopy);
        if (!canActAsOtherUsers())
            QSKIP("acting as users 4241 and 4242 needs the superuser, setpriv and sqlite3");
        Place place;
        QVERIFY(place.makeForPlanting(UserB));
        const QString inventory = (besideWorkingCopy ? place.privateFolder : place.shared) + QStringLiteral("/inv.ki3");
        QVERIFY(makeInventory(inventory));
        QVERIFY(setUp(inventory, UserA, UserA, 0644));
        const QByteArray before = fileBytes(inventory);

        RunOfA a;
        QCOMPARE(a.start(inventory, besideWorkingCopy ? QStringLiteral("save") : QStringLiteral("open")), QString());
        const QString database = besideWorkingCopy ? a.programFolder() + QStringLiteral("/W_O_R_K.MDB") : inventory;
        QCOMPARE(doAs(UserB, craftSideFile(database, kind, place.scratch)), QString());
        const QString planted = database + (kind == QLatin1String("journal") ? QStringLiteral("-journal") : QStringLiteral("-wal"));
        const RunOfA::Outcome step = a.step();
        QVERIFY2(step.finished, qPrintable(step.said));

        QVERIFY2(fileBytes(inventory) == before, "the inventory was written");
        const bool left = QFileInfo::exists(planted);
        QFile::remove(planted);
        QCOMPARE(storedSlopes(inventory), (QList<int>{10, 11, 12}));
        // Nothing of B's was played into A's working copy either.
        QCOMPARE(storedSlopes(database), (QList<int>{10, 11, 12}));
        QVERIFY2(!step.done, qPrintable(step.said));
        QVERIFY2(step.said.contains(QStringLiteral("%1 belongs to user %2").arg(planted).arg(UserB)), qPrintable(step.said));
        QVERIFY(left);
    }

    // A's open is refused for what lies beside a file that is itself a sound inventory (or
    // version-2 file): a side file of B's that A's run never uses, or a journal of a change
    // cut short that only a run that writes the file takes back, where A's open only reads
    // it. The message names the side file as the cause and what to do, never the file as
    // no inventory; the file stays as it was.
    void openRefusedForWhatIsBesideTheFileNamesIt_data()
    {
        QTest::addColumn<QString>("name");     // in a folder all may write in (sticky)
        QTest::addColumn<uint>("owner");       // of the file (mode 644)
        QTest::addColumn<uint>("planter");
        QTest::addColumn<QString>("plant");    // "journal" (crafted, see craftSideFile) or "pipe"
        QTest::addColumn<QString>("cause");    // after "<file> cannot be opened: beside it, <file>-journal "
        QTest::addColumn<QString>("whatToDo"); // the message's last sentence, where it is not in cause
        const QString whatToDo = QStringLiteral("Ask 4242 to remove it, or remove it yourself where its folder lets you.");
        QTest::newRow("B's journal beside A's inventory")
            << "inv.ki3" << uint(UserA) << uint(UserB) << "journal"
            << "belongs to user 4242, who neither runs this program nor may write the database" << whatToDo;
        QTest::newRow("B's journal beside A's version-2 file")
            << "Site.kpi" << uint(UserA) << uint(UserB) << "journal"
            << "belongs to user 4242, who neither runs this program nor may write the database" << whatToDo;
        QTest::newRow("B's named pipe at the journal of A's inventory")
            << "inv.ki3" << uint(UserA) << uint(UserB) << "pipe" << "is a named pipe" << whatToDo;
        QTest::newRow("B's change cut short in B's inventory, which A may only read")
            << "inv.ki3" << uint(UserB) << uint(UserB) << "journal"
            << "holds a change to inv.ki3 that was cut short. Only opening inv.ki3 for writing takes it back, and you "
               "may not write inv.ki3: ask its owner, 4242, or another user who may write it, to open it once"
            << "";
        QTest::newRow("A's change cut short in A's version-2 file, which an open only reads")
            << "Site.kpi" << uint(UserA) << uint(UserA) << "journal"
            << "holds a change to Site.kpi that was cut short. Only opening Site.kpi for writing takes it back, and "
               "Site.kpi is only read here: open it once in the program that last wrote it, then open it here again."
            << "";
    }
    void openRefusedForWhatIsBesideTheFileNamesIt()
    {
        QFETCH(QString, name);
        QFETCH(uint, owner);
        QFETCH(uint, planter);
        QFETCH(QString, plant);
        QFETCH(QString, cause);
        QFETCH(QString, whatToDo);
        if (!canActAsOtherUsers())
            QSKIP("acting as users 4241 and 4242 needs the superuser, setpriv and sqlite3");
        Place place;
        QVERIFY(place.makeForPlanting(planter));
        const QString file = place.shared + u'/' + name;
        if (name.endsWith(QLatin1String(".kpi")))
            olderinventories::writeVersion2(file);
        else
            QVERIFY(makeInventory(file));
        QVERIFY(setUp(file, owner, owner, 0644));
        const QString journal = file + QStringLiteral("-journal");
        QCOMPARE(doAs(planter, plant == QLatin1String("pipe") ? QStringLiteral("mkfifo -m 666 %1").arg(journal)
                                                               : craftSideFile(file, QStringLiteral("journal"), place.scratch)),
                 QString());
        const QByteArray before = fileBytes(file);

        RunOfA a;
        QCOMPARE(a.start(file, QStringLiteral("open")), QString());
        const RunOfA::Outcome step = a.step();
        QVERIFY2(step.finished, qPrintable(step.said));

        QVERIFY2(!step.done, qPrintable(step.said));
        const QString expected = QStringLiteral("%1 cannot be opened: beside it, %2 ").arg(file, journal) + cause;
        QVERIFY2(step.said.contains(expected), qPrintable(step.said));
        QVERIFY2(step.said.trimmed().endsWith(whatToDo), qPrintable(step.said));
        QVERIFY2(!step.said.contains(QLatin1String("is not an inventory file")), qPrintable(step.said));
        QVERIFY2(fileBytes(file) == before, "the file was written");
        QVERIFY(QFileInfo::exists(journal) || QFileInfo(journal).isSymLink());
    }

    // B's named pipe at the name of a side file: A's run would wait on it for good. It is
    // refused, naming it, and nothing is written.
    void namedPipeBesideADatabaseIsNeverWaitedOn_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("inventoryOfB");   // one A saves into as a member of its group
        QTest::addColumn<bool>("besideWorkingCopy");
        QTest::newRow("at the inventory's index, A saves") << "-shm" << "save" << false << false;
        QTest::newRow("at the inventory's journal, A opens") << "-journal" << "open" << false << false;
        QTest::newRow("at the journal of B's inventory A writes into, A saves") << "-journal" << "save" << true << false;
        QTest::newRow("at the working copy's journal, A adds a plot") << "-journal" << "save" << false << true;
    }
    void namedPipeBesideADatabaseIsNeverWaitedOn()
    {
        QFETCH(QString, side);
        QFETCH(QString, step);
        QFETCH(bool, inventoryOfB);
        QFETCH(bool, besideWorkingCopy);
        if (!canActAsOtherUsers())
            QSKIP("acting as users 4241 and 4242 needs the superuser, setpriv and sqlite3");
        Place place;
        QVERIFY(place.make());
        const QString shared = place.folder(QStringLiteral("shared"), 0, 01777);
        QVERIFY(!shared.isEmpty());
        const QString inventory = (besideWorkingCopy ? place.privateFolder : shared) + QStringLiteral("/inv.ki3");
        QVERIFY(makeInventory(inventory));
        QVERIFY(inventoryOfB ? setUp(inventory, UserB, UserB, 0664) : setUp(inventory, UserA, UserA, 0644));
        const QByteArray before = fileBytes(inventory);

        RunOfA a;
        QCOMPARE(a.start(inventory, step, inventoryOfB ? QString::number(UserB) : QStringLiteral("-")), QString());
        const QString pipe = (besideWorkingCopy ? a.programFolder() + QStringLiteral("/W_O_R_K.MDB") : inventory) + side;
        QCOMPARE(doAs(UserB, QStringLiteral("mkfifo -m 666 %1").arg(pipe)), QString());
        const RunOfA::Outcome outcome = a.step();
        QVERIFY2(outcome.finished, qPrintable(outcome.said));

        QVERIFY2(fileBytes(inventory) == before, "the inventory was written");
        QVERIFY2(!outcome.done, qPrintable(outcome.said));
        QVERIFY2(outcome.said.contains(QStringLiteral("%1 is a named pipe").arg(pipe)), qPrintable(outcome.said));
        QVERIFY(QFileInfo::exists(pipe));
    }
};

// A's run (see RunOfA), in the group of A's number and in groups (a list separated by
// commas, or "-" for none); answer ("yes" or "no") is given to a question.
static int runAs(uid_t user, const QByteArray &groups, const QString &file, const QString &step, const QString &answer)
{
    // The program folder is filled while still the superuser, then handed over and shared.
    TestProgramFolder run;
    run.state.gInventoryType = InventoryKind::PlanarIntercept;
    std::vector<gid_t> others;
    for (const QByteArray &group : groups.split(','))
        if (group != "-")
            others.push_back(gid_t(group.toUInt()));
    if (!handOver(run.path(), user) || ::chmod(QFile::encodeName(run.path()).constData(), 01777) != 0
        || setgroups(others.size(), others.data()) != 0 || setgid(user) != 0 || setuid(user) != 0)
        return 2;
    run.dialogs.queueAnswer(answer == QLatin1String("yes") ? MsgAnswer::Yes : MsgAnswer::No);
    run.state.gInventoryFile = file;
    if (step != QLatin1String("open") && !OpenInventory(run.state)) {
        std::printf("not opened: %s\n", qPrintable(run.dialogs.messages().join(u'\n')));
        return 3;
    }
    std::printf("ready %s\n", qPrintable(run.path()));
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 4;
    bool done = false;
    try {
        if (step == QLatin1String("open")) {
            done = OpenInventory(run.state);
        } else {
            addPlots(run.state, 1, 701);
            done = SaveInventory(run.state);
        }
    } catch (const std::exception &failure) {
        std::printf("%s\n", failure.what());
    }
    std::printf("%s\n", qPrintable(run.dialogs.messages().join(u'\n')));
    std::fflush(stdout);
    // The program folder stays for the test to look into; it removes it.
    std::_Exit(done ? 0 : 1);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 7 && qstrcmp(argv[1], "--run-as") == 0)
        return runAs(uid_t(QByteArray(argv[2]).toUInt()), argv[3], QString::fromLocal8Bit(argv[4]),
                     QString::fromLatin1(argv[5]), QString::fromLatin1(argv[6]));
    TestPlantedBesideInventory test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_planted_beside_inventory.moc"
