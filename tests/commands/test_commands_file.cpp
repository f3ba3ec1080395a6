/*
 * Runs the file commands behind the main window (the save question, New, Open, Save, Save As and
 * the questions before importing and closing) against scripted dialogs. A test queues answers and
 * file names, calls one command on a fresh CommandFixture, and then compares the result, the
 * messages shown and the inventory state. Queueing comes before the call, because the command
 * takes its answers while it runs. The fixture's open inventory holds two plots, so a count of two
 * afterwards shows that it survived, and a count of zero shows that a new one took its place.
 */
#include "CommandFixture.h"
#include "mainwin/CommandsFile.h"
#include "inventory/SaveInventory.h"
#include "inventory/SystemHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <unistd.h>

using namespace brn;
using namespace brn::CommandText;

namespace {

// The text after this head depends on the error and the file, so the tests compare the head alone
// or check the rest separately.
const QString SaveFailedHead = QStringLiteral("Error while saving file: ");

// Asks the open connection rather than a recordset, so the count also shows that the connection
// still answers queries after a command has failed or been cancelled.
int plotCount(AppState &s)
{
    return s.gConnInventory.scalar(QStringLiteral("SELECT count(*) FROM Plot")).toInt();
}

}

// Qt Test runs the private slots as test functions; a slot whose name ends in _data fills the rows
// for the slot of the same name without that ending.
class TestCommandsFile : public QObject {
    Q_OBJECT
private slots:
    // The expected result is 0 when nothing is asked or the save succeeds, 7 after No, and 2 after
    // Cancel. Data errors and a failed save also give 2, so a caller sees them as it sees a
    // cancel.
    void saveQuestion_data()
    {
        QTest::addColumn<bool>("activated");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QList<int>>("answers");      // MsgAnswer values in the order asked
        QTest::addColumn<bool>("dataErrors");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<int>("expectedAns");
        QTest::addColumn<QStringList>("expectedQuestions");
        QTest::addColumn<bool>("expectSaved");
        QTest::addColumn<bool>("expectSetting");
        // The answers column holds QList<int>, so the enum values are converted here and turned
        // back into MsgAnswer when they are queued.
        const int yes = int(MsgAnswer::Yes), no = int(MsgAnswer::No), cancel = int(MsgAnswer::Cancel);
        const QStringList one{SaveChanges}, two{SaveChanges, CalculateBeforeSaving};

        // A calculation is pending here, yet no question is expected: without activation the save
        // question is skipped altogether, and the last-file setting stays unwritten.
        QTest::newRow("never activated") << false << true << QList<int>{} << false << false << 0 << QStringList() << false << false;
        QTest::newRow("No") << true << true << QList<int>{no} << false << false << 7 << one << false << true;
        QTest::newRow("Cancel") << true << true << QList<int>{cancel} << false << false << 2 << one << false << true;
        QTest::newRow("Yes, nothing pending") << true << false << QList<int>{yes} << false << false << 0 << one << true << true;
        QTest::newRow("Yes, No to calculating") << true << true << QList<int>{yes, no} << false << false << 0 << two << true << true;
        // Of the rows that ask a question, this is the one that leaves LastInterceptFile unset.
        // The failed saves below do record it, so the two ways of ending with 2 differ in what
        // they leave behind.
        QTest::newRow("Yes, Yes to calculating, data errors")
            << true << true << QList<int>{yes, yes} << true << false << 2 << two << false << false;
        QTest::newRow("Yes, the save fails")
            << true << false << QList<int>{yes} << false << true << 2 << QStringList{SaveChanges, SaveFailedHead} << false << true;
        QTest::newRow("Yes, Yes to calculating, the save fails")
            << true << true << QList<int>{yes, yes} << false << true << 2 << QStringList{SaveChanges, CalculateBeforeSaving, SaveFailedHead}
            << false << true;
    }
    void saveQuestion()
    {
        QFETCH(bool, activated);
        QFETCH(bool, pending);
        QFETCH(QList<int>, answers);
        QFETCH(bool, dataErrors);
        QFETCH(bool, saveFails);
        QFETCH(int, expectedAns);
        QFETCH(QStringList, expectedQuestions);
        QFETCH(bool, expectSaved);
        QFETCH(bool, expectSetting);

        // The whole situation is set up before SaveDB is called: activation decides whether it
        // asks at all, and the calculate button decides whether the second question follows.
        CommandFixture x;
        x.w.activated = activated;
        x.window().setCalcEnabled(pending);
        if (dataErrors)
            x.breakParameterBlock();
        if (saveFails)
            x.makeSavesFail();
        for (int a : answers)
            x.f.dialogs.queueAnswer(MsgAnswer(a));

        QCOMPARE(SaveDB(x.state(), x.w, 0), expectedAns);

        // A failed save adds its own details to the message. Cutting such a text back to its head
        // lets the list be compared as a whole, in order: the save question, then perhaps the
        // calculate question, then the failure.
        QStringList asked = x.f.dialogs.messages();
        for (QString &text : asked)
            if (text.startsWith(SaveFailedHead))
                text = SaveFailedHead;
        QCOMPARE(asked, expectedQuestions);
        QCOMPARE(x.fileWritten(), expectSaved);
        QCOMPARE(x.f.settings->contains(QStringLiteral("LastInterceptFile")), expectSetting);
        // The value is compared only where the setting should exist; the check before it covers
        // the rows where it must be absent.
        if (expectSetting)
            QCOMPARE(x.f.settings->get(QStringLiteral("LastInterceptFile")), x.fileName());
        // Validation errors arrive as one list for the whole run, not one list for each error.
        QCOMPARE(x.w.errorLists.size(), dataErrors ? 1 : 0);
        // After validation errors the change handlers stay quiet until the window is activated again.
        QCOMPARE(x.state().gSuppressChange, dataErrors);
        // No answer and no failure may cost the open inventory its plots.
        QCOMPARE(plotCount(x.state()), 2);
    }

    // The requested kind differs from the open one on purpose: if New changed the type before the
    // file dialog was accepted, the type check would show it.
    void newCancelledKeepsTypeAndInventory()
    {
        CommandFixture x;
        x.f.dialogs.queueAnswer(MsgAnswer::No);   // "Save Changes?"
        x.f.dialogs.queueFile(QString());         // the new-file dialog cancelled
        // The fixture may already have laid the window out, so the count is taken before the
        // command and compared with itself afterwards.
        const int layouts = x.window().layouts;
        QVERIFY(!NewInventoryCommand(x.state(), x.w, InventoryKind::PhotoSeries));
        QCOMPARE(x.state().gInventoryType, InventoryKind::PlanarIntercept);
        QCOMPARE(x.state().gInventoryFile, x.fileName());
        QCOMPARE(x.window().layouts, layouts);
        QCOMPARE(plotCount(x.state()), 2);
    }

    // With the window not activated there is no save question, which leaves the replace question
    // as the single expected message.
    void newRefusingToReplaceKeepsTheOpenFile()
    {
        CommandFixture x;
        x.w.activated = false;
        const QString existing = x.f.file(QStringLiteral("Data/existing.ki3"));
        // The temporary QFile is destroyed at the end of the statement, which closes it and leaves
        // an empty file for New to find.
        QFile(existing).open(QIODevice::WriteOnly);
        x.f.dialogs.queueFile(existing);
        x.f.dialogs.queueAnswer(MsgAnswer::No);   // do not replace
        const int layouts = x.window().layouts;
        QVERIFY(!NewInventoryCommand(x.state(), x.w, InventoryKind::PlanarIntercept));
        QCOMPARE(x.f.dialogs.messages(), QStringList{existing + " exists. Do you wish to replace it?"});
        QCOMPARE(x.state().gInventoryFile, x.fileName());
        QCOMPARE(x.window().layouts, layouts);
        QCOMPARE(plotCount(x.state()), 2);
        QVERIFY(x.state().gConnInventory.isOpen());
    }

    // No file name is queued, because the failed save has to end the command before a file dialog
    // opens. The calculate button is off, so one Yes is the only answer needed.
    void newStopsWhenTheSaveFails()
    {
        CommandFixture x;
        x.makeSavesFail();
        x.window().setCalcEnabled(false);
        x.f.dialogs.queueAnswer(MsgAnswer::Yes);
        QVERIFY(!NewInventoryCommand(x.state(), x.w, InventoryKind::PlanarIntercept));
        QCOMPARE(x.f.dialogs.shown().last().kind, ScriptedDialogs::Shown::Message);   // no file dialog followed
        QCOMPARE(plotCount(x.state()), 2);
    }

    // The plot count drops from two to zero, which tells the new inventory from the fixture's own.
    // It starts with a calculation pending, both in the state and on the button.
    void newCreatesAndLaysOut()
    {
        CommandFixture x;
        x.w.activated = false;
        const QString path = x.f.file(QStringLiteral("Data/second.ki3"));
        x.f.dialogs.queueFile(path);
        // Syncs are counted from here, so that exactly one is charged to the New command.
        const int syncs = x.window().syncs;
        QVERIFY(NewInventoryCommand(x.state(), x.w, InventoryKind::PlanarIntercept));
        QCOMPARE(x.state().gInventoryFile, path);
        QCOMPARE(plotCount(x.state()), 0);
        QCOMPARE(x.window().syncs, syncs + 1);
        QVERIFY(x.state().gNeedsCalc);
        QVERIFY(x.window().calcEnabled());
    }

    // The broken file has the extension of the other inventory kind and holds plain text, so the
    // open fails on its content. Type, name, connection and plot recordset must then all be those
    // of the inventory that was open before.
    void failedOpenLeavesThePreviousInventoryOpenAndNamed()
    {
        CommandFixture x;
        QVERIFY(SaveCommand(x.state()));
        x.w.activated = false;
        const QString broken = x.f.file(QStringLiteral("Data/broken.ks3"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is no inventory");
        file.close();
        x.f.dialogs.queueFile(broken);
        QVERIFY(!OpenInventoryCommand(x.state(), x.w, InventoryKind::PhotoSeries));
        QVERIFY(x.f.dialogs.lastMessage().startsWith("Error while openning file(OpenInventory): "));
        QCOMPARE(x.state().gInventoryType, InventoryKind::PlanarIntercept);
        QCOMPARE(x.state().gInventoryFile, x.fileName());
        QVERIFY(x.state().gConnInventory.isOpen());
        QCOMPARE(x.state().gRsPlot.recordCount(), 2);
        // Log lengths are worked out after a successful open, so a failed one must not start that
        // run.
        QCOMPARE(x.w.logLengthRuns, 0);
    }

    void openPlanarInterceptSyncsPiecesAndLogLengths()
    {
        CommandFixture x;
        // Writes the fixture's inventory to its own file first, so that the open below has two
        // plots to read back.
        QVERIFY(SaveCommand(x.state()));
        x.f.dialogs.queueAnswer(MsgAnswer::No);
        x.f.dialogs.queueFile(x.fileName());
        const int syncs = x.window().syncs;
        QVERIFY(OpenInventoryCommand(x.state(), x.w, InventoryKind::PlanarIntercept));
        QCOMPARE(x.window().syncs, syncs + 1);
        QCOMPARE(x.w.logLengthRuns, 1);
        QCOMPARE(x.state().gRsPlot.recordCount(), 2);
    }

    // The cancelled row also has an existing target and a Yes waiting. A command that overlooked
    // the cancel would therefore ask or write, and the row would fail.
    void saveAs_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<MsgAnswer>("replace");
        QTest::addColumn<QStringList>("expectedQuestions");
        QTest::addColumn<bool>("expectWritten");
        QTest::newRow("cancelled: no replace question") << true << true << MsgAnswer::Yes << QStringList() << false;
        QTest::newRow("new name") << false << false << MsgAnswer::Yes << QStringList() << true;
        QTest::newRow("existing, No") << false << true << MsgAnswer::No << QStringList{"exists"} << false;
        QTest::newRow("existing, Yes") << false << true << MsgAnswer::Yes << QStringList{"exists"} << true;
    }
    void saveAs()
    {
        QFETCH(bool, cancel);
        QFETCH(bool, existing);
        QFETCH(MsgAnswer, replace);
        QFETCH(QStringList, expectedQuestions);
        QFETCH(bool, expectWritten);
        CommandFixture x;
        const QString target = x.f.file(QStringLiteral("Data/copy.ki3"));
        // The existing target is created empty, so a size above zero afterwards can only come from
        // the save.
        if (existing)
            QFile(target).open(QIODevice::WriteOnly);
        x.f.dialogs.queueFile(cancel ? QString() : target);
        // Queued in every row; where no replace question is expected it simply stays unused.
        x.f.dialogs.queueAnswer(replace);
        QCOMPARE(SaveAsCommand(x.state(), x.w), expectWritten);
        QStringList asked = x.f.dialogs.messages();
        // The question begins with the full path, which changes with the test folder, so it is
        // shortened to the word used in the rows.
        for (QString &text : asked)
            if (text.endsWith(" exists. Do you wish to replace it?"))
                text = "exists";
        QCOMPARE(asked, expectedQuestions);
        // The inventory takes the new name only when the save went through; after a cancel or a No
        // it keeps the old one.
        QCOMPARE(x.state().gInventoryFile, expectWritten ? target : x.fileName());
        QCOMPARE(QFileInfo(target).size() > 0, expectWritten);
        QVERIFY(x.state().gConnInventory.isOpen());
    }

    // Save As onto one of the program's own files is refused before any question, under
    // whatever name it is reached: through the Save As command (whose names end in ".ki3")
    // by a link or a second name, or given to the save as it is, in other case or through
    // "..". The file stays as it was, the file list does not name it, and the inventory stays
    // open under its own name.
    void saveAsOntoTheProgramsOwnFilesIsRefused_data()
    {
        QTest::addColumn<QString>("own");      // the program's file, in its folder
        QTest::addColumn<QString>("reached");  // how Save As names it
        // These names do not end in ".ki3", so the test hands them straight to SaveInventoryAs
        // instead of going through the command.
        for (const char *own : {"MasterInv3.Mdb", "LU_BRN3.mdb", "W_O_R_K.MDB", "photo3.mdb", "BRNFileList3.txt"})
            QTest::addRow("%s, as it is", own) << own << "as it is";
        QTest::newRow("the template, in other case") << "MasterInv3.Mdb" << "case";
        QTest::newRow("the working copy, through the Data folder's parent") << "W_O_R_K.MDB" << "dot dot";
        QTest::newRow("the template, through a link in Data") << "MasterInv3.Mdb" << "link";
        QTest::newRow("the lookup database, through a link in Data") << "LU_BRN3.mdb" << "link";
        QTest::newRow("the working copy, through a link in Data") << "W_O_R_K.MDB" << "link";
        QTest::newRow("the lookup database, by a second name in Data") << "LU_BRN3.mdb" << "hard link";
    }
    void saveAsOntoTheProgramsOwnFilesIsRefused()
    {
        QFETCH(QString, own);
        QFETCH(QString, reached);
        CommandFixture x;
        // Saving stores the fields in the working copy, so this save has to come before the bytes
        // are recorded for comparison.
        QVERIFY(SaveCommand(x.state()));
        const QString ownPath = x.f.file(own);
        // A program file that is not in the test folder is created empty, so that there is
        // something to link to and compare.
        if (!QFileInfo::exists(ownPath))
            QFile(ownPath).open(QIODevice::WriteOnly);
        // A file that cannot be opened reads as empty. A file list that does not exist therefore
        // counts as not naming the target.
        const auto bytesOf = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = bytesOf(ownPath);
        QString target = ownPath;
        if (reached == QLatin1String("link")) {
            target = x.f.file(QStringLiteral("Data/mine.ki3"));
            // On Unix QFile::link makes a symbolic link, so following the link leads back to the
            // program's file.
            QVERIFY(QFile::link(ownPath, target));
        } else if (reached == QLatin1String("hard link")) {
            target = x.f.file(QStringLiteral("Data/mine.ki3"));
            // A hard link needs the system call. Both names then belong to the same file and
            // neither points to the other, so resolving the path does not reveal the match.
            QCOMPARE(::link(QFile::encodeName(ownPath).constData(), QFile::encodeName(target).constData()), 0);
        } else if (reached == QLatin1String("case")) {
            // On a case-sensitive file system the lowered name, such as masterinv3.mdb, need not
            // exist, yet it must be refused as the template all the same.
            target = x.f.file(own.toLower());
        } else if (reached == QLatin1String("dot dot")) {
            target = x.f.file(QStringLiteral("Data/../") + own);
        }
        // Drops what the first save may have shown, so that the message count below covers the
        // refusal alone.
        x.f.dialogs.clearShown();
        x.f.dialogs.queueFile(target);
        x.f.dialogs.queueAnswer(MsgAnswer::Yes);   // were the replace question asked
        const int plots = plotCount(x.state());

        // Data/mine.ki3, for example, goes through the command and its file dialog, while
        // MasterInv3.Mdb goes directly to the save, and the queued file name is then not used.
        const bool throughTheCommand = target.endsWith(QLatin1String(".ki3"));
        QVERIFY(!(throughTheCommand ? SaveAsCommand(x.state(), x.w) : SaveInventoryAs(x.state(), target)));
        // A single message means that the refusal came first; a replace question would have made
        // it two.
        QCOMPARE(x.f.dialogs.messages().size(), 1);
        const QString said = x.f.dialogs.messages().first();
        // The start and the end of the message are fixed here. The words between them say which of
        // the program's files it is, and are left unchecked.
        QVERIFY2(said.startsWith(SaveFailedHead + QStringLiteral("\rError: 70 %1 is the program's own ").arg(target)),
                 qPrintable(said));
        QVERIFY2(said.endsWith(QStringLiteral(": an inventory cannot be saved there. Save it under another name.")),
                 qPrintable(said));
        QCOMPARE(bytesOf(ownPath), before);
        QVERIFY(!bytesOf(x.state().folder.fileListPath()).contains(QFileInfo(target).fileName().toUtf8()));
        QCOMPARE(x.state().gInventoryFile, x.fileName());
        QVERIFY(x.state().gConnInventory.isOpen());
        QCOMPARE(plotCount(x.state()), plots);
        // Save onto it, where the inventory came to bear its name, is refused alike.
        x.state().gInventoryFile = target;
        QVERIFY(!SaveCommand(x.state()));
        if (own != QLatin1String("W_O_R_K.MDB"))   // which the save stores the fields in
            QCOMPARE(bytesOf(ownPath), before);
    }

    // An inventory without plots is confirmed silently, since an import has nothing to mix with;
    // with two plots the user is asked, and No stops the import.
    void importQuestion()
    {
        CommandFixture empty(InventoryKind::PlanarIntercept, 0);
        QVERIFY(ConfirmImportIntoPlots(empty.state()));
        QVERIFY(empty.f.dialogs.messages().isEmpty());

        CommandFixture x;
        x.f.dialogs.queueAnswer(MsgAnswer::No);
        QVERIFY(!ConfirmImportIntoPlots(x.state()));
        QCOMPARE(x.f.dialogs.messages(), QStringList{ImportIntoPlots});
        QCOMPARE(x.f.dialogs.shown().last().buttons, MsgButtons::YesNo);
    }

    // The No row also makes saves fail: the window must still close, which shows that No does not
    // try to save.
    void closeQuestionKeepsTheWindowWhenTheSaveFails_data()
    {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Yes") << MsgAnswer::Yes << false << true;
        QTest::newRow("Yes, the save fails") << MsgAnswer::Yes << true << false;
        QTest::newRow("No") << MsgAnswer::No << true << true;
        QTest::newRow("Cancel") << MsgAnswer::Cancel << false << false;
    }
    void closeQuestionKeepsTheWindowWhenTheSaveFails()
    {
        QFETCH(MsgAnswer, answer);
        QFETCH(bool, saveFails);
        QFETCH(bool, closes);
        CommandFixture x;
        if (saveFails)
            x.makeSavesFail();
        x.f.dialogs.queueAnswer(answer);
        QCOMPARE(ConfirmCloseInventory(x.state(), x.w), closes);
        QCOMPARE(x.f.settings->get(QStringLiteral("LastInterceptFile")), x.fileName());
        // Only the first message is compared, because a failed save adds its own after the
        // question.
        QCOMPARE(x.f.dialogs.messages().first(), SaveChanges);
    }
};

// Runs on a QCoreApplication without a display, so nothing in these tests may create a real
// widget.
QTEST_GUILESS_MAIN(TestCommandsFile)
#include "test_commands_file.moc"
