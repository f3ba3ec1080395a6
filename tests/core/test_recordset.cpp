#include "inventory/Connection.h"
#include "inventory/Recordset.h"
#include "inventory/RecordsetModel.h"
#include "inventory/RowWindow.h"
#include "support/Error.h"

#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace brn;

class TestRecordset : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_path;
    Connection m_db;

private slots:
    void init()
    {
        m_path = m_dir.filePath(QStringLiteral("rs-%1.db").arg(QTest::currentTestFunction()));
        QFile::remove(m_path);
        QFile(m_path).open(QIODevice::WriteOnly);
        m_db.open(m_path);
        m_db.execScript(QStringLiteral(
            "CREATE TABLE Plot (ID INTEGER PRIMARY KEY AUTOINCREMENT, PlotNumber REAL DEFAULT 0, Label TEXT, Slope REAL DEFAULT 7);\n"
            "INSERT INTO Plot (PlotNumber, Label) VALUES (3, 'c');\n"
            "INSERT INTO Plot (PlotNumber, Label) VALUES (1, NULL);\n"
            "INSERT INTO Plot (PlotNumber, Label) VALUES (2, 'B');\n"
            "CREATE VIEW PlotView AS SELECT ID, Label FROM Plot;\n"));
    }
    void cleanup() { m_db.close(); }

    void fieldsByNameInAnyCaseAndOrdinal()
    {
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from plot ORDER BY PlotNumber asc;"));
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(rs.fieldCount(), 4);
        QCOMPARE(rs.fieldName(0), QStringLiteral("ID"));
        QCOMPARE(rs.value(QStringLiteral("plotnumber")).toInt(), 1);
        QCOMPARE(rs.value(QStringLiteral("PLOTNUMBER")), rs.value(1));
        QVERIFY(!rs.value(QStringLiteral("Label")).isValid()); // Null
        try {
            rs.value(QStringLiteral("NoSuchField"));
            QFAIL("unknown field read");
        } catch (const Error &e) {
            QCOMPARE(e.number(), ErrorNumber::ItemNotFound);
        }
    }

    void navigationAndExactCount()
    {
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        QStringList seen;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            seen << rs.value(QStringLiteral("PlotNumber")).toString();
        QCOMPARE(seen, QStringList({"1", "2", "3"}));
        rs.moveLast();
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), 3);
        rs.movePrevious(); rs.movePrevious(); rs.movePrevious();
        QVERIFY(rs.bof());
        Recordset empty;
        empty.open(m_db, QStringLiteral("select * from Plot where PlotNumber = ?"), {99});
        QVERIFY(empty.eof() && empty.bof());
        QCOMPARE(empty.recordCount(), 0);
    }

    void updateWritesAtOnceAndCloneSeesIt()
    {
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        Recordset clone = rs.clone();
        clone.moveLast();
        clone.setValue(QStringLiteral("label"), QStringLiteral("changed"));
        clone.update();
        rs.moveLast();
        QCOMPARE(rs.value(QStringLiteral("Label")).toString(), QStringLiteral("changed"));
        QCOMPARE(rs.position(), 2);
        QCOMPARE(clone.position(), 2);
        rs.moveFirst();
        QCOMPARE(clone.position(), 2); // own position
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT Label FROM Plot WHERE PlotNumber = 3")).toString(),
                 QStringLiteral("changed"));
    }

    void addNewTakesDefaultsAndKey()
    {
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot;"));
        Recordset clone = rs.clone();
        clone.addNew();
        clone.setValue(QStringLiteral("PlotNumber"), 4);
        clone.update();
        QCOMPARE(clone.value(QStringLiteral("Slope")).toDouble(), 7.0);
        QVERIFY(clone.value(QStringLiteral("ID")).toInt() > 3);
        QCOMPARE(rs.recordCount(), 4);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Plot")).toInt(), 4);
    }

    void deleteRemovesRowEverywhere()
    {
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        Recordset clone = rs.clone();
        rs.moveFirst();
        rs.deleteCurrent();
        QCOMPARE(clone.recordCount(), 2);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Plot")).toInt(), 2);
    }

    // A deleted row stays current, with no record, until the next move, for the copy that
    // deleted it as for every other: an edit cannot land on the row that took its place, and
    // the next row is the one after the deleted row.
    void deletedRowIsNoLongerCurrent_data()
    {
        QTest::addColumn<bool>("byAnotherCopy");
        QTest::newRow("deleted through another copy") << true;
        QTest::newRow("deleted through this copy") << false;
    }
    void deletedRowIsNoLongerCurrent()
    {
        QFETCH(bool, byAnotherCopy);
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        rs.moveFirst();
        rs.moveNext(); // plot 2
        Recordset other = rs.clone();
        other.setPosition(1);
        (byAnotherCopy ? other : rs).deleteCurrent();
        QVERIFY_THROWS_EXCEPTION(Error, rs.setValue(QStringLiteral("Label"), QStringLiteral("lost")));
        QVERIFY_THROWS_EXCEPTION(Error, rs.value(QStringLiteral("Label")));
        rs.moveNext();
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), 3);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT Label FROM Plot WHERE PlotNumber = 3")).toString(), QStringLiteral("c"));
    }

    void findFilterSortRequery()
    {
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot;"));
        QVERIFY(rs.find(QStringLiteral("label"), QStringLiteral("b")));
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), 2);
        QVERIFY(!rs.find(QStringLiteral("PlotNumber"), 1)); // search runs forward only
        QVERIFY(rs.eof());
        rs.sortBy(QStringLiteral("PlotNumber"), false);
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), 3);
        rs.setFilter([&](const Recordset::Row &row, const Recordset &r) {
            return row[r.fieldIndex(QStringLiteral("PlotNumber"))].toInt() >= 2;
        });
        QCOMPARE(rs.recordCount(), 2);
        m_db.exec(QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (?)"), {9});
        rs.requery(); // the filter stays: 2, 3 and the new 9
        QCOMPARE(rs.recordCount(), 3);
    }

    void valuesAreBoundNotSpliced()
    {
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot where Label = ?"), {QStringLiteral("c' OR '1'='1")});
        QCOMPARE(rs.recordCount(), 0);
    }

    void joinsAreReadOnly()
    {
        m_db.exec(QStringLiteral("CREATE TABLE Piece (ID INTEGER PRIMARY KEY, PlotID INTEGER, Dia REAL)"));
        m_db.exec(QStringLiteral("INSERT INTO Piece (PlotID, Dia) SELECT ID, 4 FROM Plot"));
        Recordset join;
        join.open(m_db, QStringLiteral("select * from Plot INNER JOIN Piece ON Plot.ID = Piece.PlotID ORDER BY PlotNumber"));
        QCOMPARE(join.recordCount(), 3);
        QVERIFY(!join.isUpdatable());
        Recordset list;
        list.open(m_db, QStringLiteral("select * from Plot, Piece where Plot.ID = Piece.PlotID"));
        QVERIFY(!list.isUpdatable());
        Recordset filtered;
        filtered.open(m_db, QStringLiteral("select * from Plot\nwhere PlotNumber > ?"), {1});
        QVERIFY(filtered.isUpdatable());
        QCOMPARE(filtered.recordCount(), 2);
    }

    void readOnlyViewsAndClosedConnections()
    {
        Recordset view;
        view.open(m_db, QStringLiteral("select * from PlotView"));
        QVERIFY(!view.isUpdatable());
        QVERIFY_THROWS_EXCEPTION(Error, view.setValue(QStringLiteral("Label"), QStringLiteral("x")));

        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot"));
        m_db.close();
        m_db.open(m_path); // another open of the same name must not take old edits
        QVERIFY_THROWS_EXCEPTION(Error, rs.setValue(QStringLiteral("Label"), QStringLiteral("x")));
    }

    void modelShowsAndWritesRows()
    {
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        RecordsetModel model;
        model.bind(&rs, {QStringLiteral("PlotNumber"), QStringLiteral("label")});
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.data(model.index(2, 1)).toString(), QStringLiteral("c"));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.setData(model.index(0, 1), QStringLiteral("first")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT Label FROM Plot WHERE PlotNumber = 1")).toString(),
                 QStringLiteral("first"));
        Recordset clone = rs.clone();
        clone.addNew();
        clone.update();
        QCOMPARE(model.rowCount(), 4);
    }

    // More plots than the recordset holds in memory at once: plot numbers 10, 20, ... after
    // the three small ones, inserted in reverse so the query's order is not the table's.
    int addManyPlots()
    {
        const int count = RowWindow::BlockRows * RowWindow::KeptBlocks * 2 + 37;
        Transaction fill(m_db);
        for (int i = count; i >= 1; --i)
            m_db.exec(QStringLiteral("INSERT INTO Plot (PlotNumber, Label) VALUES (?, ?)"),
                      {i * 10, QStringLiteral("p%1").arg(i * 10)});
        fill.commit();
        return count + 3;
    }

    void largeTableWalksInOrderWithAnExactCount()
    {
        const int total = addManyPlots();
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        QCOMPARE(rs.recordCount(), total);
        int seen = 0;
        double previous = -1;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const double number = rs.value(QStringLiteral("PlotNumber")).toDouble();
            QVERIFY(number > previous);
            previous = number;
            ++seen;
        }
        QCOMPARE(seen, total);
        // Back and forth across the table: rows given up by the window come back the same.
        for (const int position : {total - 1, 3, total / 2, total - 1}) {
            rs.setPosition(position);
            const int number = (position - 2) * 10;
            QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), number);
            QCOMPARE(rs.value(QStringLiteral("Label")).toString(), QStringLiteral("p%1").arg(number));
        }
        rs.sortBy(QStringLiteral("PlotNumber"), false);
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), (total - 3) * 10);
        rs.setFilter([](const Recordset::Row &row, const Recordset &r) {
            return row[r.fieldIndex(QStringLiteral("PlotNumber"))].toInt() % 100 == 0;
        });
        QCOMPARE(rs.recordCount(), (total - 3) / 10);
    }

    // The walk over every key of a large table passes through a small page cache of its
    // own: the connection's cache is as it was afterwards, and rows not yet committed count.
    void largeTableLeavesTheConnectionsCacheAsItWas_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("outside a transaction") << false;
        QTest::newRow("inside a transaction") << true;
    }
    void largeTableLeavesTheConnectionsCacheAsItWas()
    {
        QFETCH(bool, inTransaction);
        const int total = addManyPlots();
        m_db.exec(QStringLiteral("PRAGMA cache_size = 1234"));
        std::optional<Transaction> open;
        if (inTransaction) {
            open.emplace(m_db);
            m_db.exec(QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (-1)"));
        }
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        QCOMPARE(rs.recordCount(), total + (inTransaction ? 1 : 0));
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), inTransaction ? -1 : 1);
        QCOMPARE(m_db.scalar(QStringLiteral("PRAGMA cache_size")).toInt(), 1234);
        QCOMPARE(m_db.inTransaction(), inTransaction);
    }

    // Positions and data rows match both ways, whether the record set shows every row as
    // stored or a filtered, sorted or thinned-out selection; a position outside is refused.
    void positionsAndDataRowsMatch_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<int>>("plotNumbers");
        QTest::newRow("every row") << QString() << QList<int>{1, 2, 3};
        QTest::newRow("filtered") << QStringLiteral("filter") << QList<int>{1, 3};
        QTest::newRow("sorted") << QStringLiteral("sort") << QList<int>{3, 2, 1};
        QTest::newRow("one deleted") << QStringLiteral("delete") << QList<int>{1, 3};
    }
    void positionsAndDataRowsMatch()
    {
        QFETCH(QString, shown);
        QFETCH(QList<int>, plotNumbers);
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        if (shown == QLatin1String("filter"))
            rs.setFilter([](const Recordset::Row &row, const Recordset &r) {
                return row[r.fieldIndex(QStringLiteral("PlotNumber"))].toInt() != 2;
            });
        else if (shown == QLatin1String("sort"))
            rs.sortBy(QStringLiteral("PlotNumber"), false);
        else if (shown == QLatin1String("delete")) {
            rs.setPosition(1);
            rs.deleteCurrent();
        }
        QCOMPARE(rs.recordCount(), plotNumbers.size());
        const int number = rs.fieldIndex(QStringLiteral("PlotNumber"));
        for (int p = 0; p < plotNumbers.size(); ++p) {
            QCOMPARE(rs.rowAt(p).at(number).toInt(), plotNumbers[p]);
            QCOMPARE(rs.positionOfDataRow(rs.dataRowAt(p)), p);
        }
        QCOMPARE(rs.positionOfDataRow(-1), -1);
        QCOMPARE(rs.positionOfDataRow(3), -1);
        if (plotNumbers.size() == 2)
            QCOMPARE(rs.positionOfDataRow(1), -1);   // plot 2, not shown
        for (const int outside : {-1, int(plotNumbers.size())}) {
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, rs.rowAt(outside));
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, rs.dataRowAt(outside));
        }
    }

    // A large table opens on its first keys and its count; a change made before the far
    // rows were read (one that moves, takes away or adds a row in the query's order) leaves
    // every row shown once, in the order of the open.
    void largeTableChangedBeforeItsFarRowsWereRead_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("first row renumbered last") << QStringLiteral("renumber");
        QTest::newRow("first row deleted") << QStringLiteral("delete");
        QTest::newRow("row added at the start") << QStringLiteral("add");
    }
    void largeTableChangedBeforeItsFarRowsWereRead()
    {
        QFETCH(QString, change);
        const int total = addManyPlots();
        QList<int> expected;
        QSqlQuery numbers = m_db.exec(QStringLiteral("SELECT PlotNumber FROM Plot ORDER BY PlotNumber"));
        while (numbers.next())
            expected << numbers.value(0).toInt();
        QCOMPARE(expected.size(), total);

        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        QCOMPARE(rs.recordCount(), total);
        if (change == QLatin1String("renumber")) {
            rs.setValue(QStringLiteral("PlotNumber"), 999999);
            rs.update();
            expected[0] = 999999;
        } else if (change == QLatin1String("delete")) {
            rs.deleteCurrent();
            expected.removeFirst();
        } else {
            rs.addNew();
            rs.setValue(QStringLiteral("PlotNumber"), 0);
            rs.update();
            expected << 0;
        }
        QList<int> seen;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            seen << rs.value(QStringLiteral("PlotNumber")).toInt();
        QCOMPARE(seen, expected);
    }

    void largeTableEditsFarFromTheStartReachEveryCopy()
    {
        const int total = addManyPlots();
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        Recordset clone = rs.clone();
        const int far = total - 10;
        clone.setPosition(far);   // the clone holds the far rows before the edit
        const int number = clone.value(QStringLiteral("PlotNumber")).toInt();
        rs.setPosition(far);
        rs.setValue(QStringLiteral("Label"), QStringLiteral("edited"));
        rs.update();
        QCOMPARE(clone.value(QStringLiteral("Label")).toString(), QStringLiteral("edited"));
        // Walked away from and back to: the edit stays.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        }
        rs.moveFirst();
        clone.setPosition(far);
        QCOMPARE(clone.value(QStringLiteral("Label")).toString(), QStringLiteral("edited"));
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT Label FROM Plot WHERE PlotNumber = ?"), {number}).toString(),
                 QStringLiteral("edited"));

        // A grid over the same rows shows and writes the far row.
        RecordsetModel model;
        model.bind(&rs, {QStringLiteral("PlotNumber"), QStringLiteral("Label")});
        QCOMPARE(model.rowCount(), total);
        QCOMPARE(model.data(model.index(far, 1)).toString(), QStringLiteral("edited"));
        QVERIFY(model.setData(model.index(far + 1, 1), QStringLiteral("from the grid")));
        clone.setPosition(far + 1);
        QCOMPARE(clone.value(QStringLiteral("Label")).toString(), QStringLiteral("from the grid"));
    }

    void largeTableDeletesAndAddsFarFromTheStart()
    {
        const int total = addManyPlots();
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        Recordset clone = rs.clone();
        const int far = total - 100;
        rs.setPosition(far);
        const int next = (far + 1 - 2) * 10;
        clone.setPosition(far);
        rs.deleteCurrent();
        QCOMPARE(rs.recordCount(), total - 1);
        QCOMPARE(clone.recordCount(), total - 1);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Plot")).toInt(), total - 1);
        QVERIFY_THROWS_EXCEPTION(Error, clone.value(QStringLiteral("Label")));   // its row is gone
        clone.moveNext();
        QCOMPARE(clone.value(QStringLiteral("PlotNumber")).toInt(), next);

        // A new row while the last rows are held: read back with the table's defaults.
        rs.moveLast();
        rs.addNew();
        rs.setValue(QStringLiteral("PlotNumber"), 999999);
        rs.update();
        QCOMPARE(rs.recordCount(), total);
        QCOMPARE(rs.position(), total - 1);
        QCOMPARE(rs.value(QStringLiteral("Slope")).toDouble(), 7.0);
        clone.moveLast();
        QCOMPARE(clone.value(QStringLiteral("PlotNumber")).toInt(), 999999);
        rs.requery();
        QCOMPARE(rs.recordCount(), total);
    }

    QList<int> storedPlotNumbers()
    {
        QList<int> numbers;
        QSqlQuery query = m_db.exec(QStringLiteral("SELECT PlotNumber FROM Plot ORDER BY ID"));
        while (query.next())
            numbers << query.value(0).toInt();
        return numbers;
    }

    // Delete while a new row is pending drops the new row and nothing else, wherever the
    // copy stands and whatever it shows.
    void deleteWhileAddingDropsOnlyTheNewRow_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("emptyTable");
        QTest::newRow("on plot 2") << QStringLiteral("plot 2") << QString() << false;
        QTest::newRow("at EOF") << QStringLiteral("EOF") << QString() << false;
        QTest::newRow("filtered, at EOF") << QStringLiteral("EOF") << QStringLiteral("filter") << false;
        QTest::newRow("sorted, empty table") << QString() << QStringLiteral("sort") << true;
    }
    void deleteWhileAddingDropsOnlyTheNewRow()
    {
        QFETCH(QString, where);
        QFETCH(QString, shown);
        QFETCH(bool, emptyTable);
        if (emptyTable)
            m_db.exec(QStringLiteral("DELETE FROM Plot"));
        const QList<int> before = storedPlotNumbers();
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        if (shown == QLatin1String("filter"))
            rs.setFilter([](const Recordset::Row &row, const Recordset &r) {
                return row[r.fieldIndex(QStringLiteral("PlotNumber"))].toInt() != 2;
            });
        else if (shown == QLatin1String("sort"))
            rs.sortBy(QStringLiteral("PlotNumber"));
        if (where == QLatin1String("plot 2")) {
            rs.setPosition(1);
        } else if (where == QLatin1String("EOF")) {
            rs.moveLast();
            rs.moveNext();
        }
        const int position = rs.position();
        rs.addNew();
        rs.setValue(QStringLiteral("PlotNumber"), 99);
        rs.deleteCurrent();
        QVERIFY(!rs.editPending());
        QCOMPARE(rs.position(), position);
        rs.update();   // nothing left to store
        QCOMPARE(storedPlotNumbers(), before);
        if (where == QLatin1String("plot 2"))
            QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), 2);
    }

    // A copy keeps its own row, by key, across another copy's requery; when its row is gone,
    // it has no current record and its pending edit is written nowhere.
    void requeryThroughOneCopyLeavesTheOthersOnTheirRows_data()
    {
        QTest::addColumn<bool>("ownRowDeleted");
        QTest::newRow("another row deleted through the original") << false;
        QTest::newRow("its own row deleted by other means") << true;
    }
    void requeryThroughOneCopyLeavesTheOthersOnTheirRows()
    {
        QFETCH(bool, ownRowDeleted);
        m_db.exec(QStringLiteral("INSERT INTO Plot (PlotNumber, Label) VALUES (4, 'd'), (5, 'e')"));
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        Recordset clone = rs.clone();
        clone.setPosition(3);   // plot 4
        clone.setValue(QStringLiteral("Label"), QStringLiteral("edited"));
        if (ownRowDeleted) {
            m_db.exec(QStringLiteral("DELETE FROM Plot WHERE PlotNumber = 4"));
        } else {
            rs.moveFirst();
            rs.deleteCurrent();
        }
        rs.requery();
        if (ownRowDeleted) {
            QVERIFY_THROWS_EXCEPTION(Error, clone.value(QStringLiteral("PlotNumber")));
            QVERIFY_THROWS_EXCEPTION(Error, clone.update());
            clone.moveNext();   // the row after the one that went
            QCOMPARE(clone.value(QStringLiteral("PlotNumber")).toInt(), 5);
        } else {
            QCOMPARE(clone.value(QStringLiteral("PlotNumber")).toInt(), 4);
            clone.update();
        }
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT group_concat(PlotNumber) FROM Plot WHERE Label = 'edited'")).toString(),
                 ownRowDeleted ? QString() : QStringLiteral("4.0"));
    }

    // After a requery the first row is current, and stays so when another copy adds a row.
    void requeryMakesTheFirstRowCurrent()
    {
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        rs.setPosition(2);
        rs.requery();
        QCOMPARE(rs.position(), 0);
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), 1);
        rs.moveNext();
        Recordset clone = rs.clone();
        clone.addNew();
        clone.setValue(QStringLiteral("PlotNumber"), 9);
        clone.update();
        QCOMPARE(rs.position(), 1);
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), 2);
    }

    // A copy past its last row, or on a row, stays there when another copy adds a row.
    void aCopyStaysWhereItIsWhenAnotherAddsARow_data()
    {
        QTest::addColumn<bool>("atEnd");
        QTest::newRow("past the last row") << true;
        QTest::newRow("on plot 3, the new row sorted before it") << false;
    }
    void aCopyStaysWhereItIsWhenAnotherAddsARow()
    {
        QFETCH(bool, atEnd);
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        rs.sortBy(QStringLiteral("PlotNumber"));
        rs.moveLast();
        if (atEnd)
            rs.moveNext();
        Recordset clone = rs.clone();
        clone.addNew();
        clone.setValue(QStringLiteral("PlotNumber"), 0);
        clone.update();
        QCOMPARE(rs.recordCount(), 4);
        QCOMPARE(rs.eof(), atEnd);
        QCOMPARE(rs.position(), atEnd ? 4 : 3);
        if (!atEnd)
            QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), 3);
    }

    // A filtered copy's row edited out of its filter stays current, and shown, until the
    // filter is set again: another copy's new row must not move its next edit elsewhere.
    void rowEditedOutOfTheFilterStaysCurrent()
    {
        const auto labelled = [](const Recordset::Row &row, const Recordset &r) {
            return row[r.fieldIndex(QStringLiteral("Label"))].isValid();
        };
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        rs.setFilter(labelled);
        rs.moveLast();   // plot 3, 'c'
        rs.setValue(QStringLiteral("Label"), QVariant());
        rs.update();
        rs.setValue(QStringLiteral("Slope"), 1);
        Recordset clone = rs.clone();
        clone.addNew();
        clone.setValue(QStringLiteral("Label"), QStringLiteral("new"));
        clone.update();
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), 3);
        rs.update();
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT group_concat(PlotNumber) FROM Plot WHERE Slope = 1")).toString(),
                 QStringLiteral("3.0"));
        rs.setFilter(labelled);
        QCOMPARE(rs.recordCount(), 2);   // plot 2 and the new row
    }

    // Sorting puts Nulls first (last descending), numbers by value with a number held as
    // text among them as the number it reads as, then other text.
    void sortOrdersNullsAndNumbersHeldAsText_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("sorted");
        const QVariantList slopes{3, QVariant(), 1, QVariant(), 2, 0.5};
        QTest::newRow("numbers and Nulls") << QStringLiteral("Slope") << true << slopes
                                           << QStringList{"Null", "Null", "0.5", "1", "2", "3"};
        QTest::newRow("numbers and Nulls, descending") << QStringLiteral("Slope") << false << slopes
                                                       << QStringList{"3", "2", "1", "0.5", "Null", "Null"};
        QTest::newRow("numbers, text and Nulls in a column of no type")
            << QStringLiteral("Remark") << true
            << QVariantList{3, QStringLiteral("2"), QVariant(), QStringLiteral("x"), 10.5, QStringLiteral("10")}
            << QStringList{"Null", "2", "3", "10", "10.5", "x"};
    }
    void sortOrdersNullsAndNumbersHeldAsText()
    {
        QFETCH(QString, field);
        QFETCH(bool, ascending);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, sorted);
        m_db.exec(QStringLiteral("ALTER TABLE Plot ADD COLUMN Remark"));
        m_db.exec(QStringLiteral("DELETE FROM Plot"));
        for (int i = 0; i < values.size(); ++i)
            m_db.exec(QStringLiteral("INSERT INTO Plot (PlotNumber, %1) VALUES (?, ?)").arg(field), {i + 1, values[i]});
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        rs.sortBy(field, ascending);
        QStringList seen;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QVariant v = rs.value(field);
            seen << (v.isValid() ? v.toString() : QStringLiteral("Null"));
        }
        QCOMPARE(seen, sorted);
    }

    // A number written as text into a number column is held as the number the file stores,
    // and sorts as one.
    void numberWrittenAsTextIsHeldAsTheFileStoresIt()
    {
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        QCOMPARE(rs.value(QStringLiteral("Slope")).toDouble(), 7.0);   // the rows are held, as a grid holds them
        rs.setValue(QStringLiteral("Slope"), QStringLiteral("10"));   // plot 1
        rs.update();
        rs.moveNext();
        rs.setValue(QStringLiteral("Slope"), QStringLiteral("2.5"));   // plot 2
        rs.update();
        QCOMPARE(rs.value(QStringLiteral("Slope")).typeId(), int(QMetaType::Double));
        QCOMPARE(rs.value(QStringLiteral("Slope")).toDouble(), 2.5);
        rs.sortBy(QStringLiteral("Slope"));   // 2.5, 7 (the default), 10
        QList<int> order;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            order << rs.value(QStringLiteral("PlotNumber")).toInt();
        QCOMPARE(order, (QList<int>{2, 3, 1}));
    }

    // Moves and Find while a new row is pending store it first and go on from where it stands.
    void movesAndFindWhileAddingStartFromTheNewRow_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<int>("newNumber");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("plotNumber");   // current after the step
        QTest::newRow("MoveLast") << QStringLiteral("last") << false << 9 << 3 << 9;
        QTest::newRow("MovePrevious") << QStringLiteral("previous") << false << 9 << 2 << 3;
        QTest::newRow("sorted, Find") << QStringLiteral("find") << true << -1 << 3 << 3;
    }
    void movesAndFindWhileAddingStartFromTheNewRow()
    {
        QFETCH(QString, step);
        QFETCH(bool, sorted);
        QFETCH(int, newNumber);
        QFETCH(int, position);
        QFETCH(int, plotNumber);
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        if (sorted)
            rs.sortBy(QStringLiteral("PlotNumber"));
        rs.addNew();
        rs.setValue(QStringLiteral("PlotNumber"), newNumber);
        if (step == QLatin1String("last"))
            rs.moveLast();
        else if (step == QLatin1String("previous"))
            rs.movePrevious();
        else
            QVERIFY(rs.find(QStringLiteral("PlotNumber"), 3));
        QCOMPARE(rs.position(), position);
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), plotNumber);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM Plot WHERE PlotNumber = ?"), {newNumber}).toInt(), 1);
    }

    // A row added after another copy deleted the current row is stored and current, whether
    // Update or a move stores it.
    void rowAddedAfterTheCurrentRowWasDeletedIsStored_data()
    {
        QTest::addColumn<bool>("byMove");
        QTest::newRow("Update") << false;
        QTest::newRow("a move") << true;
    }
    void rowAddedAfterTheCurrentRowWasDeletedIsStored()
    {
        QFETCH(bool, byMove);
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        Recordset other = rs.clone();
        other.deleteCurrent();   // plot 1, rs's row
        rs.addNew();
        rs.setValue(QStringLiteral("PlotNumber"), 9);
        if (byMove) {
            rs.moveFirst();
            QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), 2);
        } else {
            rs.update();
            QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), 9);
            QCOMPARE(rs.position(), 2);
        }
        QCOMPARE(storedPlotNumbers(), (QList<int>{3, 2, 9}));
    }

    // A large table opened on its first keys and changed by other means before its far keys
    // were read: a plot deleted costs one row of Nulls at most, a plot added shows once at
    // most, and every other plot shows once, in order.
    void largeTableChangedElsewhereBeforeItsFarKeysWereRead_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<double>("gone");
        QTest::addColumn<double>("added");
        QTest::newRow("a near plot deleted") << QStringLiteral("DELETE FROM Plot WHERE PlotNumber = 5") << 5.0 << 0.0;
        QTest::newRow("a far plot deleted") << QStringLiteral("DELETE FROM Plot WHERE PlotNumber = 1500") << 1500.0 << 0.0;
        QTest::newRow("a plot inserted first") << QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (0.5)") << 0.0 << 0.5;
        QTest::newRow("a plot inserted far") << QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (1500.5)") << 0.0 << 1500.5;
    }
    void largeTableChangedElsewhereBeforeItsFarKeysWereRead()
    {
        QFETCH(QString, change);
        QFETCH(double, gone);
        QFETCH(double, added);
        const int plots = 2000;
        m_db.exec(QStringLiteral("DELETE FROM Plot"));
        {
            Transaction fill(m_db);
            for (int n = 1; n <= plots; ++n)
                m_db.exec(QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (?)"), {n});
            fill.commit();
        }
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        QCOMPARE(rs.recordCount(), plots);
        m_db.exec(change);
        QList<double> seen;
        int nulls = 0;
        int addedSeen = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QVariant number = rs.value(QStringLiteral("PlotNumber"));
            if (!number.isValid())
                ++nulls;
            else if (number.toDouble() == added)
                ++addedSeen;
            else
                seen << number.toDouble();
        }
        QList<double> expected;
        for (int n = 1; n <= plots; ++n)
            if (n != gone)
                expected << n;
        QCOMPARE(seen, expected);
        QVERIFY(nulls <= (gone > 0 ? 1 : 0));
        QVERIFY(addedSeen <= 1);
    }

    void transactionRollsBackAndSurvivesAClosedConnection()
    {
        {
            Transaction tx(m_db);
            m_db.exec(QStringLiteral("DELETE FROM Plot"));
        } // no commit: undone
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Plot")).toInt(), 3);
        {
            Transaction tx(m_db);
            m_db.close(); // the rollback has nothing to undo and must not throw
        }
        QVERIFY(!m_db.isOpen());
    }

    void missingOrForeignFilesDoNotOpen()
    {
        Connection db;
        const QString missing = m_dir.filePath(QStringLiteral("missing.db"));
        QVERIFY_THROWS_EXCEPTION(Error, db.open(missing));
        QVERIFY(!QFile::exists(missing)); // not created by the attempt
        const QString text = m_dir.filePath(QStringLiteral("text.db"));
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(4096, 'x'));
        f.close();
        QVERIFY_THROWS_EXCEPTION(Error, db.open(text));
        QVERIFY(!db.isOpen());
    }
};

QTEST_GUILESS_MAIN(TestRecordset)
#include "test_recordset.moc"
