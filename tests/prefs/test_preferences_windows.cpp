/*
 * Drives the preferences, notes and about windows through their own widgets, then checks what
 * reached the settings, the lookup database, the pending-calculation flag and the recorded
 * messages. Each test builds its own TestProgramFolder; those that need the species list open the
 * lookup on it before the dialog is made. A window run by a command is handled by a callback
 * queued with whenModalShows, which has to be in place before the command is called. Messages
 * collect in f.dialogs, so a test can check their text, their number, or that none came.
 */
#include "mainwin/AboutDialog.h"
#include "mainwin/AboutText.h"
#include "mainwin/NotesWindow.h"
#include "mainwin/Preferences.h"
#include "mainwin/PreferencesDialog.h"
#include "support/FakeMainWindow.h"
#include "support/ModalWindows.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace brn;

// Walks the shared species recordset as it stands, with no requery here, so the list shows what
// the command under test left in it. The walk moves the current row and ends past the last record.
static QStringList speciesInUse(AppState &state)
{
    QStringList texts;
    for (state.gRsSpecies.moveFirst(); !state.gRsSpecies.eof(); state.gRsSpecies.moveNext())
        texts << state.gRsSpecies.value(QStringLiteral("SpeciesText")).toString();
    return texts;
}

// QtTest runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row and reads its columns with QFETCH.
class TestPreferencesWindows : public QObject {
    Q_OBJECT
private slots:
    void windowOpensOnSpeciesWithTheOrganizationSetting_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("org");
        QTest::addColumn<QString>("shown");
        // Nothing is stored in this case. OrganizationSetting then answers with a single blank, as
        // the rows of onlyCloseStoresTheOrganization show, and that blank must not reach the box.
        QTest::newRow("missing: no blank to type after") << false << QString() << QString();
        QTest::newRow("empty") << true << QString() << QString();
        QTest::newRow("stored") << true << QStringLiteral("Fire Crew 4") << QStringLiteral("Fire Crew 4");
    }
    void windowOpensOnSpeciesWithTheOrganizationSetting()
    {
        QFETCH(bool, stored);
        QFETCH(QString, org);
        QFETCH(QString, shown);
        TestProgramFolder f;
        f.openLookup();
        // The missing case must skip the store altogether: storing an empty string would turn it
        // into the empty case.
        if (stored)
            StoreOrganization(*f.state.settings, org);
        // The dialog is not shown here, so the text, the tab and the grid must be filled by the
        // constructor alone.
        PreferencesDialog dialog(f.state);
        QVERIFY(dialog.loadError().isEmpty());
        QCOMPARE(dialog.txtOrg->text(), shown);
        QCOMPARE(dialog.tabPrefer->currentIndex(), int(PreferencesDialog::SpeciesTab));
        QCOMPARE(dialog.tabPrefer->tabText(PreferencesDialog::GeneralTab), QStringLiteral("General"));
        QCOMPARE(dialog.grdSpeciesUse->model()->rowCount(), f.state.gRsSpecies.recordCount());
    }

    // Tries to leave three times. The button and the title-bar box are refused while no species is
    // in use, each with one message; after Select All the button closes the window and adds none,
    // so the message count goes 1, 2, 2.
    void selectNoneThenCloseIsRefused()
    {
        TestProgramFolder f;
        f.openLookup();
        PreferencesDialog dialog(f.state);
        dialog.show();
        dialog.txtOrg->setText(QStringLiteral("Typed"));
        dialog.cmdSelectNone->click();
        dialog.cmdClose->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(f.dialogs.messages(), QStringList{NoSpeciesInUseMessage});
        QCOMPARE(f.dialogs.shown().last().icon, MsgIcon::Exclamation);
        QCOMPARE(f.dialogs.shown().last().buttons, MsgButtons::Ok);
        // Close stores the organization before the check keeps the window open.
        QCOMPARE(OrganizationSetting(*f.state.settings), QStringLiteral("Typed"));

        dialog.close();   // the title-bar box runs the same check
        QVERIFY(dialog.isVisible());
        QCOMPARE(f.dialogs.messages().size(), 2);

        dialog.cmdSelectAll->click();
        dialog.cmdClose->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.dialogs.messages().size(), 2);
    }

    // A name typed into the box of a missing setting is stored as typed, with no blank in
    // front, so new inventories do not show it indented.
    void typedOrganizationIsStoredWithoutALeadingBlank()
    {
        TestProgramFolder f;
        f.openLookup();
        PreferencesDialog dialog(f.state);
        dialog.show();
        // The click below uses the box's width, which is settled only once the window is laid out
        // and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The dialog opens on the species tab, so the page with the box must be brought forward
        // before it can take a click.
        dialog.tabPrefer->setCurrentIndex(PreferencesDialog::GeneralTab);
        // Clicking 4 pixels from the right edge puts the cursor after whatever the box holds. A
        // blank left in it would then stand in front of the typed name and fail the last
        // comparison; setText would replace it and prove nothing.
        QTest::mouseClick(dialog.txtOrg, Qt::LeftButton, {}, QPoint(dialog.txtOrg->width() - 4, 6));
        QTest::keyClicks(dialog.txtOrg, QStringLiteral("Forest District"));
        dialog.cmdClose->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(OrganizationSetting(*f.state.settings), QStringLiteral("Forest District"));
    }

    // Select All and Select None act on the species list: the General tab does not show them.
    void listButtonsShowWithTheSpeciesTabOnly()
    {
        TestProgramFolder f;
        f.openLookup();
        PreferencesDialog dialog(f.state);
        dialog.show();
        // isVisible() on a button is true only when its window and its parents are shown too, so
        // the dialog has to be up before the checks.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.cmdSelectAll->isVisible());
        QVERIFY(dialog.cmdSelectNone->isVisible());
        dialog.tabPrefer->setCurrentIndex(PreferencesDialog::GeneralTab);
        QVERIFY(!dialog.cmdSelectAll->isVisible());
        QVERIFY(!dialog.cmdSelectNone->isVisible());
        QVERIFY(dialog.cmdClose->isVisible());
        dialog.tabPrefer->setCurrentIndex(PreferencesDialog::SpeciesTab);
        QVERIFY(dialog.cmdSelectAll->isVisible());
    }

    void onlyCloseStoresTheOrganization_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("typed");
        // Holds what OrganizationSetting must give afterwards. A single blank is its answer while
        // nothing is stored, so it proves that no store took place; an empty string is a value
        // that Close did store.
        QTest::addColumn<QString>("proposed");
        QTest::newRow("Close with a name") << "close button" << "North Unit" << "North Unit";
        QTest::newRow("Close with an empty box") << "close button" << "" << "";
        QTest::newRow("title-bar box") << "title bar" << "North Unit" << " ";
        QTest::newRow("Escape") << "escape" << "" << " ";
    }
    void onlyCloseStoresTheOrganization()
    {
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(QString, proposed);
        TestProgramFolder f;
        f.openLookup();
        PreferencesDialog dialog(f.state);
        dialog.show();
        dialog.txtOrg->setText(typed);
        // A way other than the first two falls through to Escape, so a new data row with a
        // misspelt way would be tested as Escape.
        if (way == QLatin1String("close button"))
            dialog.cmdClose->click();
        else if (way == QLatin1String("title bar"))
            dialog.close();
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        // Species are still in use here, so the check for an empty list does not hold the window
        // open in these cases.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(OrganizationSetting(*f.state.settings), proposed);
    }

    // Looks at the recordset from inside the rebuild callback, which proves the order: the dialog
    // has closed and the species are requeried by the time the lists are rebuilt.
    void commandRequeriesSpeciesBeforeTheListsAreRebuilt()
    {
        TestProgramFolder f;
        f.openLookup();
        // Counted before anything is changed, to compare with the list after Select All in the
        // second run.
        const int all = f.state.gRsSpecies.recordCount();
        whenModalShows<PreferencesDialog>([](PreferencesDialog *dialog) {
            dialog->cmdSelectNone->click();
            // Column 0 holds the check box and column 1 the species text. With all ticks cleared,
            // ticking the one row found by its text leaves a single species in use, enough for
            // Close to be accepted and for a list of exactly one name.
            QAbstractItemModel *grid = dialog->grdSpeciesUse->model();
            for (int row = 0; row < grid->rowCount(); ++row)
                if (grid->index(row, 1).data().toString() == QLatin1String("Rotten"))
                    grid->setData(grid->index(row, 0), Qt::Checked, Qt::CheckStateRole);
            dialog->cmdClose->click();
        });
        QStringList seenByRebuild;
        int rebuilds = 0;
        QVERIFY(RunPreferencesCommand(f.state, nullptr, [&] {
            ++rebuilds;
            // QVERIFY returns from the callback only, not from the test. On failure seenByRebuild
            // stays empty and the comparison below fails as well.
            QVERIFY(!QApplication::activeModalWidget());
            seenByRebuild = speciesInUse(f.state);
        }));
        QCOMPARE(rebuilds, 1);
        QCOMPARE(seenByRebuild, QStringList{QStringLiteral("Rotten")});
        QVERIFY(f.dialogs.messages().isEmpty());

        whenModalShows<PreferencesDialog>([](PreferencesDialog *dialog) {
            dialog->cmdSelectAll->click();
            dialog->cmdClose->click();
        });
        // The callback replaces the list from the first run instead of adding to it, so its size
        // is the number in use after Select All.
        QVERIFY(RunPreferencesCommand(f.state, nullptr, [&] { seenByRebuild = speciesInUse(f.state); }));
        QCOMPARE(seenByRebuild.size(), all);
    }

    void commandWithoutLookupReportsAndShowsNothing()
    {
        TestProgramFolder f;   // lookup never opened
        bool rebuilt = false;
        // No handler is queued to close a window, so a dialog run modally here would hold the test
        // up. The command must return false and leave the callback uncalled.
        QVERIFY(!RunPreferencesCommand(f.state, nullptr, [&] { rebuilt = true; }));
        QVERIFY(!rebuilt);
        QCOMPARE(f.dialogs.messages().size(), 1);
        // Only the fixed start of the message is compared; the text after "Error: " is left open.
        QVERIFY(f.dialogs.lastMessage().startsWith(QStringLiteral("The species list could not be read.\nError: ")));
    }

    void clickingTheUseBoxWritesTheFlag()
    {
        TestProgramFolder f;
        f.openLookup();
        PreferencesDialog dialog(f.state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QAbstractItemModel *grid = dialog.grdSpeciesUse->model();
        const QString text = grid->index(0, 1).data().toString();
        // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the
        // table widget. It depends on the layout, hence the wait for the window above.
        const QPoint centre = dialog.grdSpeciesUse->visualRect(grid->index(0, 0)).center();
        // Reads the flag from the database by query and not from the grid, so the checks see what
        // was written and not what is merely displayed.
        auto stored = [&] {
            return f.state.gConnLookup.scalar(QStringLiteral("SELECT Use FROM Species WHERE SpeciesText = ?"), {text}).toInt();
        };
        // The first row starts in use, so this click clears the flag to 0. The click on the text
        // must leave it at 0, and the third click sets it again, stored as -1 and not 1.
        QTest::mouseClick(dialog.grdSpeciesUse->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(stored(), 0);
        // A click on the species text leaves the flag alone.
        QTest::mouseClick(dialog.grdSpeciesUse->viewport(), Qt::LeftButton, {},
                          dialog.grdSpeciesUse->visualRect(grid->index(0, 1)).center());
        QCOMPARE(stored(), 0);
        QTest::mouseClick(dialog.grdSpeciesUse->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(stored(), -1);
    }

    void refusedWriteIsReported()
    {
        TestProgramFolder f;
        f.openLookup();
        // The trigger makes SQLite refuse each UPDATE on Species while reading still works, so the
        // dialog loads normally and only the write fails. Its text must turn up in the message
        // shown to the user.
        f.state.gConnLookup.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON Species BEGIN SELECT RAISE(ABORT, 'read-only lookup'); END"));
        PreferencesDialog dialog(f.state);
        dialog.cmdSelectNone->click();
        // Select None concerns the whole list, yet the failure may be reported only once.
        QCOMPARE(f.dialogs.messages().size(), 1);
        QVERIFY(f.dialogs.lastMessage().startsWith(QStringLiteral("The species in use could not be saved.\nError: ")));
        QVERIFY(f.dialogs.lastMessage().contains(QStringLiteral("read-only lookup")));
        QAbstractItemModel *grid = dialog.grdSpeciesUse->model();
        // The write was refused, so the row must still show its tick: the grid agrees with the
        // table and not with the click.
        QCOMPARE(grid->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    // Closing the notes window on text it did not change changes nothing: no calculation
    // becomes pending, none pending is dropped.
    void notesClosedUnchanged_data()
    {
        QTest::addColumn<bool>("calcBefore");
        QTest::newRow("nothing pending") << false;
        QTest::newRow("calculation pending") << true;
    }
    void notesClosedUnchanged()
    {
        QFETCH(bool, calcBefore);
        TestProgramFolder f;
        // The flag and the window's own calculation state start out equal, so a change to either
        // one shows up below.
        f.state.gNeedsCalc = calcBefore;
        f.window->setCalcEnabled(calcBefore);
        // Guards against a handler that never ran: without it the two comparisons would pass
        // although no window had opened.
        bool shown = false;
        whenModalShows<NotesWindow>([&shown](NotesWindow *notes) {
            shown = true;
            notes->cmdClose->click();   // nothing typed
        });
        RunNotesCommand(f.state, nullptr);
        QVERIFY(shown);
        QCOMPARE(f.state.gNeedsCalc, calcBefore);
        QCOMPARE(f.window->calcEnabled(), calcBefore);
    }

    // With no inventory open there is no area record to hold the notes.
    void notesWithoutAnInventoryAreNotKept_data()
    {
        QTest::addColumn<bool>("titleBar");
        QTest::newRow("Close") << false;
        QTest::newRow("title-bar box") << true;
    }
    void notesWithoutAnInventoryAreNotKept()
    {
        QFETCH(bool, titleBar);
        TestProgramFolder f;
        QString typedText;
        whenModalShows<NotesWindow>([&](NotesWindow *notes) {
            QTest::keyClicks(notes->txtNotes, QStringLiteral("Check plot 4 again"));
            // Taken before the window closes and compared after the command returns. It proves
            // that the keys arrived, so the empty box seen later cannot come from failed typing.
            typedText = notes->txtNotes->toPlainText();
            if (titleBar)
                notes->close();
            else
                notes->cmdClose->click();
        });
        RunNotesCommand(f.state, nullptr);
        QCOMPARE(typedText, QStringLiteral("Check plot 4 again"));
        QVERIFY(!f.state.gNeedsCalc);
        QVERIFY(f.dialogs.messages().isEmpty());

        // The starting text differs from the expected one, so the test also fails if the second
        // window never appears. An empty and a null QString compare equal.
        QString reopenedText = QStringLiteral("not shown");
        whenModalShows<NotesWindow>([&](NotesWindow *notes) {
            reopenedText = notes->txtNotes->toPlainText();
            notes->cmdClose->click();
        });
        RunNotesCommand(f.state, nullptr);
        QCOMPARE(reopenedText, QString());
    }

    void aboutBoxShowsBuildAndTemplateVersions()
    {
        TestProgramFolder f;
        QWidget owner;
        // The box is not modal, so the call returns while it is still open and its labels can be
        // read directly.
        AboutDialog *box = ShowAboutBox(f.state.folder.templatePath(), &owner);
        QVERIFY(box->isVisible());
        QVERIFY(!box->isModal());
        QCOMPARE(box->windowTitle(), QStringLiteral("About ") + QApplication::applicationDisplayName());
        QCOMPARE(box->lblVersion->text(), AboutVersionLine(ProgramVersion(), 3.4));
        // The line above takes its expected text from AboutVersionLine itself; this one builds the
        // start from the build's version macros, without that helper.
        QVERIFY(box->lblVersion->text().startsWith(QStringLiteral("Version: %1.%2.%3, ")
                                                       .arg(BRN_VERSION_MAJOR)
                                                       .arg(BRN_VERSION_MINOR)
                                                       .arg(BRN_VERSION_PATCH)));
        // U+00AE is the registered sign; giving the code point keeps the check independent of the
        // source file's encoding.
        QCOMPARE(box->Label1->text(), QString(QChar(0x00AE)));
        QCOMPARE(ShowAboutBox(f.state.folder.templatePath(), &owner), box);   // one box at a time
    }

    void aboutBoxIsCentredOnItsWindow()
    {
        TestProgramFolder f;
        QWidget owner;
        owner.setGeometry(520, 380, 900, 640);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        AboutDialog *box = ShowAboutBox(f.state.folder.templatePath(), &owner);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // Compares the centres of the frames, title bars included. Both windows must be exposed
        // first, since the frame sizes are known only then.
        const QPoint offset = box->frameGeometry().center() - owner.frameGeometry().center();
        // manhattanLength adds the two distances: an offset of 2,-2 gives 4 and passes, 3,2 gives
        // 5 and fails.
        QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    void aboutBoxWithoutTemplateSaysWhy()
    {
        TestProgramFolder f;
        // The box is built directly on a path where no template was put, so the version line has
        // to do without the structure and the tooltip must name the file.
        AboutDialog box(f.file(QStringLiteral("gone.Mdb")));
        QCOMPARE(box.lblVersion->text(), AboutVersionLineWithoutStructure(ProgramVersion()));
        QVERIFY(box.lblVersion->toolTip().contains(QStringLiteral("gone.Mdb")));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include must follow because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPreferencesWindows)
#include "test_preferences_windows.moc"
