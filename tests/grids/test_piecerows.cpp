#include "GridFixture.h"
#include "inventory/AppState.h"
#include "mainwin/PieceRows.h"
#include "support/Error.h"
#include "support/FakeMainWindow.h"

#include <QtTest>

using namespace brn;

// QtTest runs the private slots one after another. A slot ending in _data fills the rows for the
// slot whose name it extends, so the two names must be changed together.
class TestPieceRows : public QObject {
    Q_OBJECT
private slots:
    // A committed text, typed or pasted, by the rules of its cell: what keys could not type
    // there is refused as the key would be; a diameter below 4 has its own refusal.
    void pieceCell_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("logLengths");
        QTest::addColumn<QVariant>("stored");   // invalid: Null, or nothing when refused
        QTest::addColumn<QString>("refusal");   // empty: accepted
        // A default QVariant is invalid, which lets the test tell Null from a stored 0. A default
        // QString equals the empty message of an accepted text.
        const QVariant none;
        const QString kept;
        const QString belowFour = QStringLiteral("You have entered a diameter less than 4 inches");
        // 0 has to pass before the four-inch rule is applied: it means no piece, while 3 further
        // down is a piece that is too thin.
        QTest::newRow("0 marks an empty slot") << "Dia2" << "0" << false << QVariant(0.0) << kept;
        QTest::newRow("4 accepted") << "Dia4" << "4" << false << QVariant(4.0) << kept;
        QTest::newRow("4. in a first diameter") << "Dia1" << "4." << false << QVariant(4.0) << kept;
        // The flag is false here and the diameter still becomes 0, while an emptied length with
        // the same flag becomes Null. The two kinds of field need separate rules for an empty
        // text.
        QTest::newRow("emptied diameter is 0") << "Dia20" << "" << false << QVariant(0) << kept;
        QTest::newRow("emptied length with log lengths is 0") << "Len3" << "" << true << QVariant(0) << kept;
        QTest::newRow("emptied length without them stays empty") << "Len3" << "" << false << none << kept;
        QTest::newRow("length below 4 is fine") << "Len1" << "2" << true << QVariant(2.0) << kept;
        QTest::newRow("largest diameter the cell takes") << "Dia7" << "99" << false << QVariant(99.0) << kept;

        QTest::newRow("3 refused") << "Dia1" << "3" << false << none << belowFour;
        QTest::newRow("not a number, never 0") << "Dia1" << ".." << false << none << "Not a valid number: ..";
        QTest::newRow("12.5 in a two-character diameter") << "Dia2" << "12.5" << false << none
                                                          << "At most 2 characters here: \"12.5\" was not entered";
        // At three characters this text is also too long, yet the message is about the point. The
        // characters are judged before the length.
        QTest::newRow("fraction of a masked diameter") << "Dia4" << "4.5" << false << none
                                                       << "Whole numbers only: \"4.5\" was not entered";
        QTest::newRow("diameter beyond the cell") << "Dia7" << "100" << false << none
                                                  << "At most 99 here: \"100\" was not entered";
        QTest::newRow("negative length") << "Len2" << "-3" << true << none
                                         << "Whole numbers only: \"-3\" was not entered";
        // Converted first, 1e4 would be a valid 10000, so the characters have to be checked before
        // the number is made.
        QTest::newRow("length 1e4") << "Len2" << "1e4" << true << none
                                    << "Whole numbers only: \"1e4\" was not entered";
        QTest::newRow("signed first diameter") << "Dia3" << "-5" << false << none
                                               << "Digits and the decimal point only: \"-5\" was not entered";
    }
    void pieceCell()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, logLengths);
        QFETCH(QVariant, stored);
        QFETCH(QString, refusal);
        GridFixture f;
        // The cell's mask and width come from the grid's columns and the named table, so the
        // expected refusals depend on both.
        const CellKind cell = f.cellKind(PieceGridColumns(), QStringLiteral("Material3Plus"), field);
        const CellVerdict v = CheckPieceCell(field, cell, text, logLengths);
        QCOMPARE(v.message, refusal);
        QCOMPARE(v.accepted, refusal.isEmpty());
        QCOMPARE(v.value.isValid(), stored.isValid());
        if (stored.isValid())
            QCOMPARE(v.value.toDouble(), stored.toDouble());
    }

    void reloadShowsOnlyTheCurrentPlotsPieces()
    {
        GridFixture f;
        const qint64 one = f.addPlot(1);
        const qint64 two = f.addPlot(2);
        // A piece whose own key equals plot two's key, but which belongs to plot one.
        f.state.gConnInventory.exec(QStringLiteral("INSERT INTO Material3Plus (ID, PlotID, Dia1) VALUES (?, ?, 9)"),
                                    {two, one});
        // Both plots end up with two pieces, so a count of 2 could also come from the wrong plot.
        // The loop over PlotID settles whose pieces they are.
        f.addPiece(one, 5);
        f.addPiece(two, 6);
        f.addPiece(two, 7);
        f.selectPlot(two);
        QVERIFY(ReloadPieces(f.state));
        QCOMPARE(f.state.gRsMaterial3Plus.recordCount(), 2);
        for (f.state.gRsMaterial3Plus.moveFirst(); !f.state.gRsMaterial3Plus.eof(); f.state.gRsMaterial3Plus.moveNext())
            QCOMPARE(f.state.gRsMaterial3Plus.value(QStringLiteral("PlotID")).toLongLong(), two);
        // Every call reads the rows again, also for the same plot.
        f.state.gConnInventory.exec(QStringLiteral("INSERT INTO Material3Plus (PlotID, Dia1) VALUES (?, 8)"), {two});
        // The insert went past the recordset, so the count rises from 2 to 3 only if the rows are
        // read again.
        QVERIFY(ReloadPieces(f.state));
        QCOMPARE(f.state.gRsMaterial3Plus.recordCount(), 3);
    }

    void reloadWithoutPlotsKeepsAnOpenRecordset()
    {
        GridFixture f;
        QVERIFY(ReloadPieces(f.state));   // closed: opened on every piece
        QVERIFY(f.state.gRsMaterial3Plus.isOpen());
        QVERIFY(!ReloadPieces(f.state));  // open: left as it is
        GridFixture photo(InventoryKind::PhotoSeries);
        // This inventory does have a plot, so the refusal comes from its kind and not from a lack
        // of plots.
        photo.addPlot(1);
        QVERIFY(!ReloadPieces(photo.state));
        QVERIFY(!photo.state.gRsMaterial3Plus.isOpen());
    }

    void addRowWithoutPlotsOnlyTells()
    {
        GridFixture f;
        QVERIFY(!AddPieceRow(f.state));
        QCOMPARE(f.window->statusText, QStringLiteral("Must add at least one plot."));
        QCOMPARE(f.window->statusMode, StatusMode::StatusInfo);
        QCOMPARE(f.state.gConnInventory.scalar(QStringLiteral("SELECT count(*) FROM Material3Plus")).toInt(), 0);
    }

    void addRowInPhotoSeriesWritesNothing()
    {
        GridFixture f(InventoryKind::PhotoSeries);
        f.addPlot(1);
        QVERIFY(!AddPieceRow(f.state));
        QCOMPARE(f.state.gConnInventory.scalar(QStringLiteral("SELECT count(*) FROM Material3Plus")).toInt(), 0);
    }

    void addRowBelongsToCurrentPlotWithZerosAndNoSpecies()
    {
        GridFixture f;
        f.addPlot(1);
        const qint64 two = f.addPlot(2);
        f.selectPlot(two);
        QVERIFY(AddPieceRow(f.state));
        QVERIFY(f.state.gNeedsCalc);
        // Adding leaves the recordset on the new row, which is how its key is found here.
        const qint64 piece = f.state.gRsMaterial3Plus.value(QStringLiteral("ID")).toLongLong();
        QCOMPARE(f.pieceField(piece, QStringLiteral("PlotID")).toLongLong(), two);
        for (const char *field : {"Dia1", "Dia20", "Len1", "Len20", "TPABkr4", "pcBrk7", "Totpc"})
            QCOMPARE(f.pieceField(piece, QString::fromLatin1(field)).toDouble(), 0.0);
        // Null marks a species not yet entered. Blank text would not do, because chosenSpecies
        // shows that two blanks count as entered.
        QVERIFY(f.pieceField(piece, QStringLiteral("species")).isNull());
        QVERIFY(f.pieceField(piece, QStringLiteral("SpeciesCode")).isNull());
        QVERIFY(SpeciesMissing(f.state.gRsMaterial3Plus));
    }

    void failedAddRowLeavesNoRowPending()
    {
        GridFixture f;
        const qint64 one = f.addPlot(1);
        f.selectPlot(one);
        // RAISE(ABORT) makes SQLite reject the insert, which has to reach the caller as an Error.
        f.state.gConnInventory.exec(QStringLiteral(
            "CREATE TRIGGER NoNewPieces BEFORE INSERT ON Material3Plus BEGIN SELECT RAISE(ABORT, 'no new piece'); END"));
        QVERIFY_THROWS_EXCEPTION(Error, AddPieceRow(f.state));
        QVERIFY(!f.state.gRsMaterial3Plus.editPending());
        // Once the cause is gone, a later move stores no row behind the user's back.
        f.state.gConnInventory.exec(QStringLiteral("DROP TRIGGER NoNewPieces"));
        f.state.gRsMaterial3Plus.moveFirst();
        QCOMPARE(f.pieceCount(one), 0);
    }

    void deleteRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("left");
        // A Yes is waiting here too, so the zero questions come from having nothing to delete.
        QTest::newRow("no rows: no question") << 0 << int(MsgAnswer::Yes) << 0 << 0;
        QTest::newRow("answered No") << 2 << int(MsgAnswer::No) << 1 << 2;
        QTest::newRow("answered Yes") << 2 << int(MsgAnswer::Yes) << 1 << 1;
        QTest::newRow("the last row") << 1 << int(MsgAnswer::Yes) << 1 << 0;
    }
    void deleteRow()
    {
        QFETCH(int, rows);
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(int, left);
        GridFixture f;
        const qint64 plot = f.addPlot(1);
        for (int i = 0; i < rows; ++i)
            f.addPiece(plot, 5 + i);
        ReloadPieces(f.state);
        f.dialogs.queueAnswer(MsgAnswer(answer));
        DeleteCurrentPieceRow(f.state);
        QCOMPARE(f.dialogs.shown().size(), questions);
        if (questions)
            QCOMPARE(f.dialogs.lastMessage(), QStringLiteral("Do you wish to delete this 3\"+ record?"));
        // Counted in the table and in the recordset, so a row that is gone from one but still
        // listed in the other fails the test.
        QCOMPARE(f.pieceCount(plot), left);
        QCOMPARE(f.state.gRsMaterial3Plus.recordCount(), left);
    }

    void pickListEntries()
    {
        GridFixture f;
        f.openLookup();
        f.state.gRsSpecies.moveLast();
        f.state.gRsSpecies.moveNext();   // where the window's load leaves it
        const QVector<SpeciesPickEntry> entries = SpeciesPickEntries(f.state.gRsSpecies);
        QCOMPARE(entries.first().text, QStringLiteral("<No Species>"));
        QCOMPARE(entries.first().code, QStringLiteral("000"));
        // The extra entry is the leading one for no species.
        QCOMPARE(entries.size(), f.state.gRsSpecies.recordCount() + 1);
        bool rotten = false;
        // The first entry is skipped because its code 000 does begin with a zero. The others must
        // have lost theirs, as 012 becomes 12.
        for (const SpeciesPickEntry &e : entries.mid(1)) {
            QVERIFY2(!e.code.startsWith(u'0'), qPrintable(e.code));
            QCOMPARE(e.text, e.text.trimmed());
            rotten = rotten || e.text == QLatin1String("Rotten");
        }
        QVERIFY(rotten);
        QVERIFY(f.state.gRsSpecies.eof());   // the caller's position is left alone
    }

    void chosenSpecies_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("species");
        QTest::addColumn<int>("storedCode");
        // Two blanks follow the stored name. With no species the name is empty and the blanks are
        // all that is left.
        QTest::newRow("no species") << "<No Species>" << "000" << "  " << 0;
        QTest::newRow("code 012 stores 12") << "Douglas-fir" << "12" << "Douglas-fir  " << 12;
    }
    void chosenSpecies()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QFETCH(QString, species);
        QFETCH(int, storedCode);
        GridFixture f;
        const qint64 piece = f.addPiece(f.addPlot(1), 5, QVariant());
        ReloadPieces(f.state);
        SetPieceSpecies(f.state.gRsMaterial3Plus, {text, code});
        // No update() or move follows the call, so the choice must already be readable by the
        // piece's key.
        QCOMPARE(f.pieceField(piece, QStringLiteral("species")).toString(), species);
        QCOMPARE(f.pieceField(piece, QStringLiteral("SpeciesCode")).toInt(), storedCode);
        QVERIFY(!SpeciesMissing(f.state.gRsMaterial3Plus));   // two blanks count as entered
    }
};

// Runs without a GUI application, so nothing here may create a widget. The moc include below is
// needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestPieceRows)
#include "test_piecerows.moc"
