/*
 * Checks how DBOpen and CloseInventory manage the working database that stands between the program
 * and an inventory file. DBOpen with true starts a new inventory from the template, and with false
 * it loads the file named in gInventoryFile, which must be set first. Each test has its own
 * program folder, whose state holds the connection and recordsets that both functions change.
 */
#include "inventory/WorkingCopy.h"
#include "support/Error.h"
#include "support/FakeMainWindow.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QtTest>

using namespace brn;

// Gives the raw bytes of a file, so that two databases can be compared byte for byte.
static QByteArray contents(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class TestWorkingCopy : public QObject {
    Q_OBJECT
private slots:
    void newInventoryTwiceLeavesOneCopy()
    {
        TestProgramFolder f;
        DBOpen(f.state, true);
        DBOpen(f.state, true);
        QVERIFY(f.state.gConnInventory.isOpen());
        QVERIFY(f.state.gSuppressChange);
        QCOMPARE(f.state.gRsInventoryArea.recordCount(), 1);
        QCOMPARE(f.window->boundPlots, &f.state.gRsPlot);
        // The connection is closed before the bytes are read, so the file is compared at rest.
        // Equality with the template shows that opening a new inventory writes nothing into the
        // copy.
        f.state.gConnInventory.close();
        QCOMPARE(contents(f.state.gWorkDbPath), contents(f.state.folder.templatePath()));
        // The wildcard also catches files with other endings or suffixes that a second opening
        // might leave beside the working copy.
        const QStringList leftovers = QDir(f.path()).entryList({QStringLiteral("W_O_R_K*")}, QDir::Files);
        QCOMPARE(leftovers, QStringList({QStringLiteral("W_O_R_K.MDB")}));
    }

    void failedCopyKeepsPreviousInventoryOpen()
    {
        TestProgramFolder f;
        f.state.gInventoryFile = f.file(QStringLiteral("first.ki3"));
        QVERIFY(QFile::copy(f.state.folder.templatePath(), f.state.gInventoryFile));
        DBOpen(f.state, false);
        // The edit marks the inventory that is open now, so finding it after the failed open shows
        // that the same records are still in use.
        f.state.gRsInventoryArea.setValue(QStringLiteral("LocationName"), QStringLiteral("Kept edit"));
        f.state.gRsInventoryArea.update();

        f.state.gInventoryFile = f.file(QStringLiteral("missing.ki3"));
        try {
            DBOpen(f.state, false);
            QFAIL("opened a missing file");
        } catch (const Error &e) {
            QCOMPARE(e.number(), ErrorNumber::FileNotFound);
        }
        QVERIFY(f.state.gConnInventory.isOpen());
        QCOMPARE(f.state.gRsInventoryArea.value(QStringLiteral("LocationName")).toString(), QStringLiteral("Kept edit"));
        QVERIFY(QFile::exists(f.state.gWorkDbPath));
    }

    // The plots are stored as 3, 1, 2, so reading them back in the order of insertion would fail
    // the test. They go through a saved file because the order is checked on a fresh load.
    void plotsComeInPlotNumberOrder()
    {
        TestProgramFolder f;
        DBOpen(f.state, true);
        for (int n : {3, 1, 2})
            f.state.gConnInventory.exec(QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (?)"), {n});
        f.state.gInventoryFile = f.file(QStringLiteral("p.ki3"));
        f.state.gConnInventory.close();
        QVERIFY(QFile::copy(f.state.gWorkDbPath, f.state.gInventoryFile));
        DBOpen(f.state, false);
        QStringList order;
        for (f.state.gRsPlot.moveFirst(); !f.state.gRsPlot.eof(); f.state.gRsPlot.moveNext())
            order << f.state.gRsPlot.value(QStringLiteral("PlotNumber")).toString();
        QCOMPARE(order, QStringList({"1", "2", "3"}));
    }

    // Closing must be harmless before any opening and when repeated, and must not show a message
    // in either case.
    void closeInventoryIsQuietWhenNothingIsOpen()
    {
        TestProgramFolder f;
        CloseInventory(f.state);
        DBOpen(f.state, true);
        CloseInventory(f.state);
        CloseInventory(f.state);
        QVERIFY(!f.state.gConnInventory.isOpen());
        QVERIFY(f.dialogs.messages().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWorkingCopy)
#include "test_workingcopy.moc"
