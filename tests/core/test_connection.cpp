/*
 * Checks that a Connection can be closed, destroyed, reopened or fail to reopen without leaving a
 * name in Qt's connection registry or causing a warning. Each data row carries a function that
 * ends the connection in its own way. endsCleanly opens a connection and a recordset, runs that
 * function, and tries the same object again if it still exists. It then compares the registry size
 * with the one taken at the start and expects the captured warnings to be empty.
 */
#include "inventory/Connection.h"
#include "inventory/Recordset.h"
#include "support/Error.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

using namespace brn;

namespace {

// Global because a Qt message handler is a plain function and cannot carry state of its own.
QStringList g_warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Debug and info messages are dropped; warnings and the more severe types are kept, and one is
    // enough to fail the test.
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
}

}

// A connection holds its handle while open: every way it ends or opens again must still
// leave Qt's registry without the connection and without a "still in use" warning.
class TestConnection : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Builds a file with two plots on first use and returns the existing one afterwards. m_dir
    // belongs to the test object, so a.db and b.db are shared by the data rows, which must not
    // change them.
    QString database(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        if (!QFile::exists(path)) {
            // The temporary QFile leaves an empty file and closes it at the end of the statement,
            // before the connection opens the same path.
            QFile(path).open(QIODevice::WriteOnly);
            Connection c;
            c.open(path);
            c.execScript(QStringLiteral("CREATE TABLE Plot (ID INTEGER PRIMARY KEY, PlotNumber REAL);\n"
                                        "INSERT INTO Plot (PlotNumber) VALUES (1);\n"
                                        "INSERT INTO Plot (PlotNumber) VALUES (2);\n"));
        }
        return path;
    }

private slots:
    void endsCleanly_data()
    {
        QTest::addColumn<std::function<void(std::unique_ptr<Connection> &, Recordset &, const QString &)>>("end");
        using End = std::function<void(std::unique_ptr<Connection> &, Recordset &, const QString &)>;
        QTest::newRow("closed") << End([](auto &c, Recordset &, const QString &) { c->close(); });
        // Leaves the pointer null, so endsCleanly skips its checks on a closed connection and goes
        // straight to the registry and the warnings.
        QTest::newRow("destroyed while open") << End([](auto &c, Recordset &rs, const QString &) {
            rs.close();
            c.reset();
        });
        // Opens the second file without closing the first, while the recordset still belongs to
        // the first.
        QTest::newRow("reopened on another file, then closed")
            << End([](auto &c, Recordset &rs, const QString &other) {
                   c->open(other);
                   rs.open(*c, QStringLiteral("select * from Plot"));
                   QCOMPARE(rs.recordCount(), 2);
                   c->close();
               });
        QTest::newRow("closed twice") << End([](auto &c, Recordset &, const QString &) {
            c->close();
            c->close();
        });
        // A block of 4096 x bytes has no database header, so open must throw. The connection was
        // open on a.db before, and endsCleanly then expects it closed with an empty path.
        QTest::newRow("reopen failed on a file that is not a database") << End([this](auto &c, Recordset &, const QString &) {
            const QString junk = m_dir.filePath(QStringLiteral("junk.db"));
            QFile file(junk);
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray(4096, 'x'));
            file.close();
            QVERIFY_THROWS_EXCEPTION(Error, c->open(junk));
        });
    }
    void endsCleanly()
    {
        QFETCH(std::function<void(std::unique_ptr<Connection> &, Recordset &, const QString &)>, end);
        // Counting from a baseline keeps connections registered elsewhere in the process out of
        // the result.
        const int before = QSqlDatabase::connectionNames().size();
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
        {
            Recordset rs;   // outlives the connection, as the program's recordsets do
            auto c = std::make_unique<Connection>();
            c->open(database(QStringLiteral("a.db")));
            // Gives the connection a recordset in use, the situation in which Qt may warn when a
            // connection is removed.
            rs.open(*c, QStringLiteral("select * from Plot order by PlotNumber"));
            QCOMPARE(c->scalar(QStringLiteral("SELECT count(*) FROM Plot")).toInt(), 2);
            QVERIFY(c->isOpen());
            QCOMPARE(QSqlDatabase::connectionNames().size(), before + 1);
            end(c, rs, database(QStringLiteral("b.db")));
            if (c) {
                QVERIFY(!c->isOpen());
                QVERIFY(c->path().isEmpty());
                // Once closed, the connection must throw on use instead of handing out a dead
                // handle.
                QVERIFY_THROWS_EXCEPTION(Error, c->database());
                QVERIFY_THROWS_EXCEPTION(Error, c->exec(QStringLiteral("SELECT 1")));
                // The same object opens again afterwards.
                c->open(database(QStringLiteral("a.db")));
                QCOMPARE(c->scalar(QStringLiteral("SELECT max(PlotNumber) FROM Plot")).toInt(), 2);
                c.reset();
            }
        }
        // The handler stays in place until the block above has ended, so warnings raised while the
        // recordset and connection are destroyed are caught too.
        qInstallMessageHandler(previous);
        QCOMPARE(g_warnings, QStringList());
        QCOMPARE(QSqlDatabase::connectionNames().size(), before);
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"
