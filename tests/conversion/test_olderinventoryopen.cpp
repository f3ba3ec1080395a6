#include "../inventory/InventoryFixtures.h"
#include "OlderInventories.h"
#include "inventory/Connection.h"
#include "inventory/OpenInventory.h"
#include "inventory/StructureConversion.h"
#include "inventory/WorkingCopy.h"
#include "support/FakeMainWindow.h"
#include "support/PreloadedLibrary.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace brn;
using namespace fixtures;
using namespace olderinventories;

namespace {

// Every file of a folder with its bytes: what a refused open must leave as it found.
QMap<QString, QByteArray> folderContent(const QString &folder)
{
    QMap<QString, QByteArray> content;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        content.insert(name, fileBytes(QDir(folder).filePath(name)));
    return content;
}

void damage(const QString &path, const QString &statements)
{
    Connection db;
    db.open(path);
    for (const QString &statement : statements.split(QStringLiteral("; ")))
        db.exec(statement);
}

// Overwrites the first page of a table's tree: the file opens and its structure reads,
// the table's rows do not.
void scrambleTable(const QString &path, const QString &table)
{
    const QList<QVariantList> page = rows(path, QStringLiteral(
        "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = ?"), {table});
    QFile data(path);
    QVERIFY(data.open(QIODevice::ReadWrite));
    const qint64 size = page.first().at(1).toLongLong();
    data.seek((page.first().at(0).toLongLong() - 1) * size);
    data.write(QByteArray(size, '\xff'));
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Files of folder whose names match the wildcard pattern.
QStringList filesLike(const QString &folder, const QString &pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
}

}

// Opening an older inventory that cannot be converted leaves every file as it was (the
// older file, its C_ copy, no backup beside them) and the inventory open before stays open.
class TestOlderInventoryOpen : public QObject {
    Q_OBJECT

    // An inventory with two plots in its working copy, open as the previous one, and the
    // older file written beside it; what the Open command does before it opens a file.
    static void openPreviousAndWrite(TestProgramFolder &f, bool version2, const QString &older)
    {
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, f.file(QStringLiteral("Data/first.ki3"))));
        addPlots(f.state, 2);
        if (version2)
            writeVersion2(older);
        else
            writeEarlierVersion3(older);
    }

    static void verifyPreviousStillOpen(TestProgramFolder &f)
    {
        QCOMPARE(f.state.gInventoryFile, f.file(QStringLiteral("Data/first.ki3")));
        QVERIFY(f.state.gConnInventory.isOpen());
        QCOMPARE(f.state.gRsPlot.recordCount(), 2);
        QVERIFY(!f.window->busy_);
    }

private slots:
    void lackingWhatIsReadIsRefused_data()
    {
        QTest::addColumn<bool>("version2");
        QTest::addColumn<bool>("copyBefore");   // a C_ copy with saved work, converted again
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("named");
        QTest::newRow("3.3 without plots") << false << false << "DROP TABLE Plot" << "it lacks the table Plot.";
        QTest::newRow("3.3 without pieces") << false << false << "DROP TABLE Material3Plus"
                                            << "it lacks the table Material3Plus.";
        QTest::newRow("3.3 without the area") << false << false << "DROP TABLE InventoryArea"
                                              << "it lacks the table InventoryArea.";
        QTest::newRow("3.3 plots without ID") << false << false << "ALTER TABLE Plot RENAME COLUMN ID TO PlotKey"
                                             << "it lacks the column ID of Plot.";
        QTest::newRow("3.3 pieces without PlotID") << false << false << "ALTER TABLE Material3Plus DROP COLUMN PlotID"
                                                   << "it lacks the column PlotID of Material3Plus.";
        QTest::newRow("2 without plots") << true << false << "DROP TABLE PLOT" << "it lacks the table Plot.";
        QTest::newRow("2 without plots, copy converted again") << true << true << "DROP TABLE PLOT"
                                                               << "it lacks the table Plot.";
        QTest::newRow("2 without pieces") << true << false << "DROP TABLE Material3plus"
                                          << "it lacks the table Material3Plus.";
        QTest::newRow("2 pieces without species") << true << false << "ALTER TABLE Material3plus DROP COLUMN species"
                                                  << "it lacks the column species of Material3Plus.";
        QTest::newRow("2 without plots and pieces' plot IDs")
            << true << false << "DROP TABLE PLOT; ALTER TABLE Material3plus DROP COLUMN plotid"
            << "it lacks the table Plot, the column PlotID of Material3Plus.";
    }

    void lackingWhatIsReadIsRefused()
    {
        QFETCH(bool, version2);
        QFETCH(bool, copyBefore);
        QFETCH(QString, damage);
        QFETCH(QString, named);
        TestProgramFolder f;
        f.openLookup();
        const QString older = f.file(version2 ? QStringLiteral("Data/Site.kpi") : QStringLiteral("Data/older.ki3"));
        openPreviousAndWrite(f, version2, older);
        ::damage(older, damage);
        if (copyBefore) {
            QVERIFY(QFile::copy(f.file(QStringLiteral("Data/first.ki3")), f.file(QStringLiteral("Data/C_Site.ki3"))));
            f.dialogs.queueAnswer(MsgAnswer::No);
        }
        const QMap<QString, QByteArray> before = folderContent(f.file(QStringLiteral("Data")));
        CloseInventory(f.state);
        f.dialogs.clearShown();

        f.state.gInventoryFile = older;
        QVERIFY(!OpenInventory(f.state));

        const QString message = f.dialogs.lastMessage();
        QVERIFY2(message.startsWith(QStringLiteral("Error while openning file(OpenInventory): \rError: ")), qPrintable(message));
        QVERIFY2(message.contains(older + QStringLiteral(" is not an inventory file that can be opened: ") + named),
                 qPrintable(message));
        QCOMPARE(folderContent(f.file(QStringLiteral("Data"))), before);
        verifyPreviousStillOpen(f);
        QVERIFY(f.window->statusText.isEmpty());
    }

    // A version-2 file whose conversion fails part-way leaves no C_ copy it made, and a
    // C_ copy it was to replace holds the saved work again, with no backup left beside it.
    void failedConversionLeavesTheCopyAsItWas_data()
    {
        QTest::addColumn<bool>("copyBefore");
        QTest::newRow("no copy before") << false;
        QTest::newRow("copy converted again") << true;
    }

    void failedConversionLeavesTheCopyAsItWas()
    {
        QFETCH(bool, copyBefore);
        TestProgramFolder f;
        f.openLookup();
        const QString older = f.file(QStringLiteral("Data/Site.kpi"));
        openPreviousAndWrite(f, true, older);
        scrambleTable(older, QStringLiteral("Material3plus"));
        if (copyBefore) {
            QVERIFY(QFile::copy(f.file(QStringLiteral("Data/first.ki3")), f.file(QStringLiteral("Data/C_Site.ki3"))));
            f.dialogs.queueAnswer(MsgAnswer::No);
        }
        const QMap<QString, QByteArray> before = folderContent(f.file(QStringLiteral("Data")));
        CloseInventory(f.state);
        f.dialogs.clearShown();

        f.state.gInventoryFile = older;
        QVERIFY(!OpenInventory(f.state));

        const QString message = f.dialogs.lastMessage();
        QVERIFY2(message.contains(QStringLiteral("C_Site.ki3 could not be converted to the current structure: ")),
                 qPrintable(message));
        QCOMPARE(folderContent(f.file(QStringLiteral("Data"))), before);
        verifyPreviousStillOpen(f);
    }

    // A run killed while it converts a version-2 file leaves its C_ copy unconverted, with
    // none of the user's work in it. The next open makes it again without asking about work
    // saved there, converts it and opens it; what the killed run left of a backup goes.
    void conversionKilledPartWayIsMadeAgain_data()
    {
        QTest::addColumn<double>("version");
        QTest::addColumn<QString>("killedAt");   // "warning": as the conversion begins; else the name made
        QTest::newRow("killed as the conversion begins") << 2.1 << "warning";
        QTest::newRow("killed as it keeps the copy's backup, converted") << 2.3 << "C_Site.ki3.v2.3.bak.";
    }

    void conversionKilledPartWayIsMadeAgain()
    {
        QFETCH(double, version);
        QFETCH(QString, killedAt);
        TestProgramFolder f;
        const QString data = f.file(QStringLiteral("Data"));
        const QString older = f.file(QStringLiteral("Data/Site.kpi"));
        const QString copy = f.file(QStringLiteral("Data/C_Site.ki3"));
        writeVersion2(older, version);

        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        if (killedAt != QLatin1String("warning")) {
            // Named temporary files, so that the run is killed as it makes the one it names.
            QProcessEnvironment environment = environmentPreloading(QStringLiteral(BRN_FAIL_TMPFILE));
            environment.insert(QStringLiteral("BRN_KILL_AFTER_CREATING"), killedAt);
            run.setProcessEnvironment(environment);
        }
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open-killed-at-warning"), f.path(), older});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitStatus(), QProcess::CrashExit);
        QCOMPARE(rowTexts(copy, QStringLiteral("SELECT TableStructureVersion FROM DBinformation")),
                 QStringList{QString::number(version)});
        if (killedAt != QLatin1String("warning"))
            QCOMPARE(filesLike(data, QStringLiteral("C_Site.ki3.v2.3.bak.~brn3-tmp-*")).size(), 1);

        f.openLookup();
        f.state.gInventoryType = InventoryKind::PlanarIntercept;
        f.state.gInventoryFile = older;
        QVERIFY2(OpenInventory(f.state), qPrintable(f.dialogs.lastMessage()));
        for (const QString &message : f.dialogs.messages())
            QVERIFY2(!message.contains(QLatin1String("already holds the work saved")), qPrintable(message));
        QCOMPARE(f.state.gInventoryFile, copy);
        QCOMPARE(f.state.gRsPlot.recordCount(), 3);
        const QVariant templateVersion =
            rows(f.state.folder.templatePath(), QStringLiteral("SELECT TableStructureVersion FROM DBinformation")).first().first();
        QCOMPARE(rowTexts(copy, QStringLiteral("SELECT TableStructureVersion FROM DBinformation")),
                 QStringList{valueText(templateVersion)});
        QCOMPARE(storedPlotCount(copy), 3);
        QCOMPARE(filesLike(data, QStringLiteral("*.~brn3-tmp-*")), QStringList());
        QCOMPARE(filesLike(data, QStringLiteral("C_Site.ki3.bak*")), QStringList());
    }

    // Runs killed while they kept a backup beside an inventory (of a C_ copy converted
    // again, or of a file before its conversion) leave the backup's temporary file. An open
    // in that folder removes those that no running program holds, and only those: not one a
    // live run holds, not another user's, not a link or folder of such a name, nor any
    // other file, nor one in another folder.
    void backupLeftoversBesideTheOpenedFileAreRemoved()
    {
        TestProgramFolder f;
        const QString data = f.file(QStringLiteral("Data"));
        const QString inventory = f.file(QStringLiteral("Data/first.ki3"));
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, inventory));
        CloseInventory(f.state);
        const QStringList leftovers{QStringLiteral("C_Site.ki3.bak.~brn3-tmp-AbC123"),
                                    QStringLiteral("C_Site.ki3 (2).bak.~brn3-tmp-000000"),
                                    QStringLiteral("first.ki3.v3.3.bak.~brn3-tmp-zzzzzz")};
        const QStringList others{QStringLiteral("C_Site.ki3.bak"), QStringLiteral("C_Site.ki3.~brn3-tmp-AbC123"),
                                 QStringLiteral("first.ki3.bak.~brn3-tmp-AbC12"), QStringLiteral("first.ki3.bak.~brn3-tmp-AbC1234"),
                                 QStringLiteral("first.ki3.bak.Q1w2E3"), QStringLiteral("notes.txt.~brn3-tmp-Q1w2E3"),
                                 QStringLiteral("first.ki3.bak.~brn3-tmp-Held01")};
        for (const QString &name : leftovers + others)
            writeBytes(QDir(data).filePath(name), "x");
        const QString elsewhere = f.file(QStringLiteral("elsewhere.ki3"));
        writeBytes(elsewhere, "not a leftover");
        QVERIFY(QFile::link(elsewhere, QDir(data).filePath(QStringLiteral("link.bak.~brn3-tmp-LnK123"))));
        QVERIFY(QDir(data).mkpath(QStringLiteral("dir.bak.~brn3-tmp-Fold01")));
        QVERIFY(QDir(data).mkpath(QStringLiteral("Sub")));
        writeBytes(QDir(data).filePath(QStringLiteral("Sub/first.ki3.bak.~brn3-tmp-AbC123")), "x");
        if (geteuid() == 0) {
            const QString another = QDir(data).filePath(QStringLiteral("other.ki3.bak.~brn3-tmp-Other1"));
            writeBytes(another, "another user's");
            QCOMPARE(::chown(QFile::encodeName(another).constData(), 4242, 4242), 0);
        }
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--hold"), QDir(data).filePath(QStringLiteral("first.ki3.bak.~brn3-tmp-Held01"))});
        QVERIFY(holder.waitForReadyRead(20000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
        QStringList expected = QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString &name : leftovers)
            expected.removeOne(name);

        f.state.gInventoryFile = inventory;
        QVERIFY2(OpenInventory(f.state), qPrintable(f.dialogs.lastMessage()));

        QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), expected);
        QCOMPARE(fileBytes(elsewhere), QByteArray("not a leftover"));
        QVERIFY(QFileInfo::exists(QDir(data).filePath(QStringLiteral("Sub/first.ki3.bak.~brn3-tmp-AbC123"))));
        holder.write("go\n");
        QVERIFY(holder.waitForFinished(20000));
    }
};

namespace {

// Dialogs of a run that is killed as the version-2 warning comes up.
class KilledAtWarning : public ScriptedDialogs {
protected:
    MsgAnswer showMessage(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title) override
    {
        if (text == version2WarningText())
            raise(SIGKILL);
        return ScriptedDialogs::showMessage(text, buttons, icon, title);
    }
};

// Helper mode: a run on the program folder folder opens file and is killed as the
// version-2 warning comes up (or where the preloaded library kills it).
int openKilledAtWarning(const QString &folder, const QString &file)
{
    AppState state;
    KilledAtWarning dialogs;
    FakeMainWindow window(state);
    state.useProgramFolder(folder);
    state.dialogs = &dialogs;
    state.mainWindow = &window;
    state.gConnLookup.open(state.gLookupDbPath);
    state.gInventoryType = InventoryKind::PlanarIntercept;
    state.gInventoryFile = file;
    const bool opened = OpenInventory(state);
    std::fprintf(stderr, "the open ran to its end (%d): %s\n", int(opened), qPrintable(dialogs.lastMessage()));
    return 4;
}

// Helper mode: a run that holds file as the program holds its temporary files, until told.
int hold(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return 1;
    std::printf("held\n");
    std::fflush(stdout);
    char go[8];
    return std::fgets(go, sizeof go, stdin) ? 0 : 2;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--hold") == 0)
        return hold(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && qstrcmp(argv[1], "--open-killed-at-warning") == 0)
        return openKilledAtWarning(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestOlderInventoryOpen test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_olderinventoryopen.moc"
