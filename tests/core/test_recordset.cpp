#include "inventory/Connection.h"
#include "inventory/Recordset.h"
#include "inventory/RecordsetModel.h"
#include "support/Error.h"

#include <QTemporaryDir>
#include <QtTest>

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
