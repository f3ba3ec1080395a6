/*
 * Runs ValidateData on a newly opened inventory behind a fake main window and compares the
 * messages it hands to the view, line by line, with the expected ones. A test that validates
 * builds its own Inventory, whose parameter boxes raise no message, then adds plots and piece
 * rows, spoils some values and calls run. Plots come before their pieces, because a piece refers
 * to the ID that addPlot returns. The outcome shows in three places: the lines given to the
 * recording view, the returned error flag, and the status text on the fake window, which reads
 * InventoryOk after a run with nothing to list.
 */
#include "inventory/WorkingCopy.h"
#include "validate/ValidateData.h"
#include "validate/ErrorWindow.h"
#include "validate/ValueRanges.h"
#include "support/FakeMainWindow.h"
#include "support/TestProgramFolder.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtTest>

using namespace brn;
using namespace brn::ValidationText;

// Makes InventoryKind usable as a column of a test data table, which stores its cells as QVariant.
// The macro has to stand outside every namespace, hence the qualified name.
Q_DECLARE_METATYPE(brn::InventoryKind)

namespace {

// Stands in for the error window and keeps each list in the order it was shown. An empty lists
// member therefore means that nothing was shown at all, which is a different outcome from showing
// an empty text.
struct RecordingView : ErrorListView {
    QStringList lists;
    void showErrorList(const QString &list) override { lists << list; }
};

// A new planar-intercept inventory whose parameter block passes every check.
struct Inventory {
    TestProgramFolder f;
    RecordingView view;

    // The kind is put into the state before DBOpen, so the open already works with it. The box
    // texts are written after the open, so they are what the checks read unless a test replaces
    // them.
    explicit Inventory(InventoryKind type = InventoryKind::PlanarIntercept)
    {
        f.state.gInventoryType = type;
        DBOpen(f.state, true);
        auto &t = f.window->texts;
        // All four lengths are above zero because a planar-intercept inventory with a transect
        // reading 0 is given the TransectZero message.
        t[AreaControl::TranLen1] = t[AreaControl::TranLen2] = t[AreaControl::TranLen3] = t[AreaControl::TranLen4] = "10";
        // Foliage 0 silences the composition checks except those for a percent out of range or a
        // total over 100, so no species has to be entered here.
        t[AreaControl::Needles] = "0";
        // The three class breaks must not decrease; 6, 9, 20 satisfies that.
        t[AreaControl::LrgeWdyBp1] = "6";
        t[AreaControl::LrgeWdyBp2] = "9";
        t[AreaControl::LrgeWdyBp3] = "20";
        // "0" means piece lengths were not entered, which switches off the length checks. Tests
        // that need them write "1" here.
        t[AreaControl::ThreePlusLens] = "0";
    }
    // Returns the row ID given by the database, not the plot number. Pieces must be tied to this
    // ID, and the two differ as soon as plots are created out of number order.
    qint64 addPlot(double number)
    {
        const QSqlQuery q = f.state.gConnInventory.exec(QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (?)"), {number});
        // The insert goes past the recordset, so it has to be queried again before the new plot
        // shows up in it.
        f.state.gRsPlot.requery();
        return q.lastInsertId().toLongLong();
    }
    // Diameters and lengths left out of the insert stay Null.
    void addPiece(const QVariant &plotId, const QVariant &species, const QString &assignments = QString())
    {
        // The plot ID is taken as a QVariant so that a test can also store Null or the ID of no
        // plot.
        f.state.gConnInventory.exec(QStringLiteral("INSERT INTO Material3Plus (PlotID, species) VALUES (?, ?)"), {plotId, species});
        // Fetches the row just inserted, which has the highest ID as long as no test writes IDs
        // itself.
        const QVariant id = f.state.gConnInventory.scalar(QStringLiteral("SELECT max(ID) FROM Material3Plus"));
        QString nulls;
        // Sets all 20 diameter and length pairs to Null explicitly. Every pass ends in a comma, so
        // the statement needs one more assignment after the loop, and TPABkr4 = 0 supplies it.
        for (int k = 1; k <= 20; ++k)
            nulls += QStringLiteral("Dia%1 = NULL, Len%1 = NULL, ").arg(k);
        f.state.gConnInventory.exec(QStringLiteral("UPDATE Material3Plus SET ") + nulls + QStringLiteral("TPABkr4 = 0 WHERE ID = ?"), {id});
        // The assignments run as a second update, after the Nulls, so the slots they name win and
        // the rest stay Null. The text is pasted into the SQL as it stands and must be a valid SET
        // list.
        if (!assignments.isEmpty())
            f.state.gConnInventory.exec(QStringLiteral("UPDATE Material3Plus SET ") + assignments + QStringLiteral(" WHERE ID = ?"), {id});
    }
    // A row as the grid and the import store it: every diameter and length a number (0
    // where none was entered), then the assignments.
    void addNumericPiece(const QVariant &plotId, const QVariant &species, const QString &assignments = QString())
    {
        // Names only the plot and the species, so the zeros in the other columns come from the
        // table itself. This is the difference from addPiece, which overwrites them with Nulls.
        f.state.gConnInventory.exec(QStringLiteral("INSERT INTO Material3Plus (PlotID, species) VALUES (?, ?)"), {plotId, species});
        if (!assignments.isEmpty())
            f.state.gConnInventory.exec(QStringLiteral("UPDATE Material3Plus SET ") + assignments
                                            + QStringLiteral(" WHERE ID = (SELECT max(ID) FROM Material3Plus)"));
    }
    // Validates once and returns the messages of the last list shown, without their terminators.
    // The result is also empty when nothing was shown, so a test that cares about the difference
    // looks at view.lists itself.
    QStringList run(bool *hasErrors = nullptr)
    {
        const bool errors = ValidateData(f.state, view);
        if (hasErrors)
            *hasErrors = errors;
        if (view.lists.isEmpty())
            return {};
        // Every message ends in a carriage return, so "a\rb\r" splits into "a", "b" and an empty
        // rest. That rest is dropped below; a missing final terminator would cost the last message
        // and fail the comparison.
        QStringList lines = view.lists.last().split(u'\r');
        lines.removeLast();
        return lines;
    }
};

}

// Qt Test runs each private slot as a test and calls a slot whose name ends in _data first, to
// fill the table for the slot without that ending.
class TestValidateData : public QObject {
    Q_OBJECT
private slots:
    void photoSeriesWithAPlotIsOk()
    {
        Inventory inv(InventoryKind::PhotoSeries);
        // A transect of 0 would be an error in a planar-intercept inventory; in a photo series it
        // must pass without a message.
        inv.f.window->texts[AreaControl::TranLen1] = "0";
        inv.addPlot(1);
        // Starts as the opposite of the expected answer, so the check below can pass only if the
        // run really delivered false.
        bool errors = true;
        QVERIFY(inv.run(&errors).isEmpty());
        QVERIFY(!errors);
        // run also returns an empty list for an empty text, so this confirms that the view was not
        // called at all.
        QVERIFY(inv.view.lists.isEmpty());
        QCOMPARE(inv.f.window->statusText, InventoryOk);
        QCOMPARE(inv.f.window->statusMode, StatusMode::StatusInfo);
    }

    void noPlotsIsListedForEitherType()
    {
        // A new Inventory per pass keeps the status text and the shown lists of one kind out of
        // the check of the other.
        for (InventoryKind type : {InventoryKind::PhotoSeries, InventoryKind::PlanarIntercept}) {
            Inventory inv(type);
            // A marker text: if it is still there after the run, validation with errors has left
            // the status line alone and has not announced success.
            inv.f.window->statusText = "untouched";
            bool errors = false;
            QCOMPARE(inv.run(&errors), QStringList{NoPlots});
            QVERIFY(errors);
            QCOMPARE(inv.f.window->statusText, QStringLiteral("untouched"));
        }
    }

    void piecesAreListedInPlotIdOrderAndNullsBecomeZero()
    {
        Inventory inv;
        // Switches the length checks on, so a diameter without a length and a length without a
        // diameter are both listed.
        inv.f.window->texts[AreaControl::ThreePlusLens] = "1";
        const qint64 first = inv.addPlot(5);    // created first, numbered last
        const qint64 second = inv.addPlot(1);
        // The piece of the second plot is inserted first, yet its messages are expected last:
        // neither insertion order nor plot number decides, but the plot ID.
        inv.addPiece(second, "Pine  ", "Dia1 = 3");
        inv.addPiece(first, "DF  ");
        inv.addPiece(first, QVariant(), "Len2 = 7");
        const QString p5 = QStringLiteral("Plot: 5, 3.1\" + Material for Species: ");
        const QString p1 = QStringLiteral("Plot: 1, 3.1\" + Material for Species: ");
        // Species keep their trailing blanks, so "DF  " followed by " - " shows three blanks. The
        // row without a species has length 7 in slot 2 and gets two lines, one for the species and
        // one for the diameter. Pine with diameter 3 is both below 4 and without a length.
        QCOMPARE(inv.run(), (QStringList{p5 + "DF   - No Diameters Entered", p5 + " - Missing Species for Length 2",
                                         p5 + " - Missing Diameter for Length 2",
                                         p1 + "Pine   - Diameter less than 4 inches for Diameter 1",
                                         p1 + "Pine   - Missing Length for Diameter 1"}));
        // Looks at the raw list, because run has already cut it up: messages are divided by
        // carriage returns alone, and the last one has its terminator too.
        QCOMPARE(inv.view.lists.last().count(u'\n'), 0);
        QVERIFY(inv.view.lists.last().endsWith(u'\r'));
        // The run also writes to the table: Nulls must have become stored zeros, checked here in
        // the first and last of the 20 slots.
        const QVariant nulls = inv.f.state.gConnInventory.scalar(
            QStringLiteral("SELECT count(*) FROM Material3Plus WHERE Dia20 IS NULL OR Len20 IS NULL OR Dia1 IS NULL OR Len1 IS NULL"));
        QCOMPARE(nulls.toInt(), 0);
    }

    void currentPlotStaysWhereItWas()
    {
        Inventory inv;
        const qint64 a = inv.addPlot(1);
        inv.addPlot(2);
        inv.addPlot(3);
        inv.addPiece(a, "DF", "Dia1 = 10");
        // Positions count from 0, so 2 is the third plot, numbered 3. Both the position and the
        // plot found there must survive the run, whatever the checks read in between.
        inv.f.state.gRsPlot.setPosition(2);
        inv.run();
        QCOMPARE(inv.f.state.gRsPlot.position(), 2);
        QCOMPARE(inv.f.state.gRsPlot.value("PlotNumber").toDouble(), 3.0);
    }

    void orphanPieceRowsAreListedAndZeroed()
    {
        Inventory inv;
        inv.addPlot(1);
        // Under a plot, a species without diameters would give "No Diameters Entered". A row that
        // belongs to no plot gets just the one line about that.
        inv.addPiece(999, "DF  ");
        inv.addPiece(QVariant(), "Oak");
        bool errors = false;
        // A row without a plot ID sorts first.
        QCOMPARE(inv.run(&errors), (QStringList{"- 3.1\" + Material for Species: Oak - Row belongs to no plot (Plot ID none)",
                                               "- 3.1\" + Material for Species: DF   - Row belongs to no plot (Plot ID 999)"}));
        QVERIFY(errors);
        // Rows without a plot take part in the zeroing too, although the checks of their pieces
        // are skipped.
        QCOMPARE(inv.f.state.gConnInventory.scalar("SELECT count(*) FROM Material3Plus WHERE Dia5 IS NULL").toInt(), 0);
    }

    // Zeros that cannot be stored are said once; every row is still checked, Nulls read as 0.
    void zerosThatCannotBeStoredAreListedAfterTheRows()
    {
        Inventory inv;
        const qint64 plot = inv.addPlot(3);
        // Dia1 = 2 shows that a row is still judged after its zeros were refused; its Null lengths
        // and other diameters must read as 0 and add no message.
        inv.addPiece(plot, "DF", "Dia1 = 2");
        inv.addPiece(plot, "WF", "Dia1 = '12 in'");
        // Makes every later update of a piece row fail with a known text. It has to come after the
        // addPiece calls, which update the table themselves.
        inv.f.state.gConnInventory.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON Material3Plus BEGIN SELECT RAISE(ABORT, 'disk refused'); END"));
        bool errors = false;
        const QStringList lines = inv.run(&errors);
        QVERIFY(errors);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Plot: 3, 3.1\" + Material for Species: DF - Diameter less than 4 inches for Diameter 1"));
        QCOMPARE(lines[1], QStringLiteral("Plot: 3, 3.1\" + Material for Species: WF - Diameter 1 holds \"12 in\", which is not a number."));
        // Only the start and the trigger's own text are compared, as the words around them come
        // from the database driver.
        QVERIFY2(lines[2].startsWith("- 3.1\" + Material zeros could not be saved: ") && lines[2].contains("disk refused"),
                 qPrintable(lines[2]));
        // Both rows still hold Null, which proves that the zeros were used for judging without
        // having been stored.
        QCOMPARE(inv.f.state.gConnInventory.scalar("SELECT count(*) FROM Material3Plus WHERE Len1 IS NULL").toInt(), 2);
    }

    void pendingGridEditsAreCommittedFirst()
    {
        Inventory inv;
        inv.addPlot(1);
        inv.run();
        // The fake window counts the commits asked of it. One run must ask for exactly one, so
        // that a value still being typed in the grid is in the table.
        QCOMPARE(inv.f.window->gridCommits, 1);
    }

    void failuresAreErrorsNeverOk_data()
    {
        QTest::addColumn<QString>("breakage");
        // Just the beginning of the message is given, because what follows "Error: " depends on
        // where the failure arose.
        QTest::addColumn<QString>("expectedStart");
        QTest::newRow("no piece table") << "drop" << "- 3.1\" + Material could not be read: Error: ";
        QTest::newRow("no area record") << "area" << "- The inventory could not be checked: Error: ";
        QTest::newRow("no main window") << "window" << "- The inventory could not be checked: Error: ";
    }
    void failuresAreErrorsNeverOk()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, expectedStart);
        Inventory inv;
        // With a plot present, the missing-plots message cannot be the error that is found. The
        // breakage comes afterwards, since addPlot needs a working database.
        inv.addPlot(1);
        if (breakage == "drop") {
            inv.f.state.gConnInventory.exec("DROP VIEW QryMaterialsOutput");
            inv.f.state.gConnInventory.exec("DROP TABLE Material3Plus");
        } else if (breakage == "area") {
            inv.f.state.gRsInventoryArea.close();
        } else {
            // Only the pointer in the state is cleared. The fixture keeps its own access to the
            // fake window, so the status text can still be read at the end.
            inv.f.state.mainWindow = nullptr;
        }
        bool errors = false;
        const QStringList lines = inv.run(&errors);
        QVERIFY(errors);
        // One failure must give one line, not a series of messages about everything that could no
        // longer be read.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(expectedStart), qPrintable(lines.first()));
        QVERIFY(inv.f.window->statusText != InventoryOk);
    }

    // Rows without a Null are judged as any other: every value that the piece checks list,
    // and every row without its plot, is listed, also after many rows with nothing to say.
    void rowsWithoutNullsAreJudged_data()
    {
        QTest::addColumn<QString>("lengths");      // the log-lengths box
        QTest::addColumn<int>("cleanRowsBefore");  // rows with nothing to list, added first
        // A QVariant keeps three cases apart: Null and "" count as no species, while a text of
        // blanks counts as one.
        QTest::addColumn<QVariant>("species");
        QTest::addColumn<QString>("assignments");
        QTest::addColumn<QStringList>("expected");  // after "Plot: 7, 3.1" + Material for Species: <species>"
        const QVariant df = QStringLiteral("DF");
        // One entry per row of the test table. The diameter limits are part of what passes: 4 and
        // 500 give no message, 3.99 and 500.5 do. Zero, also as -0.0, means that nothing was
        // entered, whereas -0.5 is judged as a diameter below 4.
        const struct {
            const char *name, *lengths;
            int cleanRowsBefore;
            QVariant species;
            const char *assignments;
            // A message beginning with " - " is completed with the plot and species prefix in the
            // test. One beginning with "- " is already whole, as for a row without a plot.
            QStringList expected;
        } cases[] = {
            {"diameters 4 and 500 with lengths", "1", 0, df, "Dia1 = 4, Len1 = 2, Dia2 = 500, Len2 = 0.5", {}},
            {"species without diameters", "0", 0, df, "", {" - No Diameters Entered"}},
            {"species of blanks without diameters", "0", 0, QStringLiteral("  "), "", {" - No Diameters Entered"}},
            {"empty species without diameters", "0", 0, QStringLiteral(""), "", {}},
            {"Null species without diameters", "0", 0, QVariant(), "", {}},
            {"diameter 3.99", "0", 0, df, "Dia1 = 3.99", {" - Diameter less than 4 inches for Diameter 1"}},
            {"diameter 3 stored whole", "0", 0, df, "Dia1 = 3, Dia2 = 8", {" - Diameter less than 4 inches for Diameter 1"}},
            {"diameter -0.5 in slot 20", "0", 0, df, "Dia1 = 8, Dia20 = -0.5",
             {" - Diameter less than 4 inches for Diameter 20"}},
            {"diameter -0", "0", 0, df, "Dia1 = 8, Dia3 = -0.0", {}},
            {"diameter 500.5", "0", 0, df, "Dia4 = 500.5", {" - Diameter greater than 500 inches for Diameter 4"}},
            {"diameter without its length", "1", 0, df, "Dia5 = 8", {" - Missing Length for Diameter 5"}},
            {"length without its diameter", "1", 0, df, "Dia1 = 8, Len1 = 3, Len7 = 12",
             {" - Missing Diameter for Length 7"}},
            {"negative length", "1", 0, df, "Dia1 = 8, Len1 = 3, Dia2 = 8, Len2 = -2",
             {" - Negative Length for Diameter 2"}},
            {"lengths not entered", "0", 0, df, "Dia5 = 8, Len7 = 12, Len5 = -2", {}},
            // The calculation reads a text that is no number as 0: it is named, never judged by
            // the number it begins with.
            {"diameter as text, its number below 4", "0", 0, df, "Dia1 = '3 in'",
             {" - Diameter 1 holds \"3 in\", which is not a number."}},
            {"diameter as text, its number 12", "0", 0, df, "Dia1 = '12 in'",
             {" - Diameter 1 holds \"12 in\", which is not a number."}},
            {"diameter as text beside a number", "1", 0, df, "Dia1 = 8, Len1 = 3, Dia2 = 'big', Len2 = 4",
             {" - Diameter 2 holds \"big\", which is not a number."}},
            {"length as text", "1", 0, df, "Dia1 = 8, Len1 = 'long'", {" - Length 1 holds \"long\", which is not a number."}},
            {"length as text, lengths not entered", "0", 0, df, "Dia1 = 8, Len1 = 'long'", {}},
            {"blank diameter", "0", 0, df, "Dia1 = '  '", {" - No Diameters Entered"}},
            {"diameter as text after 40 rows", "0", 40, df, "Dia3 = '1,5'",
             {" - Diameter 3 holds \"1,5\", which is not a number."}},
            // A row without a species (as "Add 3.1"+ Row" leaves it) is left out of the
            // calculation, whatever its pieces.
            {"no species, a piece typed in", "1", 0, QVariant(), "Dia1 = 12, Len1 = 20", {" - Missing Species for Diameter 1"}},
            {"empty species, a diameter in slot 4", "0", 0, QStringLiteral(""), "Dia4 = 8",
             {" - Missing Species for Diameter 4"}},
            {"no species, a small diameter", "0", 0, QVariant(), "Dia2 = 3",
             {" - Missing Species for Diameter 2", " - Diameter less than 4 inches for Diameter 2"}},
            {"no species, a text diameter", "0", 0, QVariant(), "Dia2 = 'big'",
             {" - Missing Species for Diameter 2", " - Diameter 2 holds \"big\", which is not a number."}},
            {"no species, a length alone", "1", 0, QVariant(), "Len3 = 5",
             {" - Missing Species for Length 3", " - Missing Diameter for Length 3"}},
            {"no species, a length alone, lengths not entered", "0", 0, QVariant(), "Len3 = 5", {}},
            {"no species after 40 rows", "1", 40, QVariant(), "Dia1 = 12, Len1 = 20", {" - Missing Species for Diameter 1"}},
            {"species of two blanks with a piece", "1", 0, QStringLiteral("  "), "Dia1 = 12, Len1 = 20", {}},
            {"after 40 rows with nothing to say", "1", 40, df, "Dia6 = 2, Len6 = 5",
             {" - Diameter less than 4 inches for Diameter 6"}},
            {"after 40 rows, species without diameters", "0", 40, QStringLiteral("WF"), "", {" - No Diameters Entered"}},
            {"plot ID stored as text", "1", 0, df, "PlotID = CAST(PlotID AS TEXT), Dia1 = 8, Len1 = 12", {}},
            {"plot ID stored as a real", "1", 0, df, "PlotID = PlotID + 0.0, Dia1 = 8, Len1 = 12", {}},
            {"plot ID of no plot", "1", 40, df, "PlotID = 999, Dia1 = 8, Len1 = 12", {"- 3.1\" + Material for Species: DF - Row belongs to no plot (Plot ID 999)"}},
            {"no plot ID", "1", 0, df, "PlotID = NULL, Dia1 = 8, Len1 = 12", {"- 3.1\" + Material for Species: DF - Row belongs to no plot (Plot ID none)"}},
        };
        for (const auto &c : cases)
            QTest::newRow(c.name) << QString::fromLatin1(c.lengths) << c.cleanRowsBefore << c.species
                                  << QString::fromLatin1(c.assignments) << c.expected;
    }
    void rowsWithoutNullsAreJudged()
    {
        QFETCH(QString, lengths);
        QFETCH(int, cleanRowsBefore);
        QFETCH(QVariant, species);
        QFETCH(QString, assignments);
        QFETCH(QStringList, expected);
        Inventory inv;
        inv.f.window->texts[AreaControl::ThreePlusLens] = lengths;
        const qint64 plot = inv.addPlot(7);
        // Fills the table with rows that pass, the second pair moving through slots 1 to 20, twice
        // over for 40 rows. At i = 0 and i = 20 that pair is slot 1 itself, named twice in the SET
        // list; SQLite then uses the last assignment, so the row holds 30 and 9.
        for (int i = 0; i < cleanRowsBefore; ++i)
            inv.addNumericPiece(plot, QStringLiteral("PP"), QStringLiteral("Dia1 = 4, Len1 = 1, Dia%1 = 30, Len%1 = 9").arg(i % 20 + 1));
        // Added last, so the row under test is reached after all the passing ones.
        inv.addNumericPiece(plot, species, assignments);
        // A Null species turns into an empty text here, so the prefix then ends right after
        // "Species: ".
        const QString prefix = QStringLiteral("Plot: 7, 3.1\" + Material for Species: ") + species.toString();
        // QFETCH made a local copy of the cell, so the table's own list stays as it was written.
        for (QString &message : expected)
            if (message.startsWith(QLatin1String(" - ")))
                message.prepend(prefix);
        bool errors = false;
        QCOMPARE(inv.run(&errors), expected);
        // The flag and the list must agree: an error is reported exactly when there is a line to
        // show.
        QCOMPARE(errors, !expected.isEmpty());
        if (expected.isEmpty())
            QCOMPARE(inv.f.window->statusText, InventoryOk);
    }

    void errorWindowShowsOneMessageALine()
    {
        frmError window;
        window.setMessages(QStringLiteral("- first\r- second\r"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Error in Data Entry"));
        // Two messages give three text blocks, because the carriage return after the second one
        // opens an empty third.
        QCOMPARE(window.txtMessage->document()->blockCount(), 3);
        QCOMPARE(window.txtMessage->document()->findBlockByNumber(1).text(), QStringLiteral("- second"));
    }

    // The plot fields the checks read are looked up in the table: one it lacks reads as
    // empty; without PlotNumber no plot can be read in order, and each check that reads the
    // plots says so.
    void plotFieldsTheTableLacks_data()
    {
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QStringList>("expected");   // a line ending in "..." is matched by its start
        // The negative particle count must still be found, which shows that one absent field does
        // not stop the checks of the others.
        QTest::newRow("a checked field") << "DuffDepth2" << QStringList{"Plot: 2 - Negative Particle Count 0 to .25\""};
        QTest::newRow("PlotNumber") << "PlotNumber"
                                    << QStringList{"- The plots could not be read: ...", "- The plots could not be read: ..."};
    }
    void plotFieldsTheTableLacks()
    {
        QFETCH(QString, dropped);
        QFETCH(QStringList, expected);
        Inventory inv;
        const qint64 plot = inv.addPlot(2);
        // Plants an error that has nothing to do with the dropped column. It is written while the
        // table is still whole.
        inv.f.state.gConnInventory.exec(QStringLiteral("UPDATE Plot SET ParticleCount0_25 = -3 WHERE ID = ?"), {plot});
        inv.addNumericPiece(plot, "DF", "Dia1 = 8, Len1 = 5");
        // SQLite refuses to drop a column that an index uses, so the index on the plot number has
        // to go first.
        inv.f.state.gConnInventory.exec(QStringLiteral("DROP INDEX IF EXISTS PlotByNumber"));
        inv.f.state.gConnInventory.exec(QStringLiteral("ALTER TABLE Plot DROP COLUMN ") + dropped);
        bool errors = false;
        const QStringList lines = inv.run(&errors);
        QVERIFY(errors);
        // Compared before the loop because a failed QCOMPARE leaves the test, which keeps
        // expected[i] within its list.
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The three dots are a mark of this table and not part of the message: chopped(3)
            // removes them before the start is compared.
            if (expected[i].endsWith(QStringLiteral("...")))
                QVERIFY2(lines[i].startsWith(expected[i].chopped(3)), qPrintable(lines[i]));
            else
                QCOMPARE(lines[i], expected[i]);
        }
    }

    // A text that is no number where the calculation reads a number is named, field by field,
    // where it stands: the parameter boxes (as loaded from the file) and the plots of the
    // inventory's kind. Numbers, Null and empty or blank texts are what the program itself
    // leaves there, and pass.
    void textsThatAreNoNumber_data()
    {
        QTest::addColumn<InventoryKind>("kind");
        QTest::addColumn<QString>("plotTwo");   // assignments to plot 2
        QTest::addColumn<QString>("boxes");     // "box=text" pairs, separated by '|'
        QTest::addColumn<QStringList>("expected");
        const auto pi = InventoryKind::PlanarIntercept;
        const auto ps = InventoryKind::PhotoSeries;
        // Messages about texts begin "Plot 2: ", unlike those about negative values, which begin
        // "Plot: 2 - ". Both forms occur in the rows below.
        const auto plot2 = [](const char *field, const char *text) {
            return QStringLiteral("Plot 2: %1 holds \"%2\", which is not a number.").arg(QString::fromUtf8(field), QString::fromUtf8(text));
        };
        const auto box = [](const char *name, const char *text) {
            return QStringLiteral("- %1 holds \"%2\", which is not a number.").arg(QString::fromUtf8(name), QString::fromUtf8(text));
        };
        QTest::newRow("slope") << pi << "TrnsSlope = 'steep'" << "" << QStringList{plot2("Slope", "steep")};
        // The update names the herb loading first, but the particle count is expected first: the
        // order is that of the checks, not of the assignments.
        QTest::newRow("count and herb, in field order")
            << pi << "HerbTonsPerAcre = '0,5', ParticleCount1_3 = 'many'" << ""
            << QStringList{plot2("Particle Count 1.1 to 3\"", "many"), plot2("Herb Loading", "0,5")};
        // A text in one field must not hide the negative value in the next one.
        QTest::newRow("a text beside a negative value")
            << pi << "DuffDepth1 = 'deep', DuffDepth2 = -1" << ""
            << QStringList{plot2("Duff Depth 1", "deep"), "Plot: 2 - Negative Duff Depth 2"};
        QTest::newRow("the plot's needle loading") << pi << "tpaneedles = 'x'" << "" << QStringList{plot2("Needle Loading", "x")};
        // The line break shows as a blank, since a message has to stay on one line, and the text
        // is cut after 40 characters, here just behind "measured ", with three dots added.
        QTest::newRow("a long text on two lines")
            << pi << "FuelBedDepth3 = 'steep' || char(10) || 'slope of the north face, measured twice'" << ""
            << QStringList{plot2("Fuel Bed Depth 3", "steep slope of the north face, measured ...")};
        // The plot number appears twice: as the name of the plot at the start of the line and as
        // the text complained about.
        QTest::newRow("plot number")
            << pi << "PlotNumber = 'two'" << ""
            << QStringList{"Plot two: Plot Number holds \"two\", which is not a number."};
        QTest::newRow("numbers as text, Null, empty and blank texts")
            << pi << "TrnsSlope = '12', FuelBedDepth1 = ' 3.5 ', FuelBedDepth2 = NULL, DuffDepth1 = '', DuffDepth2 = '  '"
            << "acres= 12.5 |tran1=6.|needles=" << QStringList();
        QTest::newRow("photo loadings")
            << ps << "TPABrk1 = 'lots', DuffDepthAvg = 'n/a'" << ""
            << QStringList{plot2("0 to .25\" Loading", "lots"), plot2("Average Duff Depth", "n/a")};
        QTest::newRow("photo series: fields it does not read") << ps << "TrnsSlope = 'steep'" << "tran2=abc|break2=nine"
                                                                << QStringList();
        // Acres is a text nothing computes with: it prints as it stands.
        QTest::newRow("foliage, a class break, not the acres")
            << pi << "" << "acres=forty|needles=lots|break2=nine"
            << QStringList{BreaksNotIncreasing, box("% Foliage Retained", "lots"), box("3.1\"+ Class Break 2", "nine")};
        // The transect check alone would accept "10ft", since it reads the leading 10. The text is
        // named all the same because the whole of it is no number.
        QTest::newRow("a transect beginning with a number")
            << pi << "" << "tran2=10ft" << QStringList{box("Transect Length .26\" - 1\"", "10ft")};
        QTest::newRow("photo series: a composition diameter, not the acres")
            << ps << "" << "acres=forty|dbh3=wide" << QStringList{box("Species 3 Avg. DBH", "wide")};
    }
    void textsThatAreNoNumber()
    {
        QFETCH(InventoryKind, kind);
        QFETCH(QString, plotTwo);
        QFETCH(QString, boxes);
        QFETCH(QStringList, expected);
        // Every box name used in the data table has to be listed here: value() returns a default
        // AreaControl for an unknown name, and the text would land in the wrong box.
        const QHash<QString, AreaControl> named = {
            {"acres", AreaControl::Acres}, {"needles", AreaControl::Needles}, {"tran1", AreaControl::TranLen1},
            {"tran2", AreaControl::TranLen2}, {"break2", AreaControl::LrgeWdyBp2}, {"dbh3", AreaControl::DBH3}};
        Inventory inv(kind);
        // A plot with nothing wrong comes first, so the expected lines also show that messages
        // name the right plot.
        inv.addPlot(1);
        const qint64 plot = inv.addPlot(2);
        if (!plotTwo.isEmpty())
            inv.f.state.gConnInventory.exec(QStringLiteral("UPDATE Plot SET ") + plotTwo + QStringLiteral(" WHERE ID = ?"), {plot});
        // The update went past the recordset, which must be read again to hold the new texts.
        inv.f.state.gRsPlot.requery();
        // Skipping empty parts makes an empty column write no box. The text after "=" is taken
        // untrimmed, so " 12.5 " arrives with its blanks.
        for (const QString &pair : boxes.split(u'|', Qt::SkipEmptyParts))
            inv.f.window->texts[named.value(pair.section(u'=', 0, 0))] = pair.section(u'=', 1);
        bool errors = false;
        QCOMPARE(inv.run(&errors), expected);
        QCOMPARE(errors, !expected.isEmpty());
    }

    // Values no entry can mean stop the calculation like any other error, in check order.
    void valuesNoEntryCanMeanAreListed()
    {
        Inventory inv;
        inv.f.window->texts[AreaControl::TranLen2] = "-10";
        inv.f.window->texts[AreaControl::ThreePlusLens] = "1";
        const qint64 plot = inv.addPlot(2);
        // The positive duff depth beside the negative count must draw no message.
        inv.f.state.gConnInventory.exec(QStringLiteral("UPDATE Plot SET ParticleCount0_25 = -3, DuffDepth1 = 1 WHERE ID = ?"), {plot});
        inv.f.state.gRsPlot.requery();
        // 1e160 is a number a double can hold, though its square is not; it must be listed through
        // the limit of 500. Slot 2 has a good diameter, so only its length is at fault.
        inv.addPiece(plot, "DF", "Dia1 = 1e160, Len1 = 5, Dia2 = 8, Len2 = -2");
        const QString p2 = QStringLiteral("Plot: 2, 3.1\" + Material for Species: DF");
        bool errors = false;
        // The order is fixed: parameter boxes first, then plots, then piece rows, and within a row
        // the slots in turn.
        QCOMPARE(inv.run(&errors), (QStringList{TransectNegative, "Plot: 2 - Negative Particle Count 0 to .25\"",
                                                p2 + " - Diameter greater than 500 inches for Diameter 1",
                                                p2 + " - Negative Length for Diameter 2"}));
        QVERIFY(errors);
    }
};

// Starts the tests with an application object fit for widgets, which the test of the error window
// needs.
QTEST_MAIN(TestValidateData)
#include "test_validate_data.moc"
