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

    void rowDeletedThroughAnotherCopyIsNoLongerCurrent()
    {
        Recordset rs;
        rs.open(m_db, QStringLiteral("select * from Plot ORDER BY PlotNumber asc;"));
        rs.moveFirst();
        rs.moveNext(); // plot 2
        Recordset other = rs.clone();
        other.moveFirst();
        other.moveNext();
        other.deleteCurrent();
        // An edit must not land on plot 3, which took the deleted row's place.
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
