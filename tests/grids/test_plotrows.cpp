/*
 * Exercises the plot grid from its rows down to single keystrokes. The first tests number, append,
 * duplicate, sort and delete plots through the fixture's state, then compare the Plot table, the
 * recordset gRsPlot and the recorded dialogs and status text. The later ones are mostly tables of
 * texts and keys: the rule a column type gives, the keys that rule passes, the room left in a
 * cell, and the verdict on the committed text. Those layers meet in numbersTypedIntoCells, which
 * feeds keys one at a time through CellEdit and NumberEntry up to the commit. Appending moves the
 * current record to the new plot, and duplicating depends on that.
 */
#include "GridFixture.h"
#include "inventory/AppState.h"
#include "mainwin/GridCellRules.h"
#include "mainwin/GridColumns.h"
#include "mainwin/NumberEntry.h"
#include "mainwin/PlotRows.h"
#include "photos/AcceptedPlotValues.h"
#include "support/Error.h"
#include "support/FakeMainWindow.h"

#include <QtTest>

using namespace brn;

// A slot and its _data partner are matched by name. The enums travel through the data columns as
// int and are cast back in the test.
class TestPlotRows : public QObject {
    Q_OBJECT
private slots:
    void nextPlotNumber_data()
    {
        QTest::addColumn<QVariantList>("numbers");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty table") << QVariantList{} << 1;
        // The next number is the largest plus one: 7 gives 8, although 3 to 6 are free.
        QTest::newRow("gaps are not filled") << QVariantList{1, 2, 7} << 8;
        // A plot without a number counts as none at all, so numbering starts at 1 as in an empty
        // table.
        QTest::newRow("only unnumbered plots") << QVariantList{QVariant()} << 1;
        // 32767 is the last number that can be given; one more would no longer fit a signed 16-bit
        // integer.
        QTest::newRow("one below the limit") << QVariantList{32766} << 32767;
    }
    void nextPlotNumber()
    {
        QFETCH(QVariantList, numbers);
        QFETCH(int, expected);
        GridFixture f;
        for (const QVariant &n : numbers)
            f.addPlot(n);
        QCOMPARE(NextPlotNumber(f.state.gConnInventory), expected);
    }

    void plotNumberBeyondSixteenBitsIsRefused_data()
    {
        QTest::addColumn<int>("largest");
        QTest::newRow("at the limit") << 32767;
        // A number already past the limit must be refused as well, not wrapped round or ignored in
        // favour of a smaller one.
        QTest::newRow("typed beyond it") << 40000;
    }
    void plotNumberBeyondSixteenBitsIsRefused()
    {
        QFETCH(int, largest);
        GridFixture f;
        f.addPlot(largest);
        // A try block is used because the error's number and text are both examined. QFAIL leaves
        // the test when nothing is thrown.
        try {
            AppendPlot(f.state);
            QFAIL("a plot was numbered beyond 32767");
        } catch (const Error &e) {
            QCOMPARE(e.number(), ErrorNumber::Overflow);
            QVERIFY(e.description().contains(QStringLiteral("32767")));
        }
        // The refusal must leave no half-made plot behind.
        QCOMPARE(f.plotCount(), 1);
    }

    void appendPlotWritesEntryFieldsAndBecomesCurrent()
    {
        GridFixture f;
        // The numbers are out of order on purpose: the largest, 4, leads to 5, while counting the
        // rows or following the last one would give 3.
        f.addPlot(4);
        f.addPlot(2);
        const qint64 id = AppendPlot(f.state);
        QVERIFY(f.state.gNeedsCalc);
        QCOMPARE(f.state.gRsPlot.value(QStringLiteral("ID")).toLongLong(), id);
        // Positions count from 0, so 2 is the third of three rows: the new plot comes last and is
        // the current one.
        QCOMPARE(f.state.gRsPlot.position(), 2);
        QCOMPARE(f.plotField(id, QStringLiteral("PlotNumber")).toInt(), 5);
        for (const char *field : {"TrnsSlope", "DuffDepth2", "ParticleCount1_3", "TPABrk7", "woodyTonsPerAcre", "Totpc"})
            QCOMPARE(f.plotField(id, QString::fromLatin1(field)), QVariant(0.0));
        // The labels start as a single blank, neither Null nor an empty text.
        for (const char *field : {"BookLabel", "PhotoLabel", "herbphotolabel", "HerbBookLabel"})
            QCOMPARE(f.plotField(id, QString::fromLatin1(field)).toString(), QStringLiteral(" "));
        // Fields Add Plot does not name keep the table's defaults.
        QCOMPARE(f.plotField(id, QStringLiteral("bookused")).toInt(), -1);
        QVERIFY(f.plotField(id, QStringLiteral("tpa1booklabel")).isNull());
    }

    void failedAppendLeavesNoPlotPending()
    {
        GridFixture f;
        const qint64 one = f.addPlot(1);
        // The trigger lets the append get as far as the insert and makes SQLite reject it there.
        f.state.gConnInventory.exec(QStringLiteral(
            "CREATE TRIGGER NoNewPlots BEFORE INSERT ON Plot BEGIN SELECT RAISE(ABORT, 'no new plot'); END"));
        QVERIFY_THROWS_EXCEPTION(Error, AppendPlot(f.state));
        QVERIFY(!f.state.gRsPlot.editPending());
        // Once the cause is gone, moving to another plot adds none behind the user's back.
        f.state.gConnInventory.exec(QStringLiteral("DROP TRIGGER NoNewPlots"));
        // Selecting a plot moves the recordset, which is the moment a row still pending would be
        // written.
        f.selectPlot(one);
        QCOMPARE(f.plotCount(), 1);
        // The recordset must not list the failed plot either.
        QCOMPARE(f.state.gRsPlot.recordCount(), 1);
    }

    void duplicateCopiesEveryFieldButKeyAndNumber()
    {
        GridFixture f;
        const qint64 source = f.addPlot(3);
        // The values differ from what an appended plot starts with: bookused is 0 where the
        // default is -1, and tpa4booklabel is a field that Add Plot leaves alone. A field that was
        // not copied therefore shows.
        f.state.gConnInventory.exec(
            QStringLiteral("UPDATE Plot SET TrnsSlope = NULL, DuffDepth1 = 2.5, TPABrk4 = 1.25, PhotoLabel = 'B1/P1*', "
                           "bookused = 0, tpa4booklabel = 'B9' WHERE ID = ?"),
            {source});
        f.addPiece(source, 6);
        // The update went straight to the table, so the recordset has to read it again before its
        // values can be taken.
        f.state.gRsPlot.requery();
        f.selectPlot(source);

        // The order of these three calls matters. The values must be taken while the source is
        // current, because AppendPlot makes the new plot current and CopyPlotValues then writes
        // into whichever plot that is.
        const Recordset::Row values = CurrentPlotValues(f.state.gRsPlot);
        const qint64 copy = AppendPlot(f.state);
        CopyPlotValues(f.state.gRsPlot, values);

        QVERIFY(copy != source);
        // The number comes from the append, 3 plus 1, and the copied row must not put the source's
        // 3 back.
        QCOMPARE(f.plotField(copy, QStringLiteral("PlotNumber")).toInt(), 4);
        QCOMPARE(f.plotField(copy, QStringLiteral("TrnsSlope")), QVariant(0.0));   // Null source: Add Plot's 0 stays
        QCOMPARE(f.plotField(copy, QStringLiteral("DuffDepth1")).toDouble(), 2.5);
        QCOMPARE(f.plotField(copy, QStringLiteral("TPABrk4")).toDouble(), 1.25);
        QCOMPARE(f.plotField(copy, QStringLiteral("PhotoLabel")).toString(), QStringLiteral("B1/P1*"));
        QCOMPARE(f.plotField(copy, QStringLiteral("bookused")).toInt(), 0);
        QCOMPARE(f.plotField(copy, QStringLiteral("tpa4booklabel")).toString(), QStringLiteral("B9"));
        // Duplicating concerns the plot's own fields; its pieces stay with the source.
        QCOMPARE(f.pieceCount(copy), 0);
        QCOMPARE(f.pieceCount(source), 1);
        QCOMPARE(f.state.gRsPlot.value(QStringLiteral("ID")).toLongLong(), copy);
    }

    void duplicateWithoutCurrentPlotFailsBeforeAdding()
    {
        GridFixture f;
        try {
            // Reading the values is the first step of a duplicate, so an error here stops it
            // before a plot is added.
            CurrentPlotValues(f.state.gRsPlot);
            QFAIL("values of a missing plot");
        } catch (const Error &e) {
            QCOMPARE(e.number(), ErrorNumber::NoCurrentRecord);
        }
        QCOMPARE(f.plotCount(), 0);
    }

    void sortPutsHandNumberedPlotInPlace()
    {
        GridFixture f;
        const qint64 first = f.addPlot(1);
        f.addPlot(2);
        f.addPlot(3);
        f.selectPlot(first);
        // The plots now read 9, 2, 3 in their old order. The edit is stored with update() before
        // the sort, so the sort works on the new number.
        f.state.gRsPlot.setValue(QStringLiteral("PlotNumber"), 9);
        f.state.gRsPlot.update();
        SortPlots(f.state);
        QStringList order;
        for (f.state.gRsPlot.moveFirst(); !f.state.gRsPlot.eof(); f.state.gRsPlot.moveNext())
            order << f.state.gRsPlot.value(QStringLiteral("PlotNumber")).toString();
        QCOMPARE(order, QStringList({"2", "3", "9"}));
    }

    void deleteRemovesExactlyItsOwnPieces()
    {
        GridFixture f;
        const qint64 one = f.addPlot(1);
        const qint64 two = f.addPlot(2);
        f.addPiece(one, 5);
        f.addPiece(one, 7);
        f.addPiece(two, 8);
        // The piece grid may show every piece of the inventory; the delete must not follow it.
        f.state.gRsMaterial3Plus.open(f.state.gConnInventory, QStringLiteral("SELECT * FROM Material3plus;"));
        f.selectPlot(one);
        // The answer is queued before the call because the question is asked, and must be
        // answered, while the call is running.
        f.dialogs.queueAnswer(MsgAnswer::Yes);
        QVERIFY(DeleteCurrentPlot(f.state));
        QCOMPARE(f.plotCount(), 1);
        QCOMPARE(f.pieceCount(one), 0);
        QCOMPARE(f.pieceCount(two), 1);
        QCOMPARE(f.state.gRsPlot.recordCount(), 1);
        // The deleted plot was current, so the recordset has to come to rest on the one that is
        // left.
        QCOMPARE(f.state.gRsPlot.value(QStringLiteral("ID")).toLongLong(), two);
        QCOMPARE(f.window->statusText, QStringLiteral("Plot record deleted"));
        // A carriage return separates the plot's name from the question.
        QCOMPARE(f.dialogs.shown().first().text, QStringLiteral("Plot 1\rDo you wish to delete these plot records?"));
        QCOMPARE(f.dialogs.shown().first().buttons, MsgButtons::YesNo);
    }

    void deleteAnsweredNoChangesNothing()
    {
        GridFixture f;
        const qint64 one = f.addPlot(1);
        f.addPiece(one, 5);
        f.dialogs.queueAnswer(MsgAnswer::No);
        QVERIFY(!DeleteCurrentPlot(f.state));
        QCOMPARE(f.plotCount(), 1);
        QCOMPARE(f.pieceCount(one), 1);
        QCOMPARE(f.window->statusText, QStringLiteral("Plot record not deleted"));
        // Nothing changed, so the calculated results still hold and no new calculation may be
        // asked for.
        QVERIFY(!f.state.gNeedsCalc);
    }

    void failedPlotDeleteKeepsItsPieces()
    {
        GridFixture f;
        const qint64 one = f.addPlot(1);
        f.addPiece(one, 5);
        // The trigger fails the delete of the plot itself. Its pieces and the plot must go
        // together or not at all, so pieces already removed by then have to come back.
        f.state.gConnInventory.exec(QStringLiteral(
            "CREATE TRIGGER KeepPlots BEFORE DELETE ON Plot BEGIN SELECT RAISE(ABORT, 'plot is kept'); END"));
        f.selectPlot(one);
        f.dialogs.queueAnswer(MsgAnswer::Yes);
        QVERIFY_THROWS_EXCEPTION(Error, DeleteCurrentPlot(f.state));
        QCOMPARE(f.plotCount(), 1);
        QCOMPARE(f.pieceCount(one), 1);
        // The plot must also still be listed in the recordset, or the grid would hide a row the
        // table keeps.
        QCOMPARE(f.state.gRsPlot.recordCount(), 1);
    }

    // A committed text, typed or pasted, by the rules of the cell it goes into: what keys
    // could not type there (a sign, a fraction in a whole-number cell, more characters than
    // the cell holds) is refused as the key would be, and nothing is stored.
    void plotCell_data()
    {
        // The kind of inventory is a column because it changes the result: an emptied cell is 0 in
        // a planar intercept and Null in a photo series.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("stored");   // invalid: Null, or nothing when refused
        QTest::addColumn<QString>("refusal");   // empty: accepted
        const int pi = int(InventoryKind::PlanarIntercept);
        const int ps = int(InventoryKind::PhotoSeries);
        const QVariant none;
        const QString kept;
        QTest::newRow("decimal depth") << pi << "DuffDepth1" << "12.5" << QVariant(12.5) << kept;
        QTest::newRow("decimal slope") << pi << "TrnsSlope" << "4.5" << QVariant(4.5) << kept;
        QTest::newRow("emptied slope is 0") << pi << "TrnsSlope" << "" << QVariant(0) << kept;
        // A lone blank counts as an emptied cell, whereas a blank in front of digits, as in the
        // slope row below, is refused.
        QTest::newRow("emptied plot number is 0") << pi << "PlotNumber" << " " << QVariant(0) << kept;
        QTest::newRow("photo series keeps it empty") << ps << "TPABrk3" << "" << none << kept;
        QTest::newRow("largest plot number") << pi << "PlotNumber" << "32767" << QVariant(32767.0) << kept;
        QTest::newRow("largest slope the cell takes") << pi << "TrnsSlope" << "999" << QVariant(999.0) << kept;
        QTest::newRow("photo loading within the cell") << ps << "TPABrk4" << "9999999" << QVariant(9999999.0) << kept;
        QTest::newRow("decimal herb loading") << ps << "HerbTonsPerAcre" << "12.25" << QVariant(12.25) << kept;

        // Four permitted characters, so neither the key rule nor the length stops it; the
        // conversion does.
        QTest::newRow("two points") << pi << "DuffDepth1" << "1..2" << none << "Not a valid number: 1..2";
        // The field is written in lower case here, so the limit must be found whatever the case of
        // the name. The number has five digits and fits the mask, which leaves the 16-bit limit to
        // refuse it.
        QTest::newRow("plot number beyond 16 bits") << pi << "plotnumber" << "32768" << none
                                                    << "At most 32767 here: \"32768\" was not entered";
        // QString's conversion ignores white space at the ends and would read this as 12, so the
        // characters are checked first. The message shows the line break as a blank to stay on one
        // line.
        QTest::newRow("count with a line break") << pi << "ParticleCount0_25" << "12\n" << none
                                                 << "Whole numbers only: \"12 \" was not entered";
        QTest::newRow("depth with a tab, said on one line") << pi << "DuffDepth1" << "1\t2" << none
                                                            << "Digits and the decimal point only: \"1 2\" was not entered";
        QTest::newRow("count 12.5") << pi << "ParticleCount0_25" << "12.5" << none
                                    << "Whole numbers only: \"12.5\" was not entered";
        QTest::newRow("count -3") << pi << "ParticleCount25_1" << "-3" << none
                                  << "Whole numbers only: \"-3\" was not entered";
        // The limit follows from the mask: three digits hold at most 999.
        QTest::newRow("count beyond the cell") << pi << "ParticleCount1_3" << "1000" << none
                                               << "At most 999 here: \"1000\" was not entered";
        QTest::newRow("plot number 3.5") << pi << "PlotNumber" << "3.5" << none
                                         << "Whole numbers only: \"3.5\" was not entered";
        QTest::newRow("slope -2") << pi << "TrnsSlope" << "-2" << none
                                  << "Digits and the decimal point only: \"-2\" was not entered";
        QTest::newRow("slope with a blank") << pi << "TrnsSlope" << " 12" << none
                                            << "Digits and the decimal point only: \" 12\" was not entered";
        // Four characters are too many for this cell as well, but the letter is reported because
        // the characters are judged before the length.
        QTest::newRow("slope 1e20") << pi << "TrnsSlope" << "1e20" << none
                                    << "Digits and the decimal point only: \"1e20\" was not entered";
        // These characters are all permitted, so the length decides: four where three fit. Cut to
        // the cell it would have been stored as 42.
        QTest::newRow("slope 42.5") << pi << "TrnsSlope" << "42.5" << none
                                    << "At most 3 characters here: \"42.5\" was not entered";
        QTest::newRow("depth 1e999") << pi << "DuffDepth1" << "1e999" << none
                                     << "Digits and the decimal point only: \"1e999\" was not entered";
        // A long text is shortened in the message: of these 15 characters the first 12 are shown,
        // followed by three points.
        QTest::newRow("15-digit shrub") << pi << "WoodyTonsPerAcre" << "0.1234567890123" << none
                                        << "At most 7 characters here: \"0.1234567890...\" was not entered";
        QTest::newRow("signed herb") << ps << "HerbTonsPerAcre" << "+5" << none
                                     << "Digits and the decimal point only: \"+5\" was not entered";
        // A failed conversion gives 0 in Qt, which would look like a real loading, so the text
        // must be refused and not converted.
        QTest::newRow("letters, never 0") << ps << "TPABrk1" << "abc" << none
                                          << "Digits and the decimal point only: \"abc\" was not entered";
    }
    void plotCell()
    {
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QVariant, stored);
        QFETCH(QString, refusal);
        // The braces are needed. With round ones the line would declare a function named f that
        // takes a parameter named kind.
        GridFixture f{InventoryKind(kind)};
        // The cell's rules are looked up from the grid's columns and the Plot table. The inventory
        // kind is passed on separately because an emptied cell depends on it.
        const CellKind cell = f.cellKind(PlotGridColumns(), QStringLiteral("Plot"), field);
        const CellVerdict v = CheckPlotCell(InventoryKind(kind), field, cell, text);
        QCOMPARE(v.message, refusal);
        QCOMPARE(v.accepted, refusal.isEmpty());
        QCOMPARE(v.value.isValid(), stored.isValid());
        if (stored.isValid())
            QCOMPARE(v.value.toDouble(), stored.toDouble());
    }

    void handEditMarkIsAddedOnce()
    {
        GridFixture f(InventoryKind::PhotoSeries);
        const qint64 id = f.addPlot(1);
        f.state.gConnInventory.exec(QStringLiteral("UPDATE Plot SET PhotoLabel = 'B1/P1', bookused = -1"));
        f.state.gRsPlot.requery();
        // Photos the photo database does not hold: the values count as typed over them.
        PlotValueTyped(f.state, QStringLiteral("TPABrk1"));
        // The second edit must find the mark in place and leave it, or the label would end in two
        // asterisks.
        PlotValueTyped(f.state, QStringLiteral("TPABrk1"));
        QCOMPARE(f.plotField(id, QStringLiteral("PhotoLabel")).toString(), QStringLiteral("B1/P1*"));
        // Typing over a value also turns bookused from -1 to 0.
        QCOMPARE(f.plotField(id, QStringLiteral("bookused")).toInt(), 0);
    }

    void keyRuleOfDeclaredType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("rule");
        QTest::newRow("REAL") << "REAL" << int(KeyRule::DigitsAndPoint);
        // Lower case and a second word must not matter: the type is recognised by a part of its
        // name.
        QTest::newRow("DOUBLE") << "double precision" << int(KeyRule::DigitsAndPoint);
        QTest::newRow("INTEGER") << "INTEGER" << int(KeyRule::Digits);
        QTest::newRow("BIGINT") << "BIGINT" << int(KeyRule::Digits);
        QTest::newRow("TEXT") << "TEXT" << int(KeyRule::AnyKey);
        QTest::newRow("no type") << "" << int(KeyRule::AnyKey);
        // INT is looked for inside the name, much as SQLite does when it gives a column integer
        // affinity.
        QTest::newRow("INT anywhere in the name") << "POINTINT" << int(KeyRule::Digits);
    }
    void keyRuleOfDeclaredType()
    {
        QFETCH(QString, type);
        QFETCH(int, rule);
        QCOMPARE(int(KeyRuleForDeclaredType(type)), rule);
    }

    void keysThatPass_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("passing");
        QTest::addColumn<QString>("refused");
        // Backspace reaches the rule as a character too and has to pass, or a number could not be
        // corrected.
        QTest::newRow("whole numbers") << int(KeyRule::Digits) << "0123456789\b" << ".-, a";
        // The letter E is refused here, so an exponent cannot be typed even where a decimal number
        // is taken.
        QTest::newRow("floating point") << int(KeyRule::DigitsAndPoint) << "0123456789.\b" << "-, aE";
        QTest::newRow("text") << int(KeyRule::AnyKey) << "a-., 9" << "";
    }
    void keysThatPass()
    {
        QFETCH(int, rule);
        QFETCH(QString, passing);
        QFETCH(QString, refused);
        for (QChar c : passing)
            QVERIFY2(KeyPasses(KeyRule(rule), c), qPrintable(QString(c)));
        for (QChar c : refused)
            QVERIFY2(!KeyPasses(KeyRule(rule), c), qPrintable(QString(c)));
    }

    void typedTextFits_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("replaced");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("fits");
        // The length after the edit decides: four characters, none replaced, one typed makes five,
        // which fits.
        QTest::newRow("five-digit plot number") << "1234" << 0 << "5" << "#####" << 5 << true;
        QTest::newRow("no sixth digit") << "12345" << 0 << "6" << "#####" << 5 << false;
        // The selection is counted out first: 5 minus 5 plus 1 leaves one character.
        QTest::newRow("sixth digit over a selection") << "12345" << 5 << "6" << "#####" << 5 << true;
        // There is room for a second character, but each # stands for a digit.
        QTest::newRow("mask takes digits only") << "1" << 0 << "." << "##" << 2 << false;
        QTest::newRow("no mask, width 2") << "4" << 0 << "." << "" << 2 << true;
        QTest::newRow("no mask, width reached") << "4." << 0 << "5" << "" << 2 << false;
        // A width of 0 with no mask means the text may grow without limit.
        QTest::newRow("no limit") << "123456789" << 0 << "0" << "" << 0 << true;
    }
    void typedTextFits()
    {
        QFETCH(QString, current);
        QFETCH(int, replaced);
        QFETCH(QString, typed);
        QFETCH(QString, mask);
        QFETCH(int, width);
        QFETCH(bool, fits);
        QCOMPARE(TypedTextFits(current, replaced, typed, mask, width), fits);
    }

    // Why a cell refuses a typed key, in the words the numeric boxes use: a dropped key
    // must not change a value unseen (12.5 into 125, 42.5 into 42).
    void typedKeyRefusal_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("replaced");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("message");
        const int digits = int(KeyRule::Digits), decimals = int(KeyRule::DigitsAndPoint), any = int(KeyRule::AnyKey);
        // The column takes decimals, yet the mask is stricter and wins, so the refusal speaks of
        // whole numbers.
        QTest::newRow("point in a masked count") << decimals << "12" << 0 << "." << "###" << 3
                                                 << "Whole numbers only: \".\" was not entered";
        // The same words without a mask: here the rule itself refuses the point.
        QTest::newRow("point in a whole-number field") << digits << "12" << 0 << "." << "" << 0
                                                       << "Whole numbers only: \".\" was not entered";
        QTest::newRow("fourth digit of a count") << decimals << "123" << 0 << "4" << "###" << 3
                                                 << "At most 999 here: \"4\" was not entered";
        // The limit named is what five digits can hold, because this cell is built from a rule, a
        // mask and a width alone. The plot number's own limit is tested in
        // plotNumberRefusalsNameOneLimit.
        QTest::newRow("sixth digit of a plot number") << decimals << "12345" << 0 << "6" << "#####" << 5
                                                      << "At most 99999 here: \"6\" was not entered";
        // Without a mask there is no largest number to name, so the refusal gives the number of
        // characters.
        QTest::newRow("slope 42. and 5") << decimals << "42." << 0 << "5" << "" << 3
                                         << "At most 3 characters here: \"5\" was not entered";
        QTest::newRow("minus in a depth") << decimals << "" << 0 << "-" << "" << 4
                                          << "Digits and the decimal point only: \"-\" was not entered";
        QTest::newRow("comma in a depth") << decimals << "1" << 0 << "," << "" << 4
                                          << "Digits and the decimal point only: \",\" was not entered";
        QTest::newRow("text over its width") << any << "ab" << 0 << "c" << "" << 2
                                             << "At most 2 characters here: \"c\" was not entered";
        QTest::newRow("a point in a depth passes") << decimals << "1" << 0 << "." << "" << 4 << "";
        // The selected 123 is replaced, so the text becomes 4 and has room.
        QTest::newRow("a digit over the whole count passes") << decimals << "123" << 3 << "4" << "###" << 3 << "";
    }
    void typedKeyRefusal()
    {
        QFETCH(int, rule);
        QFETCH(QString, current);
        QFETCH(int, replaced);
        QFETCH(QString, typed);
        QFETCH(QString, mask);
        QFETCH(int, width);
        QFETCH(QString, message);
        // The selection is taken to end where the text ends: 123 with three replaced starts at 0,
        // and with none replaced the caret stands behind the last character.
        const TextEdit edit{int(current.size()) - replaced, replaced, typed};
        const CellKeyVerdict verdict = CheckTypedText({KeyRule(rule), mask, width}, current, edit);
        QCOMPARE(verdict.accepted(), message.isEmpty());
        // The verdict carries a reason and a limit, and the words are made from them separately.
        // An accepted edit must give no words at all.
        QCOMPARE(KeyRefusalText(verdict.refusal, typed, verdict.limit), message);
    }

    // Keys typed into a cell that opened on its old value (selected), under a desktop: where
    // the period is taken, the desktop's own decimal comma is that point; a separator refused
    // inside the number, or a key refused past the cell's width, keeps the old value at the
    // commit and says why, while the other key rules stay.
    void numbersTypedIntoCells_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<bool>("piece");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("committed");   // the text stored, or
        QTest::addColumn<QString>("message");     // why the old value was kept
        // The %1 is left open and filled by each row with the text that stood in the cell at the
        // commit.
        const QString notStored = QStringLiteral(", so \"%1\" was not stored");
        const QString wholeComma = QStringLiteral("Whole numbers only: \",\" was not entered") + notStored;
        const QString wholePoint = QStringLiteral("Whole numbers only: \".\" was not entered") + notStored;
        const QString decimalComma = QStringLiteral("Digits and the decimal point only: \",\" was not entered") + notStored;
        const QString twoCharacters = QStringLiteral("At most 2 characters here: \"5\" was not entered") + notStored;
        QTest::newRow("de_DE: 2,5 duff depth") << "de_DE" << false << "DuffDepth1" << "2,5" << "2.5" << "";
        QTest::newRow("de_DE: 2.5 duff depth") << "de_DE" << false << "DuffDepth2" << "2.5" << "2.5" << "";
        QTest::newRow("de_DE: 7,5 slope") << "de_DE" << false << "TrnsSlope" << "7,5" << "7.5" << "";
        QTest::newRow("de_DE: 0,07 herb") << "de_DE" << false << "HerbTonsPerAcre" << "0,07" << "0.07" << "";
        // The comma is taken as the point, giving 4. in a two-character cell, and the 5 no longer
        // fits. Although 4. alone is a valid 4, it must not be stored, because the user typed 4,5.
        QTest::newRow("de_DE: 4,5 first diameter") << "de_DE" << true << "Dia1" << "4,5" << "" << twoCharacters.arg("4.");
        // A masked cell takes no separator, so the comma is dropped and 45 is left. Storing that
        // would make the diameter ten times too large.
        QTest::newRow("de_DE: 4,5 masked diameter") << "de_DE" << true << "Dia5" << "4,5" << "" << wholeComma.arg("45");
        QTest::newRow("de_DE: 1,5 count") << "de_DE" << false << "ParticleCount0_25" << "1,5" << "" << wholeComma.arg("15");
        QTest::newRow("en_US: 2,5 duff depth") << "en_US" << false << "DuffDepth1" << "2,5" << "" << decimalComma.arg("25");
        QTest::newRow("en_US: 2.5 duff depth") << "en_US" << false << "DuffDepth1" << "2.5" << "2.5" << "";
        QTest::newRow("en_US: 4.5 first diameter") << "en_US" << true << "Dia2" << "4.5" << "" << twoCharacters.arg("4.");
        // Two keys are refused: the point, then the 6, which would be a fourth digit. The message
        // names the point, so the first reason stands.
        QTest::newRow("en_GB: 9.876 count") << "en_GB" << false << "ParticleCount0_25" << "9.876" << "" << wholePoint.arg("987");
        // The text 4000 is fine until the last 0 would make it 40000, which has five digits but
        // passes 32767.
        QTest::newRow("C: 40000 plot number") << "C" << false << "PlotNumber" << "40000" << ""
                                              << QStringLiteral("At most 32767 here: \"0\" was not entered") + notStored.arg("4000");
        // The minus is refused but does not block the commit; the 4 past the third character does,
        // and is the key named.
        QTest::newRow("C: -1234 slope") << "C" << false << "TrnsSlope" << "-1234" << ""
                                        << QStringLiteral("At most 3 characters here: \"4\" was not entered") + notStored.arg("123");
        // The dropped sign and letter leave 12.5, which is stored, so a refused key is not by
        // itself a reason to keep the old value.
        QTest::newRow("C: a sign and a letter stay refused keys") << "C" << false << "DuffDepth1" << "1-2.5a" << "12.5" << "";
        // The point is refused, but no digit follows it and the value is 12 either way, so the
        // text is stored.
        QTest::newRow("C: 12. is 12") << "C" << false << "ParticleCount1_3" << "12." << "12" << "";
    }

    void numbersTypedIntoCells()
    {
        QFETCH(QString, desktop);
        QFETCH(bool, piece);
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, committed);
        QFETCH(QString, message);
        GridFixture f;
        const CellKind cell = piece ? f.cellKind(PieceGridColumns(), QStringLiteral("Material3Plus"), field)
                                    : f.cellKind(PlotGridColumns(), QStringLiteral("Plot"), field);
        const QString old = QStringLiteral("0");
        NumberEntry entry;
        entry.begin(old);
        QString text = old;
        // The whole old value starts out selected, as in a cell just opened, so the first accepted
        // key replaces it.
        int at = 0, selected = int(old.size());
        for (const QChar key : keys) {
            const EditVerdict verdict = CellEdit(cell, text, TextEdit{at, selected, QString(key)}, QLocale(desktop));
            if (!verdict.accepted) {
                // A refused key leaves text, caret and selection as they were, and the entry keeps
                // the refusal for the commit. With -1234 the 0 is therefore still selected when
                // the 1 arrives.
                entry.keyRefused(key, verdict.refusal, verdict.message, QLocale(desktop));
                continue;
            }
            // What goes in is the verdict's text and not the key: on a German desktop a typed
            // comma arrives as a point.
            const QString after = text.left(at) + verdict.inserted + text.mid(at + selected);
            entry.changeTaken(TextEdit{at, selected, verdict.inserted}, after);
            text = after;
            // The caret moves behind what was put in and the selection is used up, so later keys
            // add to the text.
            at += int(verdict.inserted.size());
            selected = 0;
        }
        // Asked once, after the last key, because whether a refused key matters depends on what
        // was typed after it.
        const QString why = entry.commitRefusal(text);
        QCOMPARE(why, message);
        // The text is compared only when it would be stored. After a refusal the old value stays
        // and the remaining text has no meaning.
        if (why.isEmpty())
            QCOMPARE(text, committed);
    }

    // A plot number holds at most 32767: keys, pastes and the commit refuse what passes it
    // naming that one limit, not the five digits' 99999.
    void plotNumberRefusalsNameOneLimit_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString over = QStringLiteral("At most 32767 here: \"%1\" was not entered");
        QTest::newRow("32768 by its last key") << "3276" << 4 << "8" << over.arg("8");
        QTest::newRow("a sixth digit") << "12345" << 5 << "6" << over.arg("6");
        // The limit applies to the number that would result, here 95000, and not to the typed
        // digit or to the number of digits. In front of 500 the same 9 gives 9500 and passes.
        QTest::newRow("a digit before the text") << "5000" << 0 << "9" << over.arg("9");
        QTest::newRow("a pasted 40000") << "" << 0 << "40000" << over.arg("40000");
        QTest::newRow("32767") << "3276" << 4 << "7" << "";
        QTest::newRow("a digit before a short number") << "500" << 0 << "9" << "";
    }
    void plotNumberRefusalsNameOneLimit()
    {
        QFETCH(QString, current);
        QFETCH(int, position);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        GridFixture f;
        const CellKind cell = f.cellKind(PlotGridColumns(), QStringLiteral("Plot"), QStringLiteral("PlotNumber"));
        // Nothing is selected in these rows, so the typed text is inserted at the position given.
        QCOMPARE(CellEdit(cell, current, TextEdit{position, 0, typed}).message, message);
        // The same edit is made by hand and judged as a committed text. The limit must be the
        // same, but the quoted part differs: the key check names the 8, the commit names 32768.
        const QString committed = current.left(position) + typed + current.mid(position);
        QCOMPARE(CheckPlotCell(InventoryKind::PlanarIntercept, QStringLiteral("PlotNumber"), cell, committed).message,
                 message.isEmpty() ? QString()
                                   : QStringLiteral("At most 32767 here: \"%1\" was not entered").arg(committed));
    }
};

// Starts without a GUI application; the cells are tested through their rules and no widget is
// made.
QTEST_GUILESS_MAIN(TestPlotRows)
#include "test_plotrows.moc"
