#include "inventory/Connection.h"
#include "inventory/Recordset.h"
#include "inventory/RecordsetModel.h"
#include "inventory/RowWindow.h"
#include "inventory/SqlStatement.h"
#include "support/Error.h"
#include "support/SmallFileSystem.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>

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
        QTest::addColumn<bool>("requeriedByAThird");
        for (const bool requeried : {false, true}) {
            const char *then = requeried ? ", a third copy requeries" : "";
            QTest::addRow("deleted through another copy%s", then) << true << requeried;
            QTest::addRow("deleted through this copy%s", then) << false << requeried;
        }
    }
    void deletedRowIsNoLongerCurrent()
    {
        QFETCH(bool, byAnotherCopy);
        QFETCH(bool, requeriedByAThird);
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        rs.moveFirst();
        rs.moveNext(); // plot 2
        Recordset other = rs.clone();
        other.setPosition(1);
        Recordset third = rs.clone();
        (byAnotherCopy ? other : rs).deleteCurrent();
        if (requeriedByAThird)
            third.requery();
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

    // Read again keeping its row, the set stands on the same plot wherever the plot now
    // stands, or on the row now at its place when the plot went; the views hear of the reset
    // only once the set stands there, so a view following the current row shows that plot.
    void requeryKeepingCurrentRow_data()
    {
        QTest::addColumn<int>("startPlot");
        QTest::addColumn<QString>("change");   // made by other means before the requery
        QTest::addColumn<int>("plotAfter");    // 0: past the last row
        QTest::newRow("a plot numbered before it") << 2 << "INSERT INTO Plot (PlotNumber) VALUES (0)" << 2;
        QTest::newRow("its plot deleted") << 2 << "DELETE FROM Plot WHERE PlotNumber = 2" << 3;
        QTest::newRow("the last plot deleted") << 3 << "DELETE FROM Plot WHERE PlotNumber = 3" << 0;
        QTest::newRow("nothing changed") << 3 << "SELECT 1" << 3;
    }
    void requeryKeepingCurrentRow()
    {
        QFETCH(int, startPlot);
        QFETCH(QString, change);
        QFETCH(int, plotAfter);
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        QVERIFY(rs.find(QStringLiteral("PlotNumber"), startPlot));
        m_db.exec(change);
        const auto plotOf = [&rs] { return rs.eof() ? 0 : rs.value(QStringLiteral("PlotNumber")).toInt(); };
        int heard = -1;
        QObject::connect(rs.notifier(), &RecordsetNotifier::rowsReset, [&] { heard = plotOf(); });
        rs.requeryKeepingCurrentRow();
        QCOMPARE(plotOf(), plotAfter);
        QCOMPARE(heard, plotAfter);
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

    // Reading the far keys on the way takes in rows added elsewhere since the set opened: a
    // Find goes on over them and, finding nothing, ends at EOF; MoveLast lands on the last
    // row there is then.
    void farKeysReadOnTheWayTakeInRowsAddedElsewhere_data()
    {
        QTest::addColumn<double>("addedPlot");
        QTest::addColumn<QString>("sought");
        for (const double addedPlot : {5000.0, 0.5})
            for (const char *sought : {"no such label", "added elsewhere"})
                QTest::addRow("plot %g added, find '%s'", addedPlot, sought) << addedPlot << QString::fromLatin1(sought);
    }
    void farKeysReadOnTheWayTakeInRowsAddedElsewhere()
    {
        QFETCH(double, addedPlot);
        QFETCH(QString, sought);
        const int plots = 1100;
        fillPlots(plots);
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        Connection elsewhere;
        elsewhere.open(m_path);
        elsewhere.exec(QStringLiteral("INSERT INTO Plot (PlotNumber, Label) VALUES (?, 'added elsewhere')"), {addedPlot});
        const bool found = rs.find(QStringLiteral("Label"), sought);
        QCOMPARE(rs.recordCount(), plots + 1);
        if (sought == QLatin1String("added elsewhere")) {
            QVERIFY(found);
            QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toDouble(), addedPlot);
        } else {
            QVERIFY(!found);
            QVERIFY(rs.eof());
            QCOMPARE(rs.position(), rs.recordCount());
            QVERIFY_THROWS_EXCEPTION(Error, rs.value(QStringLiteral("Label")));
        }

        // A copy that has not read the far keys yet.
        Recordset fresh;
        fresh.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        elsewhere.exec(QStringLiteral("INSERT INTO Plot (PlotNumber, Label) VALUES (?, 'added later')"), {addedPlot + 1});
        fresh.moveLast();
        QCOMPARE(fresh.recordCount(), plots + 2);
        QCOMPARE(fresh.position(), fresh.recordCount() - 1);
        QCOMPARE(fresh.currentRowId(), *fresh.rowIdAt(fresh.recordCount() - 1));
        fresh.moveNext();
        QVERIFY(fresh.eof());
    }

    // Plots 1 to count, keyed and labelled by their number, in place of the three of init().
    void fillPlots(int count)
    {
        m_db.exec(QStringLiteral("DELETE FROM Plot"));
        Transaction fill(m_db);
        SqlStatement insert(m_db, QStringLiteral("INSERT INTO Plot (ID, PlotNumber, Label) VALUES (?, ?, ?)"));
        for (int n = 1; n <= count; ++n) {
            insert.bind(0, qint64(n));
            insert.bind(1, double(n));
            insert.bind(2, QVariant(QStringLiteral("p%1").arg(n)));
            insert.run();
        }
        fill.commit();
    }

    int count(const QString &where, const QVariantList &binds = {})
    {
        return m_db.scalar(QStringLiteral("SELECT count(*) FROM Plot WHERE ") + where, binds).toInt();
    }

    // The Label of every row of the set, in its order; fault names the first row without a
    // key or with another row's key.
    static QStringList labelsByKey(const Recordset &rs, QString *fault)
    {
        QSet<qint64> keys;
        QStringList labels;
        for (int p = 0; p < rs.recordCount(); ++p) {
            const std::optional<qint64> key = rs.rowIdAt(p);
            if (!key) {
                if (fault->isEmpty())
                    *fault = QStringLiteral("row %1 has no key").arg(p);
            } else {
                if (keys.contains(*key) && fault->isEmpty())
                    *fault = QStringLiteral("key %1 twice").arg(*key);
                keys.insert(*key);
            }
            labels << rs.rowAt(p).at(rs.fieldIndex(QStringLiteral("Label"))).toString();
        }
        return labels;
    }

    // A copy placed on a row past the keys read at open stays on that row, whatever another
    // connection does to other rows before the copy's edit or delete.
    void aCopyOnAFarRowStaysThereWhenOtherRowsChangeElsewhere_data()
    {
        QTest::addColumn<int>("plots");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("deleting");
        const QString farDeleted = QStringLiteral("DELETE FROM Plot WHERE PlotNumber = 2000");
        const QString addedFirst = QStringLiteral("INSERT INTO Plot (PlotNumber, Label) VALUES (0.5, 'first')");
        for (const bool deleting : {false, true}) {
            const char *step = deleting ? "delete" : "edit";
            QTest::addRow("1025 plots, a plot added first, %s", step) << 1025 << 1024 << addedFirst << 1 << deleting;
            QTest::addRow("10000 plots, a far plot deleted, %s", step) << 10000 << 5000 << farDeleted << -1 << deleting;
            QTest::addRow("10000 plots, a plot added first, %s", step) << 10000 << 5000 << addedFirst << 1 << deleting;
        }
    }
    void aCopyOnAFarRowStaysThereWhenOtherRowsChangeElsewhere()
    {
        QFETCH(int, plots);
        QFETCH(int, position);
        QFETCH(QString, change);
        QFETCH(int, added);
        QFETCH(bool, deleting);
        fillPlots(plots);
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        rs.setPosition(position);
        Connection elsewhere;
        elsewhere.open(m_path);
        elsewhere.exec(change);
        const int plot = position + 1;
        if (deleting) {
            rs.deleteCurrent();
            QCOMPARE(count(QStringLiteral("PlotNumber = ?"), {plot}), 0);
            QCOMPARE(count(QStringLiteral("1")), plots + added - 1);
        } else {
            rs.setValue(QStringLiteral("Label"), QStringLiteral("edited"));
            rs.update();
            QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), plot);
            QCOMPARE(m_db.scalar(QStringLiteral("SELECT group_concat(PlotNumber) FROM Plot WHERE Label = 'edited'")).toString(),
                     QStringLiteral("%1.0").arg(plot));
        }
    }

    // Rows counted at open whose keys went before they were read stand as rows of Nulls with
    // no key, never as a real row, not even the row whose key is -1.
    void rowsGoneBeforeTheirKeysWereReadHaveNoKey()
    {
        fillPlots(2000);
        m_db.exec(QStringLiteral("INSERT INTO Plot (ID, PlotNumber, Label) VALUES (-1, 0, 'minus one')"));
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        Connection elsewhere;
        elsewhere.open(m_path);
        elsewhere.exec(QStringLiteral("DELETE FROM Plot WHERE PlotNumber = 1500"));
        QCOMPARE(rs.recordCount(), 2001);
        QSet<qint64> keys;
        int minusOne = 0;
        int nulls = 0;
        for (int p = 0; p < rs.recordCount(); ++p) {
            const QVariant label = rs.rowAt(p).at(rs.fieldIndex(QStringLiteral("Label")));
            minusOne += label.toString() == QLatin1String("minus one");
            if (const std::optional<qint64> key = rs.rowIdAt(p)) {
                QVERIFY2(!keys.contains(*key), qPrintable(QStringLiteral("key %1 twice").arg(*key)));
                keys.insert(*key);
                QVERIFY(label.isValid());
            } else {
                ++nulls;
                QVERIFY(!label.isValid());
            }
        }
        QCOMPARE(minusOne, 1);
        QCOMPARE(nulls, 1);
        rs.moveLast();   // the row of Nulls: no row to write to or to take a key from
        QVERIFY_THROWS_EXCEPTION(Error, rs.currentRowId());
        rs.setValue(QStringLiteral("Label"), QStringLiteral("nowhere"));
        QVERIFY_THROWS_EXCEPTION(Error, rs.update());
        QCOMPARE(count(QStringLiteral("Label = 'nowhere'")), 0);
    }

    // The set never holds a row that a rollback took from the file, nor shows an edit it
    // undid: the next new row may take the same key, and no two rows share one.
    void aRollbackLeavesNoRowTheFileLost_data()
    {
        QTest::addColumn<int>("plots");
        QTest::newRow("1025 plots") << 1025;
        QTest::newRow("10000 plots") << 10000;
    }
    void aRollbackLeavesNoRowTheFileLost()
    {
        QFETCH(int, plots);
        fillPlots(plots);
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        Recordset other = rs.clone();
        other.setPosition(1);   // plot 2
        {
            Transaction undone(m_db);
            rs.addNew();
            rs.setValue(QStringLiteral("PlotNumber"), plots + 10);
            rs.update();
            rs.moveFirst();
            QCOMPARE(rs.value(QStringLiteral("Label")).toString(), QStringLiteral("p1"));   // held, as a grid holds it
            rs.setValue(QStringLiteral("Label"), QStringLiteral("undone"));
            rs.update();
            other.deleteCurrent();
        }
        QCOMPARE(rs.value(QStringLiteral("Label")).toString(), QStringLiteral("p1"));
        rs.addNew();
        rs.setValue(QStringLiteral("PlotNumber"), plots + 11);
        rs.setValue(QStringLiteral("Label"), QStringLiteral("kept"));
        rs.update();
        QCOMPARE(rs.recordCount(), plots + 1);
        QString fault;
        const QStringList labels = labelsByKey(rs, &fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(labels.mid(0, 3), (QStringList{"p1", "p2", "p3"}));
        QCOMPARE(labels.last(), QStringLiteral("kept"));
        rs.moveLast();
        rs.deleteCurrent();
        QCOMPARE(count(QStringLiteral("1")), plots);
        QCOMPARE(count(QStringLiteral("Label = 'kept'")), 0);
        QCOMPARE(count(QStringLiteral("Label = 'p2'")), 1);
    }

    // Rows a bulk writer added by SQL join the set at its end in the order written, wherever
    // the query would place them and whether or not the set had read its far keys; the views
    // hear of them once; a rollback takes them back out of the set as out of the file.
    void rowsAddedElsewhereJoinAtTheEnd_data()
    {
        QTest::addColumn<int>("plots");
        QTest::addColumn<bool>("committed");
        for (const int plots : {3, 1100})
            for (const bool committed : {true, false})
                QTest::addRow("%d plots, %s", plots, committed ? "committed" : "rolled back") << plots << committed;
    }
    void rowsAddedElsewhereJoinAtTheEnd()
    {
        QFETCH(int, plots);
        QFETCH(bool, committed);
        fillPlots(plots);
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        Recordset copy = rs.clone();
        copy.setPosition(1);
        int resets = 0;
        QObject::connect(rs.notifier(), &RecordsetNotifier::rowsReset, [&] { ++resets; });
        const QStringList added{"first, numbered 0", "second, numbered last", "third, numbered 2"};
        {
            Transaction write(m_db);
            std::vector<qint64> keys;
            for (const auto &[number, label] : {std::pair{0, added[0]}, std::pair{plots + 5, added[1]}, std::pair{2, added[2]}}) {
                m_db.exec(QStringLiteral("INSERT INTO Plot (PlotNumber, Label) VALUES (?, ?)"), {number, label});
                keys.push_back(m_db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
            }
            rs.appendRowsAddedElsewhere(keys);
            QCOMPARE(resets, 1);
            if (committed)
                write.commit();
        }
        QString fault;
        const QStringList labels = labelsByKey(rs, &fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(labels.size(), committed ? plots + 3 : plots);
        QCOMPARE(labels.mid(0, 3), (QStringList{"p1", "p2", "p3"}));
        if (committed)
            QCOMPARE(labels.mid(plots), added);
        QCOMPARE(copy.value(QStringLiteral("Label")).toString(), QStringLiteral("p2"));
        // A row added through the set comes after them.
        rs.addNew();
        rs.setValue(QStringLiteral("Label"), QStringLiteral("typed"));
        rs.update();
        QCOMPARE(labelsByKey(rs, &fault).last(), QStringLiteral("typed"));
        QCOMPARE(rs.recordCount(), count(QStringLiteral("1")));
    }

    // After a rollback the set holds the rows the file holds, wherever in the transaction it
    // read its keys (at open, by a requery, by reading its far keys): a row that a later
    // insert puts under a key the transaction had used is never the one an edit or a
    // delete reaches.
    void aRollbackAfterKeysReadInTheTransactionLeavesTheFilesRows_data()
    {
        QTest::addColumn<int>("plots");
        QTest::addColumn<QString>("inTransaction");
        QTest::addColumn<bool>("deleting");
        const char *const ways[] = {"added through the set", "added through the set, requeried",
                                    "added by SQL, requeried", "added by SQL, far keys read",
                                    "added by SQL, opened", "deleted by SQL, requeried"};
        for (const bool deleting : {true, false})
            for (const char *way : ways)
                QTest::addRow("%s, %s", way, deleting ? "delete" : "edit")
                    << (QByteArray(way).contains("far") ? 1100 : 3) << QString::fromLatin1(way) << deleting;
    }
    void aRollbackAfterKeysReadInTheTransactionLeavesTheFilesRows()
    {
        QFETCH(int, plots);
        QFETCH(QString, inTransaction);
        QFETCH(bool, deleting);
        fillPlots(plots);
        const QString sql = QStringLiteral("select * from Plot ORDER BY PlotNumber asc;");
        Recordset rs;
        if (!inTransaction.endsWith(QLatin1String("opened")))
            rs.open(m_db, sql);
        {
            Transaction undone(m_db);
            if (inTransaction.startsWith(QLatin1String("added through the set"))) {
                rs.addNew();
                rs.setValue(QStringLiteral("PlotNumber"), plots + 10);
                rs.update();
            } else if (inTransaction.startsWith(QLatin1String("added by SQL"))) {
                m_db.exec(QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (?)"), {plots + 10});
            } else {
                m_db.exec(QStringLiteral("DELETE FROM Plot WHERE PlotNumber = ?"), {plots});
            }
            if (inTransaction.endsWith(QLatin1String("requeried")))
                rs.requery();
            else if (inTransaction.endsWith(QLatin1String("far keys read")))
                rs.setPosition(plots - 1);
            else if (inTransaction.endsWith(QLatin1String("opened")))
                rs.open(m_db, sql);
        }
        // The key the transaction used, taken again by a row the set never showed.
        m_db.exec(QStringLiteral("INSERT INTO Plot (PlotNumber, Label) VALUES (?, 'new by SQL')"), {plots + 20});
        QCOMPARE(rs.recordCount(), plots);
        rs.moveLast();
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), plots);
        if (deleting) {
            rs.deleteCurrent();
        } else {
            rs.setValue(QStringLiteral("Label"), QStringLiteral("edited"));
            rs.update();
        }
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT Label FROM Plot WHERE PlotNumber = ?"), {plots + 20}).toString(),
                 QStringLiteral("new by SQL"));
        QCOMPARE(count(QStringLiteral("PlotNumber = ?"), {plots}), deleting ? 0 : 1);
        QCOMPARE(count(QStringLiteral("Label = 'edited'")), deleting ? 0 : 1);
    }

    // Another program takes the file for writing the moment a rollback ends, so the set
    // cannot read then what the rollback took back; a later transaction commits before the
    // set is used again. The set settles the rollback at that commit: it never keeps the
    // row the file lost, and the next new row, which takes that row's key, is in it once.
    void aRollbackSettledAtTheNextCommitLeavesNoRowTheFileLost()
    {
        fillPlots(3);
        Connection writer;
        writer.open(m_path);
        // Told of the rollback before the set, as it listens first.
        struct TakesTheFile : RollbackListener {
            const Connection *writer = nullptr;
            bool took = false;
            void rolledBack() override
            {
                if (!took) {
                    writer->exec(QStringLiteral("BEGIN EXCLUSIVE"));
                    took = true;
                }
            }
        };
        const auto another = std::make_shared<TakesTheFile>();
        another->writer = &writer;
        m_db.listenForRollbacks(another);
        m_db.exec(QStringLiteral("PRAGMA busy_timeout = 0"));   // a read of a taken file fails at once
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        {
            Transaction undone(m_db);
            rs.addNew();
            rs.setValue(QStringLiteral("PlotNumber"), 10);
            rs.setValue(QStringLiteral("Label"), QStringLiteral("undone"));
            rs.update();
        }
        QVERIFY2(another->took, "the other program did not take the file at the rollback");
        QVERIFY_THROWS_EXCEPTION(Error, m_db.scalar(QStringLiteral("SELECT count(*) FROM Plot")));
        writer.exec(QStringLiteral("COMMIT"));
        {
            Transaction later(m_db);
            m_db.exec(QStringLiteral("UPDATE Plot SET Slope = 8 WHERE PlotNumber = 1"));
            later.commit();
        }
        QCOMPARE(rs.recordCount(), 3);
        rs.addNew();
        rs.setValue(QStringLiteral("PlotNumber"), 11);
        rs.setValue(QStringLiteral("Label"), QStringLiteral("kept"));
        rs.update();
        QString fault;
        const QStringList labels = labelsByKey(rs, &fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(labels, (QStringList{"p1", "p2", "p3", "kept"}));
        QCOMPARE(count(QStringLiteral("1")), 4);
        QCOMPARE(count(QStringLiteral("Label = 'undone'")), 0);
    }

    // A transaction that committed is kept whole: a statement refused later outside any
    // transaction (SQLite counts it as a rollback) neither reads the set's query again nor
    // resets its views, wherever the set read its keys or wrote in the transaction. Rows
    // added elsewhere since stay out, and the set stays on its row.
    void aRefusedStatementAfterACommitTakesNothingBack_data()
    {
        QTest::addColumn<int>("plots");
        QTest::addColumn<QString>("inTransaction");
        QTest::addColumn<bool>("refusedThroughTheSet");
        const char *const ways[] = {"opened", "requeried", "far keys read", "added through the set",
                                    "edited through the set", "deleted through the set"};
        for (const bool throughTheSet : {false, true})
            for (const char *way : ways)
                QTest::addRow("%s, %s", way, throughTheSet ? "a refused edit through the set" : "a refused insert by SQL")
                    << (QByteArray(way).contains("far") ? 1100 : 3) << QString::fromLatin1(way) << throughTheSet;
    }
    void aRefusedStatementAfterACommitTakesNothingBack()
    {
        QFETCH(int, plots);
        QFETCH(QString, inTransaction);
        QFETCH(bool, refusedThroughTheSet);
        fillPlots(plots);
        const QString sql = QStringLiteral("select * from Plot ORDER BY PlotNumber asc;");
        Recordset rs;
        if (inTransaction != QLatin1String("opened"))
            rs.open(m_db, sql);
        {
            Transaction kept(m_db);
            if (inTransaction == QLatin1String("opened")) {
                rs.open(m_db, sql);
            } else if (inTransaction == QLatin1String("requeried")) {
                rs.requery();
            } else if (inTransaction == QLatin1String("far keys read")) {
                rs.setPosition(plots - 1);
            } else if (inTransaction == QLatin1String("added through the set")) {
                rs.addNew();
                rs.setValue(QStringLiteral("PlotNumber"), plots + 10);
                rs.update();
            } else if (inTransaction == QLatin1String("edited through the set")) {
                rs.setPosition(1);
                rs.setValue(QStringLiteral("Label"), QStringLiteral("kept"));
                rs.update();
            } else {
                rs.moveLast();
                rs.deleteCurrent();
            }
            kept.commit();
        }
        const int shown = rs.recordCount();
        rs.setPosition(1);
        const qint64 onRow = rs.currentRowId();
        m_db.exec(QStringLiteral("INSERT INTO Plot (PlotNumber, Label) VALUES (?, 'added elsewhere')"), {0.5});
        QSignalSpy resets(rs.notifier(), &RecordsetNotifier::rowsReset);
        const quint64 rollbacks = m_db.rollbacks();
        if (refusedThroughTheSet) {
            rs.setValue(QStringLiteral("ID"), 1);   // the key of plot 1: refused
            QVERIFY_THROWS_EXCEPTION(Error, rs.update());
            rs.cancelUpdate();
        } else {
            QVERIFY_THROWS_EXCEPTION(Error, m_db.exec(QStringLiteral("INSERT INTO Plot (ID) VALUES (?)"), {onRow}));
        }
        QCOMPARE(m_db.rollbacks(), rollbacks + 1);   // what the set hears of the refusal
        QCOMPARE(resets.size(), 0);
        QCOMPARE(rs.recordCount(), shown);
        QCOMPARE(rs.position(), 1);
        QCOMPARE(rs.currentRowId(), onRow);
        rs.moveFirst();
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toDouble(), 1.0);
        QCOMPARE(count(QStringLiteral("Label = 'kept'")), inTransaction.startsWith(QLatin1String("edited")) ? 1 : 0);
        QCOMPARE(count(QStringLiteral("PlotNumber = ?"), {plots + 10}), inTransaction.startsWith(QLatin1String("added")) ? 1 : 0);
    }

    // A full disk fails a write in a transaction and SQLite rolls the whole transaction back
    // while the write's statement still runs: the set hears of it there, and reads again the
    // keys it read in the transaction. Once the write has failed the set is on the rows the
    // file holds, on its own row by key, with the failed write still pending; written again
    // when there is room, it reaches that row and no other.
    void aFullDiskDuringAWriteLeavesTheSetOnTheFilesRows_data()
    {
        QTest::addColumn<QString>("full");
        QTest::addColumn<bool>("adding");
        for (const bool adding : {false, true}) {
            const char *write = adding ? "a new row" : "an edit";
            QTest::addRow("SQLite's page limit, %s", write) << "page limit" << adding;
            QTest::addRow("a full file system, %s", write) << "file system" << adding;
        }
    }
    void aFullDiskDuringAWriteLeavesTheSetOnTheFilesRows()
    {
        QFETCH(QString, full);
        QFETCH(bool, adding);
        std::optional<SmallFileSystem> small;
        if (full == QLatin1String("file system")) {
            small.emplace(m_dir.filePath(QStringLiteral("small")));
            if (!small->mounted())
                QSKIP(qPrintable(small->whyNot()));
            m_db.close();
            QVERIFY(QFile::copy(m_path, small->file(QStringLiteral("plots.db"))));
            m_db.open(small->file(QStringLiteral("plots.db")));
        }
        fillPlots(3);
        const QString sql = QStringLiteral("select * from Plot ORDER BY PlotNumber asc;");
        Recordset rs;
        rs.open(m_db, sql);
        const QString big(600000, u'x');   // more than the file may grow by
        std::optional<Transaction> failing;
        failing.emplace(m_db);
        // A plot before the others, added in the transaction and read by the set in it.
        m_db.exec(QStringLiteral("INSERT INTO Plot (PlotNumber, Label) VALUES (0.5, 'undone')"));
        rs.requery();
        rs.setPosition(2);   // plot 2
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toDouble(), 2.0);
        const qint64 plot2 = rs.currentRowId();
        Recordset walk = rs.clone();   // a caller's copy, on plot 3
        walk.setPosition(3);
        const qint64 plot3 = walk.currentRowId();
        if (full == QLatin1String("page limit"))
            m_db.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(m_db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong()));
        else
            QVERIFY(small->fill());
        // The write reaches the disk while the statement runs, not only at the commit.
        m_db.exec(QStringLiteral("PRAGMA cache_size = 8"));
        if (adding) {
            rs.addNew();
            rs.setValue(QStringLiteral("PlotNumber"), 9);
        }
        rs.setValue(QStringLiteral("Label"), big);
        const quint64 rollbacks = m_db.rollbacks();
        try {
            rs.update();
            QFAIL("the write filled no disk");
        } catch (const Error &e) {
            QVERIFY2(e.description().contains(QLatin1String("full")), qPrintable(e.description()));
        }
        QCOMPARE(m_db.rollbacks(), rollbacks + 1);   // the whole transaction, heard inside the write
        QVERIFY(!m_db.inTransaction());
        failing.reset();
        QCOMPARE(rs.recordCount(), 3);
        QStringList labels;
        for (int p = 0; p < rs.recordCount(); ++p)
            labels << rs.rowAt(p).at(rs.fieldIndex(QStringLiteral("Label"))).toString();
        QCOMPARE(labels, (QStringList{"p1", "p2", "p3"}));
        QVERIFY(rs.editPending());
        QCOMPARE(walk.position(), 2);
        QCOMPARE(walk.currentRowId(), plot3);
        QCOMPARE(walk.value(QStringLiteral("Label")).toString(), QStringLiteral("p3"));
        if (!adding) {
            QCOMPARE(rs.position(), 1);
            QCOMPARE(rs.currentRowId(), plot2);
        }

        if (full == QLatin1String("page limit"))
            m_db.exec(QStringLiteral("PRAGMA max_page_count = 1000000"));
        else
            small->makeRoom();
        rs.setValue(QStringLiteral("Label"), QStringLiteral("written"));
        rs.update();
        QCOMPARE(count(QStringLiteral("Label = 'written'")), 1);
        QCOMPARE(count(QStringLiteral("Label = 'undone'")), 0);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT PlotNumber FROM Plot WHERE Label = 'written'")).toDouble(), adding ? 9.0 : 2.0);
        QCOMPARE(rs.recordCount(), adding ? 4 : 3);
    }

    // Another copy's requery leaves a copy on its row, by key, wherever the row lies: past
    // the keys read at open, or with a negative key.
    void aCopyKeepsItsRowAcrossAnotherCopysRequery_data()
    {
        QTest::addColumn<int>("plots");
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("plotNumber");
        QTest::newRow("1025 plots, the last") << 1025 << 1024 << 1025.0;
        QTest::newRow("10000 plots, a far one") << 10000 << 5000 << 5001.0;
        QTest::newRow("10000 plots, a negative key") << 10000 << 0 << 0.5;
    }
    void aCopyKeepsItsRowAcrossAnotherCopysRequery()
    {
        QFETCH(int, plots);
        QFETCH(int, position);
        QFETCH(double, plotNumber);
        fillPlots(plots);
        m_db.exec(QStringLiteral("INSERT INTO Plot (ID, PlotNumber) VALUES (-7, 0.5)"));
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        Recordset other = rs.clone();
        other.setPosition(position + (plotNumber > 1 ? 1 : 0));
        other.setValue(QStringLiteral("Label"), QStringLiteral("edited"));
        m_db.exec(QStringLiteral("DELETE FROM Plot WHERE PlotNumber = 3"));
        rs.requery();
        QCOMPARE(other.value(QStringLiteral("PlotNumber")).toDouble(), plotNumber);
        other.moveNext();
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT group_concat(PlotNumber) FROM Plot WHERE Label = 'edited'")).toDouble(),
                 plotNumber);
    }

    // An Update that stores nothing fails: the row went by other means after it was read.
    void anEditOfARowDeletedElsewhereFails_data()
    {
        QTest::addColumn<int>("plots");
        QTest::addColumn<int>("position");
        QTest::newRow("1025 plots, a near one") << 1025 << 1000;
        QTest::newRow("10000 plots, a far one") << 10000 << 5000;
    }
    void anEditOfARowDeletedElsewhereFails()
    {
        QFETCH(int, plots);
        QFETCH(int, position);
        fillPlots(plots);
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        rs.setPosition(position);
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), position + 1);
        Connection elsewhere;
        elsewhere.open(m_path);
        elsewhere.exec(QStringLiteral("DELETE FROM Plot WHERE PlotNumber = ?"), {position + 1});
        rs.setValue(QStringLiteral("Label"), QStringLiteral("lost"));
        try {
            rs.update();
            QFAIL("an Update that stored nothing succeeded");
        } catch (const Error &e) {
            QCOMPARE(e.number(), ErrorNumber::NoCurrentRecord);
        }
        QVERIFY_THROWS_EXCEPTION(Error, rs.value(QStringLiteral("Label")));
        rs.moveNext();   // the edit goes nowhere
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), position + 2);
        QCOMPARE(count(QStringLiteral("Label = 'lost'")), 0);
        QCOMPARE(count(QStringLiteral("1")), plots - 1);
    }

    // An edit of the key column moves the row to its new key: later edits of the row reach it.
    void editingTheKeyColumnFollowsTheNewKey_data()
    {
        QTest::addColumn<int>("plots");
        QTest::addColumn<int>("position");
        QTest::newRow("1025 plots, the last") << 1025 << 1024;
        QTest::newRow("10000 plots, a far one") << 10000 << 5000;
    }
    void editingTheKeyColumnFollowsTheNewKey()
    {
        QFETCH(int, plots);
        QFETCH(int, position);
        fillPlots(plots);
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        Recordset other = rs.clone();
        rs.setPosition(position);
        other.setPosition(position);
        rs.setValue(QStringLiteral("ID"), -50);
        rs.update();
        QCOMPARE(rs.currentRowId(), qint64(-50));
        QCOMPARE(rs.value(QStringLiteral("ID")).toInt(), -50);
        rs.setValue(QStringLiteral("Label"), QStringLiteral("after"));
        rs.update();
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT Label FROM Plot WHERE ID = -50")).toString(), QStringLiteral("after"));
        rs.requery();
        other.setValue(QStringLiteral("Slope"), 3);
        other.update();
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT Slope FROM Plot WHERE ID = -50")).toDouble(), 3.0);
        QCOMPARE(count(QStringLiteral("Slope = 3")), 1);
    }

    // A requery that fails leaves every copy as it was and says why; a grid bound to the set
    // shows empty cells where it cannot read, and no error escapes the grid's model.
    void aFailedRequeryLeavesTheSetAsItWas_data()
    {
        QTest::addColumn<int>("plots");
        QTest::newRow("1025 plots") << 1025;
        QTest::newRow("10000 plots") << 10000;
    }
    void aFailedRequeryLeavesTheSetAsItWas()
    {
        QFETCH(int, plots);
        fillPlots(plots);
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), 1);
        Recordset other = rs.clone();
        other.setPosition(plots - 1);
        QCOMPARE(other.value(QStringLiteral("PlotNumber")).toInt(), plots);
        RecordsetModel model;
        model.bind(&rs, {QStringLiteral("PlotNumber"), QStringLiteral("Label")});
        Connection elsewhere;
        elsewhere.open(m_path);
        elsewhere.exec(QStringLiteral("ALTER TABLE Plot RENAME TO Moved"));
        QVERIFY_THROWS_EXCEPTION(Error, rs.requery());
        for (Recordset *copy : {&rs, &other}) {
            QCOMPARE(copy->recordCount(), plots);
            QCOMPARE(copy->fieldCount(), 4);
            QCOMPARE(copy->rowAt(0).at(1).toInt(), 1);
        }
        QCOMPARE(rs.value(QStringLiteral("PlotNumber")).toInt(), 1);
        QCOMPARE(other.value(QStringLiteral("PlotNumber")).toInt(), plots);
        QCOMPARE(model.rowCount(), plots);
        QCOMPARE(model.data(model.index(0, 0)).toInt(), 1);
        QVERIFY(!model.data(model.index(plots / 2, 1)).isValid());   // not held, and the table went
        elsewhere.exec(QStringLiteral("ALTER TABLE Moved RENAME TO Plot"));
        rs.requery();
        QCOMPARE(model.data(model.index(plots / 2, 1)).toString(), QStringLiteral("p%1").arg(plots / 2 + 1));
    }

    // Whatever the rows of a grid throw, the grid's model gives empty cells and no rows.
    void noErrorEscapesTheGridsModel()
    {
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        bool failing = false;
        rs.setFilter([&failing](const Recordset::Row &, const Recordset &) {
            if (failing)
                throw std::runtime_error("filter failed");
            return true;
        });
        RecordsetModel model;
        model.bind(&rs);
        QCOMPARE(model.rowCount(), 3);
        failing = true;
        Recordset adding = rs.clone();
        adding.addNew();
        try {
            adding.update();   // the bound grid is told of the new row
        } catch (const std::exception &) {
        }
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.data(model.index(0, 1)).isValid());
        QVERIFY(!model.setData(model.index(0, 2), QStringLiteral("x")));
    }

    // The set sorts a column as the database orders it: Nulls first, numbers by value, then
    // text without case (only A to Z fold, as in SQLite's NOCASE); a text column holds a
    // number written into it as text.
    void sortOrdersAsTheDatabaseDoes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("photo labels in a text column")
            << QStringLiteral("Label")
            << QVariantList{"10", "2", "1", "1A", "b3", QVariant(), "C2", "02", "1e1"}
            << QStringList{"Null", "02", "1", "10", "1A", "1e1", "2", "b3", "C2"};
        QTest::newRow("numbers written into a text column")
            << QStringLiteral("Label") << QVariantList{10, 9.5, "x", 2}
            << QStringList{"10", "2", "9.5", "x"};
        QTest::newRow("text past A to Z, and signs between the cases")
            << QStringLiteral("Label") << QVariantList{"\u00e9", "\u00c9", "Z", "_", "a", "e"}
            << QStringList{"_", "a", "e", "Z", "\u00c9", "\u00e9"};
        QTest::newRow("numbers and Nulls in a number column")
            << QStringLiteral("Slope") << QVariantList{3, QVariant(), 1, "2", QVariant(), 0.5}
            << QStringList{"Null", "Null", "0.5", "1", "2", "3"};
        QTest::newRow("numbers, text and Nulls in a column of no type")
            << QStringLiteral("Remark") << QVariantList{3, "2", QVariant(), "x", 10.5, "10", "X"}
            << QStringList{"Null", "3", "10.5", "10", "2", "x", "X"};
        QTest::newRow("whole numbers past a double's precision")
            << QStringLiteral("Remark") << QVariantList{qint64(9007199254740993), 9007199254740992.0, qint64(9007199254740992)}
            << QStringList{"9007199254740992", "9007199254740992", "9007199254740993"};
    }
    void sortOrdersAsTheDatabaseDoes()
    {
        QFETCH(QString, field);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, sorted);
        m_db.exec(QStringLiteral("ALTER TABLE Plot ADD COLUMN Remark"));
        m_db.exec(QStringLiteral("DELETE FROM Plot"));
        for (int i = 0; i < values.size(); ++i)
            m_db.exec(QStringLiteral("INSERT INTO Plot (ID, PlotNumber, %1) VALUES (?, ?, ?)").arg(field), {i + 1, i + 1, values[i]});
        const auto shown = [](const QVariant &v) {
            if (!v.isValid())
                return QStringLiteral("Null");
            return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString();
        };
        for (const bool ascending : {true, false}) {
            Recordset rs;
            rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
            rs.sortBy(field, ascending);
            QList<qint64> keys;
            QStringList seen;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                keys << rs.currentRowId();
                seen << shown(rs.value(field));
            }
            QList<qint64> database;
            QSqlQuery ordered = m_db.exec(QStringLiteral("SELECT ID FROM Plot ORDER BY %1 COLLATE NOCASE %2, ID")
                                              .arg(field, ascending ? QStringLiteral("ASC") : QStringLiteral("DESC")));
            while (ordered.next())
                database << ordered.value(0).toLongLong();
            QCOMPARE(keys, database);
            if (ascending)
                QCOMPARE(seen, sorted);
        }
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
