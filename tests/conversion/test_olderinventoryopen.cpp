#include "../inventory/InventoryFixtures.h"
#include "OlderInventories.h"
#include "inventory/Connection.h"
#include "inventory/OpenInventory.h"
#include "inventory/WorkingCopy.h"
#include "support/FakeMainWindow.h"

#include <QDir>
#include <QMap>
#include <QtTest>

using namespace brn;
using namespace fixtures;
using namespace olderinventories;

namespace {

// Every file of a folder with its bytes: what a refused open must leave as it found.
QMap<QString, QByteArray> folderContent(const QString &folder)
{
    QMap<QString, QByteArray> content;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        content.insert(name, fileBytes(QDir(folder).filePath(name)));
    return content;
}

void damage(const QString &path, const QString &statements)
{
    Connection db;
    db.open(path);
    for (const QString &statement : statements.split(QStringLiteral("; ")))
        db.exec(statement);
}

// Overwrites the first page of a table's tree: the file opens and its structure reads,
// the table's rows do not.
void scrambleTable(const QString &path, const QString &table)
{
    const QList<QVariantList> page = rows(path, QStringLiteral(
        "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = ?"), {table});
    QFile data(path);
    QVERIFY(data.open(QIODevice::ReadWrite));
    const qint64 size = page.first().at(1).toLongLong();
    data.seek((page.first().at(0).toLongLong() - 1) * size);
    data.write(QByteArray(size, '\xff'));
}

}

// Opening an older inventory that cannot be converted leaves every file as it was (the
// older file, its C_ copy, no backup beside them) and the inventory open before stays open.
class TestOlderInventoryOpen : public QObject {
    Q_OBJECT

    // An inventory with two plots in its working copy, open as the previous one, and the
    // older file written beside it; what the Open command does before it opens a file.
    static void openPreviousAndWrite(TestProgramFolder &f, bool version2, const QString &older)
    {
        QVERIFY(createSaved(f, InventoryKind::PlanarIntercept, f.file(QStringLiteral("Data/first.ki3"))));
        addPlots(f.state, 2);
        if (version2)
            writeVersion2(older);
        else
            writeEarlierVersion3(older);
    }

    static void verifyPreviousStillOpen(TestProgramFolder &f)
    {
        QCOMPARE(f.state.gInventoryFile, f.file(QStringLiteral("Data/first.ki3")));
        QVERIFY(f.state.gConnInventory.isOpen());
        QCOMPARE(f.state.gRsPlot.recordCount(), 2);
        QVERIFY(!f.window->busy_);
    }

private slots:
    void lackingWhatIsReadIsRefused_data()
    {
        QTest::addColumn<bool>("version2");
        QTest::addColumn<bool>("copyBefore");   // a C_ copy with saved work, converted again
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("named");
        QTest::newRow("3.3 without plots") << false << false << "DROP TABLE Plot" << "it lacks the table Plot.";
        QTest::newRow("3.3 without pieces") << false << false << "DROP TABLE Material3Plus"
                                            << "it lacks the table Material3Plus.";
        QTest::newRow("3.3 without the area") << false << false << "DROP TABLE InventoryArea"
                                              << "it lacks the table InventoryArea.";
        QTest::newRow("3.3 plots without ID") << false << false << "ALTER TABLE Plot RENAME COLUMN ID TO PlotKey"
                                             << "it lacks the column ID of Plot.";
        QTest::newRow("3.3 pieces without PlotID") << false << false << "ALTER TABLE Material3Plus DROP COLUMN PlotID"
                                                   << "it lacks the column PlotID of Material3Plus.";
        QTest::newRow("2 without plots") << true << false << "DROP TABLE PLOT" << "it lacks the table Plot.";
        QTest::newRow("2 without plots, copy converted again") << true << true << "DROP TABLE PLOT"
                                                               << "it lacks the table Plot.";
        QTest::newRow("2 without pieces") << true << false << "DROP TABLE Material3plus"
                                          << "it lacks the table Material3Plus.";
        QTest::newRow("2 pieces without species") << true << false << "ALTER TABLE Material3plus DROP COLUMN species"
                                                  << "it lacks the column species of Material3Plus.";
        QTest::newRow("2 without plots and pieces' plot IDs")
            << true << false << "DROP TABLE PLOT; ALTER TABLE Material3plus DROP COLUMN plotid"
            << "it lacks the table Plot, the column PlotID of Material3Plus.";
    }

    void lackingWhatIsReadIsRefused()
    {
        QFETCH(bool, version2);
        QFETCH(bool, copyBefore);
        QFETCH(QString, damage);
        QFETCH(QString, named);
        TestProgramFolder f;
        f.openLookup();
        const QString older = f.file(version2 ? QStringLiteral("Data/Site.kpi") : QStringLiteral("Data/older.ki3"));
        openPreviousAndWrite(f, version2, older);
        ::damage(older, damage);
        if (copyBefore) {
            QVERIFY(QFile::copy(f.file(QStringLiteral("Data/first.ki3")), f.file(QStringLiteral("Data/C_Site.ki3"))));
            f.dialogs.queueAnswer(MsgAnswer::No);
        }
        const QMap<QString, QByteArray> before = folderContent(f.file(QStringLiteral("Data")));
        CloseInventory(f.state);
        f.dialogs.clearShown();

        f.state.gInventoryFile = older;
        QVERIFY(!OpenInventory(f.state));

        const QString message = f.dialogs.lastMessage();
        QVERIFY2(message.startsWith(QStringLiteral("Error while openning file(OpenInventory): \rError: ")), qPrintable(message));
        QVERIFY2(message.contains(older + QStringLiteral(" is not an inventory file that can be opened: ") + named),
                 qPrintable(message));
        QCOMPARE(folderContent(f.file(QStringLiteral("Data"))), before);
        verifyPreviousStillOpen(f);
        QVERIFY(f.window->statusText.isEmpty());
    }

    // A version-2 file whose conversion fails part-way leaves no C_ copy it made, and a
    // C_ copy it was to replace holds the saved work again, with no backup left beside it.
    void failedConversionLeavesTheCopyAsItWas_data()
    {
        QTest::addColumn<bool>("copyBefore");
        QTest::newRow("no copy before") << false;
        QTest::newRow("copy converted again") << true;
    }

    void failedConversionLeavesTheCopyAsItWas()
    {
        QFETCH(bool, copyBefore);
        TestProgramFolder f;
        f.openLookup();
        const QString older = f.file(QStringLiteral("Data/Site.kpi"));
        openPreviousAndWrite(f, true, older);
        scrambleTable(older, QStringLiteral("Material3plus"));
        if (copyBefore) {
            QVERIFY(QFile::copy(f.file(QStringLiteral("Data/first.ki3")), f.file(QStringLiteral("Data/C_Site.ki3"))));
            f.dialogs.queueAnswer(MsgAnswer::No);
        }
        const QMap<QString, QByteArray> before = folderContent(f.file(QStringLiteral("Data")));
        CloseInventory(f.state);
        f.dialogs.clearShown();

        f.state.gInventoryFile = older;
        QVERIFY(!OpenInventory(f.state));

        const QString message = f.dialogs.lastMessage();
        QVERIFY2(message.contains(QStringLiteral("C_Site.ki3 could not be converted to the current structure: ")),
                 qPrintable(message));
        QCOMPARE(folderContent(f.file(QStringLiteral("Data"))), before);
        verifyPreviousStillOpen(f);
    }
};

QTEST_GUILESS_MAIN(TestOlderInventoryOpen)
#include "test_olderinventoryopen.moc"
