/*
 * Drives a real main window through simulated keys, clicks and focus changes, then compares its
 * boxes, lists, grids and status line with the application state, the working copy and the saved
 * inventory file. The tests build their own fixture or program folder, so state set in one is not
 * carried to the next. A usual run opens a new inventory, shows and activates the window if focus
 * or painting matters, acts on a control and reads the result back from both the control and the
 * data. Table-driven tests take their rows from the function of the same name ending in _data.
 */
#include "MainWindowFixture.h"

#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "inventory/SaveInventory.h"
#include "inventory/SystemHelpers.h"
#include "mainwin/FlatLook.h"
#include "mainwin/CommandsFile.h"
#include "mainwin/GridColumns.h"
#include "mainwin/NotesWindow.h"
#include "support/ModalWindows.h"
#include "support/SettingsStore.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

using namespace brn;

// These enumerations are used as test data columns, which carry their values in a QVariant, so the
// meta type system must know them. The macro specializes a Qt template and therefore has to stand
// outside the anonymous namespace and ahead of the first addColumn that uses the type.
Q_DECLARE_METATYPE(brn::MsgAnswer)
Q_DECLARE_METATYPE(brn::StatusMode)

namespace {

// Keeps the order of the box, so a caller can check the position of an entry as well as its
// presence.
QStringList entries(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Reads column 0 of the top-level items in row order. An index found in the result is therefore
// also the row in the list, which is how the load test finds the code in column 1 that goes with a
// name.
QStringList pickListEntries(const QTreeWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

// Chooses an entry of a composition list as a click in its list does.
void choose(QComboBox *box, const QString &text)
{
    // The match is on the whole text with case respected, so "Rotten" does not find "ROTTEN". The
    // check below returns from this helper, not from the test that called it, and needs a void
    // function to do so.
    const int index = box->findText(text, Qt::MatchExactly);
    QVERIFY2(index >= 0, qPrintable(text));
    // Setting the index from code does not send activated, which Qt keeps for choices made by the
    // user, so the signal is sent by hand. The index goes first so that whatever handles the
    // signal finds the new entry current.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Looks only at the label's own style sheet and only for the lower-case colour text; a red set
// through a palette or a parent's sheet would not be seen.
bool isRed(const QLabel *label) { return label->styleSheet().contains(QLatin1String("#ff0000")); }

// The text of a numeric box and the widget its keys arrive at (a combo box's own).
QLineEdit *boxNamed(MainWindow &w, const QString &name)
{
    // The foliage box is an editable combo box, so its text and selection are held by the line
    // edit inside it.
    if (name == QLatin1String("cboNeedles"))
        return w.cboNeedles->lineEdit();
    return w.findChild<QLineEdit *>(name);
}

// Counterpart of boxNamed for sending keys and checking focus. The line edit inside a combo box
// passes its focus to the combo box, so hasFocus has to be asked of the combo box itself. For the
// plain boxes both helpers return the same widget, or null if the name is unknown.
QWidget *keyTarget(MainWindow &w, const QString &name)
{
    if (name == QLatin1String("cboNeedles"))
        return w.cboNeedles;
    return w.findChild<QLineEdit *>(name);
}

// Finds a plot column by its field name, so the layout checks hold when columns are moved.
int plotColumn(const char *field) { return ColumnOfField(PlotGridColumns(), QString::fromLatin1(field)); }

// Counts the paint events a widget gets.
struct PaintCount : QObject {
    // Counting starts here, so painting already done does not count. Qt drops the filter by itself
    // when this object is destroyed.
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The event is counted but passed on by returning false; returning true would keep the
        // widget from drawing at all.
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

}

// Qt Test finds the private slots through the meta object and runs them one by one; a slot ending
// in _data is not run as a test but fills the table for its namesake.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void loadFillsListsAndLeavesChangesSuppressed()
    {
        // The three extra species probe the filters of the lists: 998 differs from "Rotten" only
        // in its capitals, 997 has no text, and 996 is not in use.
        MainWindowFixture f({
            "INSERT INTO Species (SpeciesCode, SpeciesText, Use) VALUES ('998', 'ROTTEN', -1);",
            "INSERT INTO Species (SpeciesCode, SpeciesText, Use) VALUES ('997', NULL, -1);",
            "INSERT INTO Species (SpeciesCode, SpeciesText, Use) VALUES ('996', 'Unused pine', 0);",
        });
        MainWindow &w = f.window();
        QVERIFY(f.state().gConnPhoto.isOpen());
        // Loading fills boxes whose change handlers would otherwise take the values for edits, so
        // changes stay suppressed after the load until activate() lifts this.
        QVERIFY(f.state().gSuppressChange);
        QVERIFY(!w.isActivated());

        const QStringList composition = entries(w.cboSpPercent1);
        QCOMPARE(composition.first(), QStringLiteral("<No Species>"));
        QVERIFY(!composition.contains(QStringLiteral("Rotten")));
        QVERIFY(composition.contains(QStringLiteral("ROTTEN")));
        QVERIFY(!composition.contains(QStringLiteral("Unused pine")));
        QCOMPARE(entries(w.cboSpPercent2), composition);
        QCOMPARE(entries(w.cboSpPercent3), composition);
        // The first entry is the fixed "<No Species>" and stands outside the alphabetical order,
        // so only the rest is compared with a sorted copy. Case is ignored in sorting, which puts
        // "ROTTEN" among the names in mixed case.
        QStringList sorted = composition.mid(1);
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(composition.mid(1), sorted);
        for (QComboBox *box : {w.cboSpPercent1, w.cboSpPercent2, w.cboSpPercent3})
            QCOMPARE(box->currentIndex(), 0);

        const QStringList picks = pickListEntries(w.lstSpecies);
        QCOMPARE(picks.first(), QStringLiteral("<No Species>"));
        QCOMPARE(w.lstSpecies->topLevelItem(0)->text(1), QStringLiteral("000"));
        QVERIFY(picks.contains(QStringLiteral("Rotten")));
        QVERIFY(picks.contains(QStringLiteral("ROTTEN")));
        QCOMPARE(picks.size(), composition.size() + 1);   // "Rotten" only in the pick list
        const int whiteFir = picks.indexOf(QStringLiteral("White fir"));
        QCOMPARE(w.lstSpecies->topLevelItem(whiteFir)->text(1), QStringLiteral("15"));

        QCOMPARE(entries(w.cboNeedles), QStringList({"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}));
        QCOMPARE(entries(w.cboAgeClass).first(), QStringLiteral("Natural"));
        // The age class box offers one entry for each record of its lookup table, with nothing
        // added or left out.
        QCOMPARE(w.cboAgeClass->count(), f.state().gRsAgeClass.recordCount());
        // These counts include hidden columns, since hiding is done by the view and not by the
        // model. Adding or removing a grid column means changing them.
        QCOMPARE(w.grdPlot->model()->columnCount(), 25);
        QCOMPARE(w.grdMaterial->model()->columnCount(), 54);
    }

    void newInstallMarkerAndPhotoFolder()
    {
        // Without the marker file the photo folder falls back to one ending in photoimages/.
        MainWindowFixture plain;
        QVERIFY(plain.state().gPhotoDir.endsWith(QStringLiteral("photoimages/")));

        // With the marker present, the older program's photo folder setting goes with it.
        TestProgramFolder folder;
        // The same setting is stored under two application names with different values. Afterwards
        // the older program's value must be gone, while the current one, E:/pictures/, is the
        // folder used.
        folder.settings->set(QStringLiteral("PhotoDir"), QStringLiteral("D:/old/"),
                             QString::fromLatin1(SettingsStore::OlderApplicationName));
        folder.settings->set(QStringLiteral("PhotoDir"), QStringLiteral("E:/pictures/"));
        // Only the presence of the marker matters, so the file is left empty.
        QFile marker(folder.file(QStringLiteral("NewInstall")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        {
            // The window is built by hand instead of by the fixture, because the marker and both
            // settings must be in place before loadWindow() reads them. The inner block destroys
            // the window before the folder it works on.
            MainWindow w(folder.state);
            w.loadWindow();
            QCOMPARE(folder.state.gPhotoDir, QStringLiteral("E:/pictures/"));
        }
        // The window has gone with its block, so the state must not keep a pointer to it while the
        // folder is taken down.
        folder.state.mainWindow = nullptr;
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("NewInstall"))));
        QVERIFY(!folder.settings->contains(QStringLiteral("PhotoDir"),
                                           QString::fromLatin1(SettingsStore::OlderApplicationName)));
    }

    void numericBoxKeys_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("result");
        // The limit is judged on the text a key would produce. With "991" the first two keys give
        // 99, and the third would give 991, above 99, so it is dropped and 99 stays.
        QTest::newRow("transect 9 then 9") << "txtTranLen1" << "9" << "9" << "99";
        QTest::newRow("transect refuses a third digit") << "txtTranLen2" << "" << "991" << "99";
        // The value counts and not the number of characters: 009 is 9, so a third digit is
        // accepted here although 991 is refused.
        QTest::newRow("transect leading zeros") << "txtTranLen4" << "" << "009" << "009";
        QTest::newRow("transect letters refused") << "txtTranLen3" << "" << "a1.5" << "15";
        // For "1000" the box passes through 1, 10 and 100, and the last 0 is refused because 1000
        // is over 100.
        QTest::newRow("foliage takes 100") << "cboNeedles" << "" << "1000" << "100";
        QTest::newRow("foliage refuses letters") << "cboNeedles" << "" << "5x0" << "50";
        QTest::newRow("acres five digits") << "txtAcres" << "" << "999999" << "99999";
        QTest::newRow("break limit 99") << "txtLrgeWdyBp1" << "" << "123" << "12";
    }

    void numericBoxKeys()
    {
        QFETCH(QString, box);
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, result);
        MainWindowFixture f;
        QLineEdit *edit = boxNamed(f.window(), box);
        QVERIFY(edit);
        // Text set from code does not pass the key check, so the start value goes in as it is. The
        // caret is put at its end so that the keys are appended to it.
        edit->setText(start);
        edit->setCursorPosition(int(start.size()));
        QTest::keyClicks(keyTarget(f.window(), box), keys);
        QCOMPARE(edit->text(), result);
    }

    // A number typed into a box with a separator or a digit that the box refused, once the
    // box is left or the inventory saved (Ctrl+S leaves no box): the box goes back to its
    // old text, which is what is stored, and the status line says why; digits alone go in.
    void numberTypedIntoABoxIsTheOneStored_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("save");   // else the box is left
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        // The %1 stands for the digits left in the box after the refusal. Typing 12.5 leaves 125,
        // a number the user never meant, and the message names it as the one not stored.
        const QString notStored = QStringLiteral(" was not entered, so \"%1\" was not stored");
        const QString point = QStringLiteral("Whole numbers only: \".\"") + notStored;
        const QString comma = QStringLiteral("Whole numbers only: \",\"") + notStored;
        // Each case runs twice, once by leaving the box and once by saving with the focus still in
        // it, since both must settle the entry in the same way.
        for (const bool save : {false, true}) {
            const char *road = save ? "saved" : "left";
            QTest::addRow("12.5 acres, %s", road) << "txtAcres" << "Acres" << "42" << "12.5" << save << "42" << point.arg("125");
            QTest::addRow("12,5 acres, %s", road) << "txtAcres" << "Acres" << "42" << "12,5" << save << "42" << comma.arg("125");
            QTest::addRow("7.5 transect, %s", road) << "txtTranLen1" << "TrnsLen0_25" << "6" << "7.5" << save << "6"
                                                    << point.arg("75");
            QTest::addRow("7,5 class break, %s", road) << "txtLrgeWdyBp2" << "Lrgebrk2" << "9" << "7,5" << save << "9"
                                                       << comma.arg("75");
            QTest::addRow("2.5 foliage, %s", road) << "cboNeedles" << "NeedlesRetainedPercent" << "0" << "2.5" << save
                                                   << "0" << point.arg("25");
            // A refused digit counts like a refused separator: 1 and 10 are accepted, the last 0
            // would make 100, and the 10 left over is not what was typed. The old 12 is kept.
            QTest::addRow("100 transect, %s", road) << "txtTranLen3" << "TrnsLen1_3" << "12" << "100" << save << "12"
                                                    << QStringLiteral("At most 99 here: \"0\"") + notStored.arg("10");
            QTest::addRow("125 acres, %s", road) << "txtAcres" << "Acres" << "42" << "125" << save << "125" << "";
            // With nothing typed after the separator the digits are the whole number, so 12 is
            // kept and stored, and the message only reports the refused character.
            QTest::addRow("12. acres, %s", road) << "txtAcres" << "Acres" << "42" << "12." << save << "12"
                                                 << "Whole numbers only: \".\" was not entered";
        }
    }

    void numberTypedIntoABoxIsTheOneStored()
    {
        QFETCH(QString, box);
        QFETCH(QString, field);
        QFETCH(QString, old);
        QFETCH(QString, keys);
        QFETCH(bool, save);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        QLineEdit *edit = boxNamed(w, box);
        edit->setText(old);
        QWidget *target = keyTarget(w, box);
        // The keys need a box that really has the focus, because one half of the rows settles the
        // entry by moving the focus away.
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        // The first key must replace the old text. Keys sent before the selection is made would be
        // added to it and give another number.
        QTRY_COMPARE(edit->selectedText().isEmpty(), false);   // as the box selects on entry
        QTest::keyClicks(target, keys);
        // The save is called without moving the focus, so it has to settle the unfinished entry
        // itself before it writes.
        if (save) {
            QVERIFY(SaveInventory(f.state()));
        } else {
            w.txtOrg->setFocus();
            QTRY_VERIFY(w.txtOrg->hasFocus());
        }
        QCOMPARE(edit->text(), kept);
        QCOMPARE(w.lblStatus->text(), message);
        if (save) {
            // A new connection to the inventory file shows what was really written; the working
            // copy could hold the right value without the file having it.
            Connection saved;
            saved.open(f.state().gInventoryFile);
            const QVariant stored = saved.scalar(QStringLiteral("SELECT \"%1\" FROM InventoryArea").arg(field));
            // Acres is compared as text, the other fields as numbers, so that 9 and 9.0 count as
            // equal there.
            if (field == QLatin1String("Acres"))
                QCOMPARE(stored.toString(), kept);
            else
                QCOMPARE(stored.toDouble(), kept.toDouble());
        }
    }

    // The window goes while a box holds a number whose separator it refused: the box's entry,
    // refused as the box loses the focus, says nothing to the window being destroyed.
    void windowGoesWhileABoxHoldsARefusedNumber()
    {
        // The fixture is held by pointer so that the test can destroy it at a chosen moment, while
        // the box still has the focus.
        auto f = std::make_unique<MainWindowFixture>();
        f->openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f->showAndActivate());
        QLineEdit *acres = f->window().txtAcres[0];
        acres->setFocus();
        QTRY_VERIFY(acres->hasFocus());
        // The comma is refused and the digits go in, which leaves 15 in the box and the entry
        // unsettled.
        QTest::keyClicks(acres, QStringLiteral("1,5"));
        QCOMPARE(acres->text(), QStringLiteral("15"));
        // Destroying the window takes the focus from the box and so triggers its entry check.
        // Nothing is compared afterwards; getting through the destruction is the test.
        f.reset();
    }

    void caretAtStartJudgesTheTextItProduces()
    {
        MainWindowFixture f;
        QLineEdit *acres = f.window().txtAcres[0];
        // With the caret in front, a 9 would make 900000, which is over the limit of 99999.
        // Appended at the end it would make 000009, whose value is only 9, so the refusal shows
        // that the caret position is taken into account.
        acres->setText(QStringLiteral("00000"));
        acres->setCursorPosition(0);
        QTest::keyClick(acres, Qt::Key_9);
        QCOMPARE(acres->text(), QStringLiteral("00000"));
        QTest::keyClick(acres, Qt::Key_Backspace);   // never refused, even with nothing before the caret
        QCOMPARE(acres->text(), QStringLiteral("00000"));
    }

    void pasteObeysTheLimit()
    {
        MainWindowFixture f;
        QLineEdit *transect = f.window().txtTranLen1;
        transect->clear();
        // A paste is taken whole or not at all: 123 is over 99, so the box stays empty and is not
        // given the 12 that typing would leave.
        QGuiApplication::clipboard()->setText(QStringLiteral("123"));
        QTest::keySequence(transect, QKeySequence::Paste);
        QCOMPARE(transect->text(), QString());
        QGuiApplication::clipboard()->setText(QStringLiteral("42"));
        QTest::keySequence(transect, QKeySequence::Paste);
        QCOMPARE(transect->text(), QStringLiteral("42"));
    }

    void focusSelectsTheLeadingCharacters()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        // Only the part before the separator is selected on entry, here the 12 of 12.5. Typing 7
        // must still leave 7 and not 7.5, so the unselected tail goes as well.
        w.txtTranLen1->setText(QStringLiteral("12.5"));
        w.txtTranLen1->setFocus();
        QTRY_COMPARE(w.txtTranLen1->selectedText(), QStringLiteral("12"));
        QTest::keyClick(w.txtTranLen1, Qt::Key_7);
        QCOMPARE(w.txtTranLen1->text(), QStringLiteral("7"));
        // A box for free text has no such rule and selects everything, spaces included.
        w.txtAreaLocation->setText(QStringLiteral("North Ridge"));
        w.txtAreaLocation->setFocus();
        QTRY_COMPARE(w.txtAreaLocation->selectedText(), QStringLiteral("North Ridge"));
    }

    // A status message is drawn at once, while the task that shows it holds the event loop,
    // and alone: the grid a save or a calculation changed is drawn once the task is done,
    // not with every message.
    void statusMessageRepaintsTheStatusLineOnly_data()
    {
        QTest::addColumn<StatusMode>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("info") << StatusMode::StatusInfo << "Calculating Loading";
        QTest::newRow("error") << StatusMode::StatusError << "Not a valid date";
        QTest::newRow("clear") << StatusMode::StatusClear << "";
    }
    void statusMessageRepaintsTheStatusLineOnly()
    {
        QFETCH(StatusMode, mode);
        QFETCH(QString, text);
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        // A message is put up first so that the row that clears the line has something to remove.
        w.showStatus(StatusMode::StatusInfo, QStringLiteral("Inventory OK"));
        // Showing the window leaves paint events in the queue. They are let through before the
        // counters are installed, or they would be counted as caused by the message.
        QTest::qWait(50);
        PaintCount status(w.lblStatus);
        PaintCount grid(w.grdPlot->viewport());
        // This only schedules a repaint, which stays pending until the event loop runs.
        w.grdPlot->viewport()->update();   // a change waiting to be drawn
        w.showStatus(mode, text);
        // The event loop has not run since showStatus was called, so a count of 1 means the label
        // was painted inside the call. The grid's count of 0 means its pending repaint was not
        // flushed along with it.
        QCOMPARE(status.paints, 1);
        QCOMPARE(grid.paints, 0);
        // The waiting check runs the event loop, and now the scheduled grid repaint must arrive.
        QTRY_VERIFY(grid.paints > 0);
        QCOMPARE(w.lblStatus->text(), text);
    }

    void keyPreviewClearsStatusAndEnterMovesOn()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        w.txtOrg->setFocus();
        QTRY_VERIFY(w.txtOrg->hasFocus());
        w.showStatus(StatusMode::StatusError, QStringLiteral("Not a valid date"));
        // The key goes to whatever widget has the focus, not to the window, so the message can
        // only vanish if the window sees keys meant for its children.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
        QCOMPARE(w.lblStatus->text(), QString());
        // Return acts here as a move to another control; which one gets the focus is left open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!w.txtOrg->hasFocus());
    }

    void composition_data()
    {
        QTest::addColumn<QStringList>("percents");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("status");
        // Percents go to the three boxes in turn, so a row of six fills them twice. The remainder
        // is 100 less their sum, for example 100 - 60 - 50 = -10, and it is red whenever it is not
        // 0.
        QTest::newRow("60+40") << QStringList{"60", "40", "0"} << "0" << false << "";
        QTest::newRow("60+50") << QStringList{"60", "50", "0"} << "-10" << true
                               << "Can't allocate more than 100 percent";
        QTest::newRow("lone 30") << QStringList{"30", "0", "0"} << "70" << true << "";
        // The first round leaves -10 and the message; the second, 60 and 30, leaves 10 and must
        // take the message away though the remainder is still red.
        QTest::newRow("back under 100 clears the message") << QStringList{"60", "50", "0", "60", "30", "0"} << "10"
                                                            << true << "";
    }

    void composition()
    {
        QFETCH(QStringList, percents);
        QFETCH(QString, left);
        QFETCH(bool, red);
        QFETCH(QString, status);
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        // The species come first, because a percent entered beside an empty species is put back to
        // 0.
        choose(w.cboSpPercent1, QStringLiteral("White fir"));
        choose(w.cboSpPercent2, QStringLiteral("Grand fir"));
        choose(w.cboSpPercent3, QStringLiteral("Subalpine fir"));
        for (int i = 0; i < percents.size(); ++i)
            (i % 3 == 0 ? w.txtPercent1 : i % 3 == 1 ? w.txtPercent2 : w.txtPercent3)->setText(percents[i]);
        QCOMPARE(w.lblPercentMixed->text(), left);
        QCOMPARE(isRed(w.lblPercentMixed), red);
        QCOMPARE(w.lblStatus->text(), status);
        QVERIFY(f.state().gNeedsCalc);
    }

    void speciesChoiceIsWrittenAtOnce()
    {
        // The species and its BRNSpecies record are joined through TSTP, and the tooltip checked
        // below shows both parts, TSTP and the code 005.
        MainWindowFixture f({
            "INSERT INTO Species (SpeciesCode, SpeciesText, BRNSpecies, Use) VALUES ('005', 'Test pine', 'TSTP', -1);",
            "INSERT INTO BRNSpecies (BRNSpecies, KVLSpeciesCode) VALUES ('TSTP', '005');",
        });
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        choose(w.cboSpPercent2, QStringLiteral("Test pine"));
        Recordset &area = f.state().gRsInventoryArea;
        QCOMPARE(area.value(QStringLiteral("Species2")).toString(), QStringLiteral("005"));
        QCOMPARE(area.value(QStringLiteral("Species2Text")).toString(), QStringLiteral("Test pine"));
        QCOMPARE(w.cboSpPercent2->toolTip(), QStringLiteral("Species Code: TSTP(005)"));
        // The working copy holds it, not only the recordset.
        QCOMPARE(f.state().gConnInventory.scalar(QStringLiteral("select Species2 from InventoryArea")).toString(),
                 QStringLiteral("005"));

        // Sets up values for the next choice to reset. Foliage is set to 10 because the diameter
        // boxes are enabled only above 0, and the 40 percent leaves 60.
        w.txtPercent2->setText(QStringLiteral("40"));
        w.cboNeedles->setEditText(QStringLiteral("10"));
        w.txtDBH2->setText(QStringLiteral("12"));
        QCOMPARE(w.lblPercentMixed->text(), QStringLiteral("60"));
        // Choosing no species empties the whole slot: its percent and diameter go to 0, and the
        // remainder returns from 60 to 100.
        choose(w.cboSpPercent2, QStringLiteral("<No Species>"));
        QCOMPARE(w.txtPercent2->text(), QStringLiteral("0"));
        QCOMPARE(w.txtDBH2->text(), QStringLiteral("0"));
        QCOMPARE(w.lblPercentMixed->text(), QStringLiteral("100"));
        // The list entry is not what is shown or stored. The box shows one blank, the text field
        // holds five blanks and the code field one, so code that looks for an empty species cannot
        // compare with an empty string.
        QCOMPARE(w.cboSpPercent2->currentText(), QStringLiteral(" "));
        QCOMPARE(area.value(QStringLiteral("Species2Text")).toString(), QStringLiteral("     "));
        QCOMPARE(area.value(QStringLiteral("Species2")).toString(), QStringLiteral(" "));
        // Start and end are checked separately, which leaves open what stands between them when
        // there is no species.
        QVERIFY(w.cboSpPercent2->toolTip().startsWith(QStringLiteral("Species Code: ")));
        QVERIFY(w.cboSpPercent2->toolTip().endsWith(QStringLiteral("(000)")));
        // The first species differs from the second here: its tooltip is emptied instead of
        // showing the code 000.
        choose(w.cboSpPercent1, QStringLiteral("<No Species>"));
        QCOMPARE(w.cboSpPercent1->toolTip(), QString());
    }

    void suppressedChoicesWriteNothing()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        // Opening the inventory and choosing a species normally writes at once, so the flag is set
        // by hand to imitate a load in progress.
        f.state().gSuppressChange = true;
        choose(w.cboSpPercent1, QStringLiteral("White fir"));
        w.setAgeClassText(QStringLiteral("Aged slash"));
        // Suppression stops the writing but not the display: the tooltip follows the choice all
        // the same.
        QVERIFY(!w.cboSpPercent1->toolTip().isEmpty());
        Recordset &area = f.state().gRsInventoryArea;
        QVERIFY(area.value(QStringLiteral("Species1Text")).toString() != QStringLiteral("White fir"));
        QVERIFY(area.value(QStringLiteral("AgeClassText")).toString() != QStringLiteral("Aged slash"));

        // The same choice is repeated with the flag off, so that the missing write above can be
        // put down to the flag alone.
        f.state().gSuppressChange = false;
        w.setAgeClassText(QStringLiteral("Aged slash"));
        QCOMPARE(f.state().gConnInventory.scalar(QStringLiteral("select AgeClassText from InventoryArea")).toString(),
                 QStringLiteral("Aged slash"));
        QCOMPARE(w.ageClassPosition(), 3);
    }

    void speciesGateRefusesEveryKey()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        // With no species beside it the percent box refuses each key sent, even Backspace, which
        // the other numeric boxes always let through. The 0 therefore stays.
        w.cboSpPercent1->setEditText(QString());
        w.txtPercent1->setText(QStringLiteral("0"));
        w.txtPercent1->setCursorPosition(1);
        QTest::keyClicks(w.txtPercent1, QStringLiteral("5"));
        QTest::keyClick(w.txtPercent1, Qt::Key_Backspace);
        QCOMPARE(w.txtPercent1->text(), QStringLiteral("0"));

        // Once a species is chosen the ordinary limit applies, and 1000 stops at 100.
        choose(w.cboSpPercent1, QStringLiteral("White fir"));
        w.txtPercent1->clear();
        QTest::keyClicks(w.txtPercent1, QStringLiteral("1000"));
        QCOMPARE(w.txtPercent1->text(), QStringLiteral("100"));

        // A percent arriving without a species is put back to 0 with a message.
        w.cboSpPercent3->setEditText(QStringLiteral(" "));
        // Text set from code passes by the key check, so this reaches the change handler, which
        // has to catch the missing species itself.
        w.txtPercent3->setText(QStringLiteral("20"));
        QCOMPARE(w.txtPercent3->text(), QStringLiteral("0"));
        QCOMPARE(w.lblStatus->text(), QStringLiteral("You must enter a species first"));
    }

    void foliageEnablesTheDbhBoxes_data()
    {
        QTest::addColumn<QString>("foliage");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("ten") << "10" << true;
    }

    void foliageEnablesTheDbhBoxes()
    {
        QFETCH(QString, foliage);
        QFETCH(bool, enabled);
        MainWindowFixture f;
        MainWindow &w = f.window();
        // The boxes are first enabled by 50, so that the rows with zero and empty text must really
        // disable them again and cannot pass on the starting state.
        w.cboNeedles->setEditText(QStringLiteral("50"));
        w.cboNeedles->setEditText(foliage);
        for (QLineEdit *dbh : {w.txtDBH1, w.txtDBH2, w.txtDBH3})
            QCOMPARE(dbh->isEnabled(), enabled);
    }

    void dateRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("status");
        // Text that is no date stays in the box as typed, with a message, so the user can correct
        // it. The readable forms are rewritten with the month first and two digits for month and
        // day.
        QTest::newRow("letters") << "abc" << "abc" << "Not a valid date";
        QTest::newRow("one-digit parts") << "3/5/2004" << "03/05/2004" << "";
        QTest::newRow("stored form") << "2004-03-05" << "03/05/2004" << "";
        QTest::newRow("emptied box means no date") << "" << "" << "";
    }

    void dateRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, status);
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        // The date is judged when the box loses the focus, so the box must have had it first.
        w.txtDate->setFocus();
        QTRY_VERIFY(w.txtDate->hasFocus());
        w.txtDate->setText(typed);
        w.txtOrg->setFocus();
        QTRY_VERIFY(!w.txtDate->hasFocus());
        QCOMPARE(w.txtDate->text(), shown);
        QCOMPARE(w.lblStatus->text(), status);
    }

    void dateIsReadInOneForm()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        // Typed but not yet left, the box still reads as the shown form.
        w.txtDate->setText(QStringLiteral("2004-3-5"));
        // Reading the control goes through the same date rule as leaving the box, so a save made
        // in mid-entry gets the shown form.
        QCOMPARE(w.controlText(AreaControl::Date), QStringLiteral("03/05/2004"));
        w.setControlText(AreaControl::Date, QStringLiteral("2004-03-05"));
        QCOMPARE(w.txtDate->text(), QStringLiteral("03/05/2004"));
        // Text that cannot be read as a date is returned unchanged and not as an empty value.
        w.txtDate->setText(QStringLiteral("soon"));
        QCOMPARE(w.controlText(AreaControl::Date), QStringLiteral("soon"));
    }

    void calendar()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        // An unreadable date gives the calendar nothing to start from, so it opens on today.
        // Closing it with the button leaves the text in the box alone.
        w.txtDate->setText(QStringLiteral("xyz"));
        w.cmdCalendar->click();
        QVERIFY(w.calDate->isVisible());
        QCOMPARE(w.cmdCalendar->text(), QStringLiteral("Close Calendar"));
        QCOMPARE(w.calDate->selectedDate(), QDate::currentDate());
        w.cmdCalendar->click();
        QVERIFY(!w.calDate->isVisible());
        QCOMPARE(w.cmdCalendar->text(), QStringLiteral("Calendar..."));
        QCOMPARE(w.txtDate->text(), QStringLiteral("xyz"));

        w.cmdCalendar->click();
        // The signal of a click on a day is sent directly. Picking a day does three things: it
        // fills the box, hides the calendar and restores the button's caption.
        emit w.calDate->clicked(QDate(2004, 3, 5));
        QCOMPARE(w.txtDate->text(), QStringLiteral("03/05/2004"));
        QVERIFY(!w.calDate->isVisible());
        QCOMPARE(w.cmdCalendar->text(), QStringLiteral("Calendar..."));
    }

    void layoutPerInventoryType_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QList<double>>("breaks");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("classes");
        QTest::newRow("planar intercept") << 1 << "" << QList<double>{0, 0, 0} << "Planar Intercept Inventory" << 4;
        // In the photo series rows the number of classes is one more than the breaks that are not
        // 0: 6 and 9 give three, no breaks give one. The planar row expects four although its
        // breaks are all 0.
        QTest::newRow("single book") << 2 << "SB" << QList<double>{6, 9, 0} << "Photo Series Inventory - Single Book" << 3;
        QTest::newRow("several books") << 2 << "MB" << QList<double>{0, 0, 0} << "Photo Series Inventory - Multiple Book"
                                       << 1;
    }

    void layoutPerInventoryType()
    {
        QFETCH(int, kind);
        QFETCH(QString, mode);
        QFETCH(QList<double>, breaks);
        QFETCH(QString, label);
        QFETCH(int, classes);
        MainWindowFixture f;
        MainWindow &w = f.window();
        // Starts on another tab, so that the return to the first one is a real effect of opening
        // the inventory.
        w.tabMain->setCurrentIndex(1);
        f.openNewInventory(InventoryKind(kind), mode, breaks[0], breaks[1], breaks[2]);
        const bool planar = kind == 1;
        QCOMPARE(w.lblFileType->text(), label);
        QCOMPARE(f.state().gLargeClassCount, classes);
        QCOMPARE(w.tabMain->currentIndex(), 0);
        QCOMPARE(w.tabResults->currentIndex(), 0);
        QVERIFY(f.state().gNeedsCalc);
        QVERIFY(w.mnuCalc->isEnabled() && w.barButton(QStringLiteral("Calc"))->isEnabled());
        // The window is not shown in this test, and isVisible would be false for all its widgets.
        // isHidden tells whether the widget itself was hidden.
        QCOMPARE(w.eleBot->isHidden(), !planar);
        QCOMPARE(w.cmdAddMaterial->isHidden(), !planar);
        QCOMPARE(w.freBreaks->isHidden(), !planar);
        QCOMPARE(w.freTransects->isHidden(), !planar);
        QCOMPARE(w.cboAgeClass->isHidden(), !planar);
        QCOMPARE(w.chk3PlusLens->isHidden(), !planar);
        QVERIFY(!w.cboNeedles->isHidden() && !w.txtAcres[0]->isHidden() && w.txtAcres[1]->isHidden());
        QCOMPARE(w.mnuImport->isVisible(), planar);
        // The report items' enabling is the layout table's (tested with it); the commands
        // hold them disabled while no report can run.
        QCOMPARE(w.grdPlot->isColumnHidden(plotColumn("TrnsSlope")), !planar);
        // The columns for photos and stems per class belong to the photo series and those for
        // transects to the planar inventory, so the two kinds must hide opposite sets.
        QCOMPARE(w.grdPlot->isColumnHidden(plotColumn("PhotoLabel")), planar);
        QCOMPARE(w.grdPlot->isColumnHidden(plotColumn("TPABrk1")), planar);
        QVERIFY(!w.grdPlot->isColumnHidden(plotColumn("WoodyTonsPerAcre")));
        // The four class columns lie side by side from TPABrk4 on, and those past the class count
        // are hidden. With three classes offsets 0 to 2 show and offset 3 does not; a planar
        // inventory hides all four.
        for (int k = 0; k < 4; ++k)
            QCOMPARE(w.grdPlot->isColumnHidden(plotColumn("TPABrk4") + k), planar || k >= classes);
        if (planar) {
            QCOMPARE(w.grdPlot->model()->headerData(plotColumn("WoodyTonsPerAcre"), Qt::Horizontal).toString(),
                     QStringLiteral("Shrub\n(t/ac)"));
            QVERIFY(!w.tabResults->isTabEnabled(3));
        } else if (classes == 3) {
            // The last class has no upper limit and starts just above the last break, so a break
            // at 9 gives the heading 9.1"+.
            QCOMPARE(w.grdPlot->model()->headerData(plotColumn("TPABrk6"), Qt::Horizontal).toString(),
                     QStringLiteral("\n9.1\"+\n(t/ac)"));
        }
    }

    void activationRecomputesPercentLeft_data()
    {
        QTest::addColumn<QStringList>("percents");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("red");
        QTest::newRow("40 35 25") << QStringList{"40", "35", "25"} << "0" << false;
        // An empty percent box counts as 0, so 40 alone leaves 60.
        QTest::newRow("40 alone") << QStringList{"40", "", ""} << "60" << true;
    }

    void activationRecomputesPercentLeft()
    {
        QFETCH(QStringList, percents);
        QFETCH(QString, left);
        QFETCH(bool, red);
        MainWindowFixture f;
        MainWindow &w = f.window();
        // Set while changes are suppressed, as loading an inventory does.
        w.txtPercent1->setText(percents[0]);
        w.txtPercent2->setText(percents[1]);
        w.txtPercent3->setText(percents[2]);
        // Activation lifts the suppression and works out the remainder anew, because the boxes
        // filled while it was in force did not trigger the calculation.
        w.activate();
        QVERIFY(!f.state().gSuppressChange);
        QVERIFY(w.isActivated());
        QCOMPARE(w.lblPercentMixed->text(), left);
        QCOMPARE(isRed(w.lblPercentMixed), red);
    }

    void logLengthsSwitch()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QAbstractItemModel *model = w.grdMaterial->model();
        // Counts the length columns by the L at the start of their headings and skips the hidden
        // ones. The headings remain in the model either way, so the view has to be asked as well.
        auto lengthsShown = [&] {
            int shown = 0;
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->headerData(c, Qt::Horizontal).toString().startsWith(QLatin1Char('L')) && !w.grdMaterial->isColumnHidden(c))
                    ++shown;
            return shown;
        };
        w.chk3PlusLens->setChecked(true);
        QCOMPARE(lengthsShown(), 20);
        w.chk3PlusLens->setChecked(false);
        QCOMPARE(lengthsShown(), 0);
        QVERIFY(!w.mnuPCGraphs->isEnabled());
        QCOMPARE(w.controlText(AreaControl::ThreePlusLens), QStringLiteral("0"));
        // Setting the box by its control text, as a loaded inventory would, must show the same 20
        // columns as ticking it.
        w.setControlText(AreaControl::ThreePlusLens, QStringLiteral("1"));
        QCOMPARE(lengthsShown(), 20);
    }

    void boundPlotsShowTheirPieces()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        AppState &s = f.state();
        // The rows are put straight into the working copy, so the plot recordset does not know of
        // them until it is queried again. The piece takes the plot's ID by a lookup, since the key
        // is not given in the insert.
        s.gConnInventory.exec(QStringLiteral("insert into Plot (PlotNumber) values (1), (2)"));
        s.gConnInventory.exec(QStringLiteral("insert into Material3Plus (PlotID, Species, Dia1) "
                                             "select ID, 'White fir  ', 5 from Plot where PlotNumber = 1"));
        s.gRsPlot.requery();
        s.gRsPlot.moveFirst();
        w.bindPlotGrid(&s.gRsPlot);
        // There are two plots but only one piece. Binding the plot grid must also fill the
        // material grid, with no separate call for it.
        QCOMPARE(w.grdPlot->model()->rowCount(), 2);
        QCOMPARE(w.grdMaterial->model()->rowCount(), 1);
    }

    // The notes window edits the inventory area's Notes: it opens on them, what was typed is
    // in the working copy once it closes (by Close or by the title bar), where the reports
    // read it, the inventory is changed, and Save writes the notes to the file.
    void notesAreTheInventorysNotes_data()
    {
        QTest::addColumn<bool>("toolbar");
        QTest::addColumn<bool>("titleBar");
        QTest::newRow("Notes button, Close") << false << false;
        QTest::newRow("Notes button, title-bar box") << false << true;
        QTest::newRow("toolbar, Close") << true << false;
    }
    void notesAreTheInventorysNotes()
    {
        QFETCH(bool, toolbar);
        QFETCH(bool, titleBar);
        MainWindowFixture f;
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        MainWindow &w = f.window();
        AppState &s = f.state();
        // The notes are written through the recordset, and update() is what passes the value on to
        // the working copy.
        s.gRsInventoryArea.setValue(QStringLiteral("Notes"), QStringLiteral("Burned in 2019"));
        s.gRsInventoryArea.update();
        // A new inventory already waits for a calculation. Both the flag and the command are
        // switched off, so that finding them on later proves that the notes caused it.
        s.gNeedsCalc = false;
        w.setCalcEnabled(false);
        const auto openNotes = [&] {
            if (toolbar)
                w.barButton(QStringLiteral("Notes"))->trigger();
            else
                QTest::mouseClick(w.cmdNotes, Qt::LeftButton);
        };

        QString shown;
        // The handler is set up before the window is opened, because opening a modal window does
        // not return until it is closed. The handler types and closes from inside that call.
        whenModalShows<NotesWindow>([&](NotesWindow *notes) {
            shown = notes->txtNotes->toPlainText();
            // The caret is moved to the end so that the typed text follows the old notes.
            notes->txtNotes->moveCursor(QTextCursor::End);
            QTest::keyClicks(notes->txtNotes, QStringLiteral("; check plot 4"));
            if (titleBar)
                notes->close();
            else
                notes->cmdClose->click();
        });
        openNotes();
        QCOMPARE(shown, QStringLiteral("Burned in 2019"));
        const QString typed = QStringLiteral("Burned in 2019; check plot 4");
        QCOMPARE(s.gConnInventory.scalar(QStringLiteral("SELECT Notes FROM InventoryArea")).toString(), typed);
        QCOMPARE(s.gRsInventoryArea.value(QStringLiteral("Notes")).toString(), typed);
        QVERIFY(s.gNeedsCalc);
        QVERIFY(w.calcEnabled());

        // The second visit changes nothing and only reads, to show that the window opens on the
        // edited notes and not on the earlier ones.
        whenModalShows<NotesWindow>([&](NotesWindow *notes) {
            shown = notes->txtNotes->toPlainText();
            notes->cmdClose->click();
        });
        openNotes();
        QCOMPARE(shown, typed);

        QVERIFY(SaveCommand(s));
        // The file is read through its own connection, because the working copy already held the
        // notes before the save.
        Connection saved;
        saved.open(s.gInventoryFile);
        QCOMPARE(saved.scalar(QStringLiteral("SELECT Notes FROM InventoryArea")).toString(), typed);
    }

    void speciesListsFollowTheSpeciesInUse()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        w.setControlText(AreaControl::SpPercent1, QStringLiteral("Grand fir"));
        // The species is switched off in the lookup database behind the recordset, so the
        // recordset is queried again before the lists are rebuilt from it.
        f.state().gConnLookup.exec(QStringLiteral("update Species set Use = 0 where SpeciesText = 'Grand fir'"));
        f.state().gRsSpecies.requery();
        w.rebuildSpeciesLists();
        QVERIFY(!entries(w.cboSpPercent2).contains(QStringLiteral("Grand fir")));
        QVERIFY(!pickListEntries(w.lstSpecies).contains(QStringLiteral("Grand fir")));
        // The inventory's choice stays shown, though no longer offered.
        QCOMPARE(w.cboSpPercent1->currentText(), QStringLiteral("Grand fir"));
    }

    void flatLookOnceAndHoverColours()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        const QString sheet = qApp->styleSheet();
        QVERIFY(sheet.contains(QStringLiteral("flatButton")));
        // Applying the look again, to the window or to a part of it, must not add its rules to the
        // application's sheet a second time.
        ApplyFlatLook(&w);
        ApplyFlatLook(w.tabMain);
        QCOMPARE(qApp->styleSheet(), sheet);

        // The events are sent to the button directly, so the test does not depend on where the
        // mouse pointer is. Entering sets one pair of colours and leaving puts the resting pair
        // back.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(w.cmdAddPlot, &enter);
        QVERIFY(w.cmdAddPlot->styleSheet().contains(QStringLiteral("#ffffc0")));
        QVERIFY(w.cmdAddPlot->styleSheet().contains(QStringLiteral("#ff8000")));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w.cmdAddPlot, &leave);
        QVERIFY(w.cmdAddPlot->styleSheet().contains(QStringLiteral("#c0c0ff")));
        QVERIFY(w.cmdAddPlot->styleSheet().contains(QStringLiteral("#000000")));
    }

    void closeSequence_data()
    {
        QTest::addColumn<bool>("activated");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("saveFails");
        // A window that was never activated closes without a question, so the answer in this row
        // goes unused.
        QTest::newRow("never activated") << false << MsgAnswer::Yes << true << false << false;
        QTest::newRow("yes") << true << MsgAnswer::Yes << true << true << false;
        QTest::newRow("no") << true << MsgAnswer::No << true << false << false;
        QTest::newRow("cancel") << true << MsgAnswer::Cancel << false << false << false;
        // A failed save has the same outcome as Cancel: the window stays open, so the changes are
        // not lost.
        QTest::newRow("yes, but the save fails") << true << MsgAnswer::Yes << false << false << true;
    }

    void closeSequence()
    {
        QFETCH(bool, activated);
        QFETCH(MsgAnswer, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        QFETCH(bool, saveFails);
        MainWindowFixture f;
        MainWindow &w = f.window();
        f.openNewInventory(InventoryKind::PlanarIntercept);
        // The path lies in a folder that does not exist, so the file cannot be created and the
        // save fails.
        if (saveFails)
            f.state().gInventoryFile = f.folder.file(QStringLiteral("no-such-folder/x.ki3"));
        if (activated)
            w.activate();
        // The answer has to be waiting before close() is called, since the question is asked and
        // answered inside that call.
        f.folder.dialogs.queueAnswer(answer);
        SetNeedsCalc(f.state());   // a pending calculation is never offered here

        const bool closed = w.close();
        QCOMPARE(closed, closes);
        const QStringList asked = f.folder.dialogs.messages();
        QCOMPARE(asked.contains(QStringLiteral("Save Changes?")), activated);
        QVERIFY(!asked.join(QLatin1Char('\n')).contains(QStringLiteral("Calculate")));
        QCOMPARE(QFile::exists(f.state().gInventoryFile), saved);
        // The last file is remembered for each activated window, even if the closing is then
        // cancelled or the save fails.
        QCOMPARE(f.folder.settings->contains(QStringLiteral("LastInterceptFile")), activated);
        if (activated)
            QCOMPARE(f.folder.settings->get(QStringLiteral("LastInterceptFile")), f.state().gInventoryFile);
        // The lookup database is closed only when the window really goes; a window that stays open
        // still needs it.
        QCOMPARE(f.state().gConnLookup.isOpen(), !closes);
    }

    // "Print Piece Count Graphs" follows the log-lengths box whenever an inventory's values
    // reach it, also when the box keeps its state (no click, no change signal).
    void pieceCountGraphsFollowTheLoadedLogLengths()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        QVERIFY(w.mnuPCGraphs->isEnabled());   // enabled at the window's load
        QCOMPARE(w.chk3PlusLens->checkState(), Qt::Unchecked);
        f.openNewInventory(InventoryKind::PlanarIntercept);
        // The box is already clear, so this sends no change signal, and the menu item can only be
        // disabled by the setting of the text itself.
        w.setControlText(AreaControl::ThreePlusLens, QStringLiteral("0"));
        QVERIFY(!w.mnuPCGraphs->isEnabled());
        w.setControlText(AreaControl::ThreePlusLens, QStringLiteral("1"));
        QVERIFY(w.mnuPCGraphs->isEnabled());
        w.setControlText(AreaControl::ThreePlusLens, QStringLiteral("0"));
        QVERIFY(!w.mnuPCGraphs->isEnabled());
        f.openNewInventory(InventoryKind::PhotoSeries, QStringLiteral("SB"), 6, 9, 0);
        w.setControlText(AreaControl::ThreePlusLens, QStringLiteral("1"));
        QVERIFY(!w.mnuPCGraphs->isEnabled());   // no piece counts in a photo series
    }

    // Under each paged chart: the paging buttons at the left, previous first, the stack box
    // at the right.
    void chartStripsPageLeftStackRight()
    {
        MainWindowFixture f;
        MainWindow &w = f.window();
        QCheckBox *stacks[4] = {w.chkStackFines, w.chkStackLarge, w.chkStackPC, w.chkStackLive};
        for (int i = 0; i < 4; ++i) {
            QWidget *page = stacks[i]->parentWidget();
            // The page is not on screen and so has not been laid out. It gets a size and its
            // layout is run by hand, or the positions below would mean nothing.
            page->resize(900, 500);
            page->layout()->activate();
            // Positions are converted to the page's coordinates, because the buttons and the stack
            // box may have different parents and their own x values could not be compared.
            const int previous = w.cmdPrevPlot[i]->mapTo(page, QPoint()).x();
            const int next = w.cmdNextPlot[i]->mapTo(page, QPoint()).x();
            const int stack = stacks[i]->mapTo(page, QPoint()).x();
            QVERIFY2(previous < next && next < stack,
                     qPrintable(QStringLiteral("strip %1: %2 %3 %4").arg(i).arg(previous).arg(next).arg(stack)));
        }
    }

    // The window's load leaves "Rotten" out of the composition lists; the lists rebuilt
    // after the preferences offer every species in use, "Rotten" included.
    void rottenIsOfferedAfterThePreferences()
    {
        // The statement puts the species in use before the window loads, so only the rule of the
        // load itself can keep it out of the lists.
        MainWindowFixture f({"UPDATE Species SET Use = -1 WHERE SpeciesText = 'Rotten';"});
        MainWindow &w = f.window();
        // Guards the next check: in an empty list "Rotten" would be missing too.
        QVERIFY(entries(w.cboSpPercent1).size() > 1);
        QCOMPARE(w.cboSpPercent1->findText(QStringLiteral("Rotten")), -1);
        w.rebuildSpeciesLists();
        for (QComboBox *box : {w.cboSpPercent1, w.cboSpPercent2, w.cboSpPercent3})
            QVERIFY(box->findText(QStringLiteral("Rotten")) >= 0);
        QCOMPARE(w.cboSpPercent1->itemText(0), QStringLiteral("<No Species>"));
    }
};

// Supplies the main function with the application object that widgets need. The class is declared
// in a source file, so its generated meta object code is included after it.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
