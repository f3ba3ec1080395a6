/*
 * Runs the three ways into the program (start-up dispatch, the entrance's load and its Continue)
 * against a program folder on disk, with a fake window and scripted dialogs. Each test builds a
 * StartedFolder, queues the answers the dialogs will give, calls one entry point and then compares
 * its result, the inventory kind, the open file and the dialogs shown. Answers have to be queued
 * before the call, because the dialogs are asked during it. The process's current folder is shared
 * by all tests, so StartedFolder changes it and puts it back.
 */
#include "inventory/OpenInventory.h"
#include "startup/CommandLine.h"
#include "startup/EntranceActions.h"
#include "startup/StartupDispatch.h"
#include "support/FakeMainWindow.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QtTest>

using namespace brn;

// Lets MsgAnswer be a column type for addColumn and QFETCH. The macro specialises a Qt template,
// so it has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(brn::MsgAnswer)

namespace {

// A program folder after start-up: Data holds the example, a copy whose name has a
// blank, a photo-series copy and a file that is no database; Data is the current folder.
struct StartedFolder {
    TestProgramFolder f;
    // The initializer runs before the constructor's body, so this is the folder from before the
    // move to Data.
    QString saved = QDir::currentPath();

    StartedFolder()
    {
        const QString example = TestProgramFolder::builtFile(QStringLiteral("PIExample.ki3"));
        // All three copies have the same bytes. Site.ks3 is the planar example under another name,
        // so its rows check the kind that was asked for, not one read from the content.
        for (const char *name : {"PIExample.ki3", "My Site.ki3", "Site.ks3"})
            QFile::copy(example, data(QString::fromLatin1(name)));
        QFile broken(data(QStringLiteral("broken.ki3")));
        broken.open(QIODevice::WriteOnly);
        broken.write("not a database");
        broken.close();
        // The tables name files such as PIExample.ki3 without a folder; they are found only
        // because Data is the current folder.
        QDir::setCurrent(f.state.folder.dataFolder());
        f.openLookup();
        f.window->photoSeriesChoice = QStringLiteral("MB");   // a new photo series is completed
    }
    // The body runs before the members are destroyed, so the process has left Data by the time f
    // goes.
    ~StartedFolder() { QDir::setCurrent(saved); }

    QString data(const QString &name) const { return QDir(f.state.folder.dataFolder()).filePath(name); }

    // Each dialog shown: a file dialog's title, a message's first line.
    QStringList shown() const
    {
        QStringList list;
        // Cuts each text at its first carriage return, so an error message is compared without the
        // details that follow its heading, and a one-line question is kept whole.
        for (const auto &s : f.dialogs.shown())
            list << s.text.section(u'\r', 0, 0).trimmed();
        return list;
    }

    // The file an open connection came from ("" when none is open).
    QString opened() const
    {
        // Asks the connection first: a file name left in the state while nothing is open counts as
        // "".
        return f.state.gConnInventory.isOpen() ? GetFileNameOf(f.state.gInventoryFile) : QString();
    }
    static QString GetFileNameOf(const QString &path) { return QFileInfo(path).fileName(); }

    // Scripts the dialogs for one call. "-" queues no file, for rows where no file dialog may come
    // up; "" queues an empty name, which is Cancel; any other name is taken to lie in Data. The
    // answer is set as the default for messages, not queued for a single one.
    void queue(const QString &file, MsgAnswer answer)
    {
        if (file != QLatin1String("-"))
            f.dialogs.queueFile(file.isEmpty() ? QString() : data(file));
        f.dialogs.setDefaultAnswer(answer);
    }
};

// These texts are compared letter by letter with what the dialogs show, so their spelling has to
// follow the program's, "openning" included.
const QString NewFileTitle = QStringLiteral("Create New File, Save as ...");
const QString OpenTitle = QStringLiteral("Open Existing File");
const QString OpenFailed = QStringLiteral("Error while openning file(OpenInventory):");

// "?name" in a table stands for the replace question about that file in Data.
QStringList expandQuestions(const StartedFolder &s, QStringList dialogs)
{
    // Data's path is known only once a StartedFolder exists, and the tables are filled before
    // that. So "?PIExample.ki3" is turned here into Data's full path of that file followed by the
    // question; entries without the mark stay as they are.
    for (QString &d : dialogs)
        if (d.startsWith(u'?'))
            d = s.data(d.mid(1)) + QStringLiteral(" exists. Do you wish to replace it?");
    return dialogs;
}

}

class TestStartupDispatch : public QObject {
    Q_OBJECT
private slots:
    void dispatch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("chosenFile");      // new-file dialog answer; "" cancels, "-" none queued
        QTest::addColumn<MsgAnswer>("answer");        // to the replace question
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("kind");                // -1: left to the file routines that failed
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("dialogs");

        // The enum values go into the tables as int, which needs no declaration of a column type;
        // the tests cast the results the same way.
        const int main = int(StartupOutcome::ShowMainWindow);
        const int entrance = int(StartupOutcome::ShowEntrance);
        const int end = int(StartupOutcome::EndProgram);
        const int none = int(InventoryKind::None);
        const int pi = int(InventoryKind::PlanarIntercept);
        const int ps = int(InventoryKind::PhotoSeries);

        QTest::newRow("no arguments") << QStringList{} << "-" << MsgAnswer::Yes << entrance << none << "" << QStringList{};
        // The path stands where the keyword belongs and names no kind, so the file is left alone
        // even though it exists.
        QTest::newRow("bare path is not used") << QStringList{"PIExample.ki3"} << "-" << MsgAnswer::Yes
                                               << entrance << none << "" << QStringList{};
        QTest::newRow("unknown keyword") << QStringList{"KPI", "PIExample.ki3"} << "-" << MsgAnswer::Yes
                                         << entrance << none << "" << QStringList{};
        QTest::newRow("existing file, lower-case keyword, relative path")
            << QStringList{"ki3", "PIExample.ki3"} << "-" << MsgAnswer::Yes << main << pi << "PIExample.ki3" << QStringList{};
        QTest::newRow("existing file with a blank in its name")
            << QStringList{"KI3", "My Site.ki3"} << "-" << MsgAnswer::Yes << main << pi << "My Site.ki3" << QStringList{};
        QTest::newRow("question mark for the blank")
            << QStringList{"KI3", "My?Site.ki3"} << "-" << MsgAnswer::Yes << main << pi << "My Site.ki3" << QStringList{};
        QTest::newRow("missing file asks for a new name")
            << QStringList{"KS3", "Nowhere.ks3"} << "New.ks3" << MsgAnswer::Yes << main << ps << "New.ks3"
            << QStringList{NewFileTitle};
        QTest::newRow("keyword alone asks for a new name")
            << QStringList{"KI3"} << "New.ki3" << MsgAnswer::Yes << main << pi << "New.ki3" << QStringList{NewFileTitle};
        // "." exists, but as a folder. It is handled like a missing file and leads to the new-file
        // dialog instead of an attempt to open it.
        QTest::newRow("a folder is no file") << QStringList{"KI3", "."} << "New.ki3" << MsgAnswer::Yes
                                             << main << pi << "New.ki3" << QStringList{NewFileTitle};
        // The kind is set before the dialog is answered, so it is still photo series when the
        // program ends.
        QTest::newRow("cancelling the new-file dialog ends the program")
            << QStringList{"KS3"} << "" << MsgAnswer::Yes << end << ps << "" << QStringList{NewFileTitle};
        // Refusing the replacement is not a cancel: the main window is still shown, with the kind
        // set and nothing open.
        QTest::newRow("No to replace creates nothing")
            << QStringList{"KI3", "Nowhere.ki3"} << "PIExample.ki3" << MsgAnswer::No << main << pi << ""
            << QStringList{NewFileTitle, "?PIExample.ki3"};
        // The new inventory takes the example's name, yet dispatch() still finds the example's old
        // bytes on disk, because only a save writes the file.
        QTest::newRow("Yes to replace creates the inventory")
            << QStringList{"KI3", "Nowhere.ki3"} << "PIExample.ki3" << MsgAnswer::Yes << main << pi << "PIExample.ki3"
            << QStringList{NewFileTitle, "?PIExample.ki3"};
        // The file exists, so no new name is asked for; the open fails, shows its message and
        // leads to the entrance. The -1 leaves the kind unchecked.
        QTest::newRow("a file that cannot be opened leads to the entrance")
            << QStringList{"KI3", "broken.ki3"} << "-" << MsgAnswer::Yes << entrance << -1 << "" << QStringList{OpenFailed};
    }
    void dispatch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, chosenFile);
        QFETCH(MsgAnswer, answer);
        QFETCH(int, outcome);
        QFETCH(int, kind);
        QFETCH(QString, opened);
        QFETCH(QStringList, dialogs);

        StartedFolder s;
        s.queue(chosenFile, answer);
        // Read before the dispatch so that the bytes can be compared afterwards. The lambda's
        // QFile closes when it returns, so no handle stays open during the dispatch.
        const QByteArray exampleBefore = [&] { QFile e(s.data("PIExample.ki3")); e.open(QIODevice::ReadOnly); return e.readAll(); }();

        // The arguments go through ArgumentText, the same joining that the command-line tests
        // check, so "My Site.ki3" arrives as one path.
        QCOMPARE(int(DispatchStartup(s.f.state, ArgumentText(arguments))), outcome);
        if (kind >= 0)
            QCOMPARE(int(s.f.state.gInventoryType), kind);
        QCOMPARE(s.opened(), opened);
        QCOMPARE(s.shown(), expandQuestions(s, dialogs));
        // Both folders are compared in absolute form, so the stored name may be relative to the
        // current folder or complete.
        if (!opened.isEmpty())
            QCOMPARE(QFileInfo(s.f.state.gInventoryFile).absolutePath(), QDir(s.f.state.folder.dataFolder()).absolutePath());
        // Opening and refusing never write the user's file; only a later save does.
        QFile example(s.data("PIExample.ki3"));
        QVERIFY(example.open(QIODevice::ReadOnly));
        QCOMPARE(example.readAll(), exampleBefore);
    }

    void openedExampleShowsItsPlots()
    {
        StartedFolder s;
        QCOMPARE(DispatchStartup(s.f.state, QStringLiteral("KI3 PIExample.ki3")), StartupOutcome::ShowMainWindow);
        // Five is the number of plots in the built example, which the start-up file tests check as
        // well.
        QCOMPARE(s.f.state.gRsPlot.recordCount(), 5);
        // Compares addresses: the window has to be bound to the state's own record set, not to
        // another one with equal rows.
        QCOMPARE(s.f.window->boundPlots, &s.f.state.gRsPlot);
        QVERIFY(s.f.state.gNeedsCalc);
        QVERIFY(s.f.window->caption_.contains(s.data("PIExample.ki3")));
    }

    void newFileDialogProposesItsOwnNameInData()
    {
        StartedFolder s;
        // An empty name cancels the dialog; the test only needs the request the dialog was opened
        // with.
        s.queue(QString(), MsgAnswer::Yes);
        DispatchStartup(s.f.state, QStringLiteral("KS3 /no/such/folder/Wanted.ks3"));
        const auto &request = s.f.dialogs.shown().first().request;
        // Neither the folder nor the name of the missing path is carried over: Wanted.ks3 becomes
        // Photo1.ks3, proposed in Data.
        QCOMPARE(request.fileName, QStringLiteral("Photo1.ks3"));
        QCOMPARE(QDir(request.initialFolder).absolutePath(), QDir(s.f.state.folder.dataFolder()).absolutePath());
    }

    void entranceLoad_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("chosenFile");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("kind");                // -1: left to the file routines that failed
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("dialogs");

        const int dialog = int(EntranceStart::ShowDialog);
        const int main = int(EntranceStart::ShowMainWindow);
        const int none = int(InventoryKind::None);
        const int pi = int(InventoryKind::PlanarIntercept);
        const int ps = int(InventoryKind::PhotoSeries);

        QTest::newRow("no keyword") << QStringList{} << "-" << MsgAnswer::Yes << dialog << none << "" << QStringList{};
        // With KI3 the path is ignored and the dialog stays up with the type set, whereas the KS3
        // row below opens its file at once.
        QTest::newRow("KI3 only sets the type") << QStringList{"KI3", "PIExample.ki3"} << "-" << MsgAnswer::Yes
                                                << dialog << pi << "" << QStringList{};
        QTest::newRow("KS3 with a path opens it") << QStringList{"ks3", "Site.ks3"} << "-" << MsgAnswer::Yes
                                                  << main << ps << "Site.ks3" << QStringList{};
        // Unlike at start-up, a missing path does not lead to the new-file dialog here: the open
        // is tried, fails with its message, and the entrance stays.
        QTest::newRow("KS3 with a missing path stays") << QStringList{"KS3", "Nowhere.ks3"} << "-" << MsgAnswer::Yes
                                                       << dialog << -1 << "" << QStringList{OpenFailed};
        QTest::newRow("KS3 alone, cancelled") << QStringList{"KS3"} << "" << MsgAnswer::Yes << dialog << ps << ""
                                              << QStringList{NewFileTitle};
        QTest::newRow("KS3 alone, created") << QStringList{"KS3"} << "New.ks3" << MsgAnswer::Yes << main << ps
                                            << "New.ks3" << QStringList{NewFileTitle};
        // As in the start-up table, No to the replacement still goes on to the main window, with
        // the kind set and nothing open.
        QTest::newRow("KS3 alone, No to replace") << QStringList{"KS3"} << "Site.ks3" << MsgAnswer::No << main << ps
                                                  << "" << QStringList{NewFileTitle, "?Site.ks3"};
    }
    void entranceLoad()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, chosenFile);
        QFETCH(MsgAnswer, answer);
        QFETCH(int, start);
        QFETCH(int, kind);
        QFETCH(QString, opened);
        QFETCH(QStringList, dialogs);

        StartedFolder s;
        s.queue(chosenFile, answer);
        QCOMPARE(int(EntranceLoad(s.f.state, ArgumentText(arguments))), start);
        if (kind >= 0)
            QCOMPARE(int(s.f.state.gInventoryType), kind);
        QCOMPARE(s.opened(), opened);
        QCOMPARE(s.shown(), expandQuestions(s, dialogs));
    }

    void entranceContinue_data()
    {
        QTest::addColumn<bool>("exampleOpen");        // the example is open as planar intercept first
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("chosenFile");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<bool>("proceeds");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<int>("kindAfter");
        QTest::addColumn<int>("syncs");               // piece-grid re-syncs; -1 leaves them to the file routines

        const int pi = int(InventoryKind::PlanarIntercept);
        const int ps = int(InventoryKind::PhotoSeries);
        const int none = int(InventoryKind::None);
        const int makeNew = int(EntranceChoice::NewInventory);
        const int existing = int(EntranceChoice::ExistingInventory);

        // The last cell counts the window's re-syncs: a planar intercept inventory causes exactly
        // one, a photo series none.
        QTest::newRow("new planar intercept re-syncs the pieces")
            << false << pi << makeNew << "New.ki3" << MsgAnswer::Yes << true << "New.ki3" << pi << 1;
        QTest::newRow("new photo series") << false << ps << makeNew << "New.ks3" << MsgAnswer::Yes << true << "New.ks3" << ps << 0;
        QTest::newRow("existing planar intercept")
            << false << pi << existing << "PIExample.ki3" << MsgAnswer::Yes << true << "PIExample.ki3" << pi << 1;
        QTest::newRow("existing photo series") << false << ps << existing << "Site.ks3" << MsgAnswer::Yes << true << "Site.ks3" << ps << 0;
        // The planar intercept kind is passed in, but without a choice it is not stored: the state
        // keeps None.
        QTest::newRow("nothing chosen yet") << false << pi << int(EntranceChoice::None) << "-" << MsgAnswer::Yes
                                            << false << "" << none << 0;
        // Photo series was asked for while a planar intercept file is open. After the cancel both
        // the file and its kind have to be the old ones, so a kind set on the way is put back.
        QTest::newRow("cancelled new file keeps the open inventory")
            << true << ps << makeNew << "" << MsgAnswer::Yes << false << "PIExample.ki3" << pi << -1;
        QTest::newRow("refused replace keeps the open inventory's file")
            << true << pi << makeNew << "My Site.ki3" << MsgAnswer::No << false << "PIExample.ki3" << pi << -1;
        QTest::newRow("cancelled open keeps the open inventory")
            << true << ps << existing << "" << MsgAnswer::Yes << false << "PIExample.ki3" << pi << -1;
        // broken.ki3 fails only when it is opened, so here the former connection has to be open
        // again after a failed attempt, not merely left alone.
        QTest::newRow("failed open keeps the open inventory")
            << true << ps << existing << "broken.ki3" << MsgAnswer::Yes << false << "PIExample.ki3" << pi << -1;
    }
    void entranceContinue()
    {
        QFETCH(bool, exampleOpen);
        QFETCH(int, kind);
        QFETCH(int, choice);
        QFETCH(QString, chosenFile);
        QFETCH(MsgAnswer, answer);
        QFETCH(bool, proceeds);
        QFETCH(QString, opened);
        QFETCH(int, kindAfter);
        QFETCH(int, syncs);

        StartedFolder s;
        // OpenInventory takes nothing but the state, so the kind and the file have to be set in it
        // before the call.
        if (exampleOpen) {
            s.f.state.gInventoryType = InventoryKind::PlanarIntercept;
            s.f.state.gInventoryFile = s.data(QStringLiteral("PIExample.ki3"));
            QVERIFY(OpenInventory(s.f.state));
        }
        s.queue(chosenFile, answer);
        QCOMPARE(EntranceContinue(s.f.state, InventoryKind(kind), EntranceChoice(choice)), proceeds);
        QCOMPARE(s.opened(), opened);
        QCOMPARE(int(s.f.state.gInventoryType), kindAfter);
        // A -1 skips the count, as the rows with an inventory already open do not fix how many
        // re-syncs restoring it takes.
        if (syncs >= 0)
            QCOMPARE(s.f.window->syncs, syncs);
    }

    void cancelledCreationPutsBackWhatWasOpen_data()
    {
        QTest::addColumn<int>("from");          // 0 entrance Continue, 1 entrance load "KS3", 2 start-up "KS3 New.ks3"
        QTest::addColumn<bool>("exampleOpen");  // the example is open as planar intercept first
        QTest::addColumn<int>("outcome");       // what the entry point answers
        QTest::addColumn<QString>("opened");
        QTest::addColumn<int>("kindAfter");
        // For Continue the outcome is a bool stored as int, so 0 means that it does not proceed.
        QTest::newRow("entrance, an inventory open") << 0 << true << 0 << "PIExample.ki3"
                                                     << int(InventoryKind::PlanarIntercept);
        QTest::newRow("entrance, nothing open") << 0 << false << 0 << "" << int(InventoryKind::None);
        // Continue puts the kind back to None, but a KS3 keyword keeps photo series set after the
        // cancel, both here and at start-up.
        QTest::newRow("entrance's keyword") << 1 << false << int(EntranceStart::ShowDialog) << ""
                                            << int(InventoryKind::PhotoSeries);
        // Cancel in the creation dialog leads to the entrance, whereas Cancel in the file dialog
        // before it ends the program.
        QTest::newRow("start-up keyword") << 2 << false << int(StartupOutcome::ShowEntrance) << ""
                                          << int(InventoryKind::PhotoSeries);
    }
    void cancelledCreationPutsBackWhatWasOpen()
    {
        QFETCH(int, from);
        QFETCH(bool, exampleOpen);
        QFETCH(int, outcome);
        QFETCH(QString, opened);
        QFETCH(int, kindAfter);
        StartedFolder s;
        QString fileBefore;
        if (exampleOpen) {
            s.f.state.gInventoryType = InventoryKind::PlanarIntercept;
            s.f.state.gInventoryFile = s.data(QStringLiteral("PIExample.ki3"));
            QVERIFY(OpenInventory(s.f.state));
            fileBefore = s.f.state.gInventoryFile;
        }
        // Replaces the choice made by StartedFolder's constructor. The file dialog is still
        // answered with New.ks3, so the cancel comes after a name was chosen and the creation has
        // begun.
        s.f.window->photoSeriesChoice.clear();   // Cancel in the creation dialog
        s.queue(QStringLiteral("New.ks3"), MsgAnswer::Yes);
        int answered = -1;
        switch (from) {
        case 0:
            answered = int(EntranceContinue(s.f.state, InventoryKind::PhotoSeries, EntranceChoice::NewInventory));
            break;
        case 1:
            answered = int(EntranceLoad(s.f.state, QStringLiteral("KS3")));
            break;
        default:
            // New.ks3 does not exist yet, so the path given leads to the new-file dialog, which is
            // answered with the same name.
            answered = int(DispatchStartup(s.f.state, ArgumentText({QStringLiteral("KS3"), s.data(QStringLiteral("New.ks3"))})));
        }
        QCOMPARE(answered, outcome);
        QCOMPARE(s.opened(), opened);
        QCOMPARE(int(s.f.state.gInventoryType), kindAfter);
        if (exampleOpen) {
            // The stored name has to be the same text as before, not just another path to the same
            // file.
            QCOMPARE(s.f.state.gInventoryFile, fileBefore);
            // Counts the plots over the connection itself, so the record set is checked against
            // the file now open and cannot pass with rows left from elsewhere.
            QCOMPARE(s.f.state.gRsPlot.recordCount(),
                     s.f.state.gConnInventory.scalar(QStringLiteral("SELECT COUNT(*) FROM Plot")).toInt());
            QVERIFY(s.f.state.gRsPlot.recordCount() > 0);   // the example's plots, not an empty new inventory
        }
    }
};

QTEST_GUILESS_MAIN(TestStartupDispatch)
#include "test_startup_dispatch.moc"
