#include "InventoryFixtures.h"
#include "inventory/Connection.h"
#include "inventory/OpenInventory.h"
#include "inventory/SaveInventory.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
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
constexpr gid_t NoGroup = 65534;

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
// everyone may write.
struct SharedFolder {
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
    void fileChangedByAnotherProgramIsReplacedOnlyWhenAgreed_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::newRow("another run saved it, No") << "--save-plot" << false << MsgAnswer::No << true;
        QTest::newRow("another run saved it, Yes") << "--save-plot" << false << MsgAnswer::Yes << true;
        QTest::newRow("another run saved it, save as onto its name, No") << "--save-plot" << true << MsgAnswer::No << true;
        QTest::newRow("another program wrote into it, No") << "--write-plot" << false << MsgAnswer::No << true;
        QTest::newRow("another program wrote into it, Yes") << "--write-plot" << false << MsgAnswer::Yes << true;
        QTest::newRow("another run only opened it") << "--open" << false << MsgAnswer::No << false;
        QTest::newRow("another run only opened it, save as onto its name") << "--open" << true << MsgAnswer::No << false;
    }
    void fileChangedByAnotherProgramIsReplacedOnlyWhenAgreed()
    {
        QFETCH(QString, other);
        QFETCH(bool, saveAs);
        QFETCH(MsgAnswer, answer);
        QFETCH(bool, asked);
        TestProgramFolder f;
        SharedFolder shared;
        QVERIFY(shared.make(f));
        f.state.gInventoryFile = shared.file;
        QVERIFY2(OpenInventory(f.state), qPrintable(f.dialogs.lastMessage()));
        addPlots(f.state, 1, 701);

        QCOMPARE(runOther({other, shared.file, QStringLiteral("702")}), QString());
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

    // A save replaces the file with a new one; it keeps the owner and group of the file it
    // replaces as far as the saving user may give them, as it keeps the permissions.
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
            QCOMPARE(runOther({QStringLiteral("--save-plot-as-member-of-4343"), shared.file, QStringLiteral("702")}), QString());
            QCOMPARE(storedPlotNumbers(shared.file), QList<int>{702});
            // The system lets no one but the superuser give a file away: the owner is the saver.
            QCOMPARE(ownerOf(shared.file), (Owner{Nobody, 4343, 0664}));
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
};

// Helper modes: this program plays another run of the program with its own program
// folder (open; open, add a plot and save), or another program writing a plot into the
// file in place; the member of group 4343 is nobody, whose own group is nogroup.
static int playOther(TestProgramFolder &run, const QString &mode, const QString &file, int plot)
{
    if (mode == QLatin1String("--write-plot")) {
        Connection db;
        db.open(file);
        db.exec(QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (?)"), {plot});
        return 0;
    }
    run.state.gInventoryType = InventoryKind::PlanarIntercept;
    run.state.gInventoryFile = file;
    bool done = OpenInventory(run.state);
    if (done && mode != QLatin1String("--open")) {
        addPlots(run.state, 1, plot);
        done = SaveInventory(run.state);
    }
    if (!done)
        std::fprintf(stderr, "%s\n", qPrintable(run.dialogs.lastMessage()));
    return done ? 0 : 1;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--save-plot-as-member-of-4343") == 0) {
        // The program folder is filled while still root (the built files may lie where
        // nobody cannot read them, as under /root), then handed to nobody.
        TestProgramFolder run;
        const QByteArray folder = QFile::encodeName(run.path());
        bool handed = ::chown(folder.constData(), Nobody, NoGroup) == 0;
        for (const QFileInfo &entry : QDir(run.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            handed = handed && ::chown(QFile::encodeName(entry.filePath()).constData(), Nobody, NoGroup) == 0;
        const gid_t groups[] = {4343};
        if (!handed || setgroups(1, groups) != 0 || setgid(NoGroup) != 0 || setuid(Nobody) != 0)
            return 2;
        return playOther(run, QStringLiteral("--save-plot"), QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    if (argc == 4 && QByteArray(argv[1]).startsWith("--")) {
        TestProgramFolder run;
        return playOther(run, QString::fromLatin1(argv[1]), QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    TestSharedInventory test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_shared_inventory.moc"
