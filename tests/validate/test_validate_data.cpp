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

namespace {

struct RecordingView : ErrorListView {
    QStringList lists;
    void showErrorList(const QString &list) override { lists << list; }
};

// A new planar-intercept inventory whose parameter block passes every check.
struct Inventory {
    TestProgramFolder f;
    RecordingView view;

    explicit Inventory(InventoryKind type = InventoryKind::PlanarIntercept)
    {
        f.state.gInventoryType = type;
        DBOpen(f.state, true);
        auto &t = f.window->texts;
        t[AreaControl::TranLen1] = t[AreaControl::TranLen2] = t[AreaControl::TranLen3] = t[AreaControl::TranLen4] = "10";
        t[AreaControl::Needles] = "0";
        t[AreaControl::LrgeWdyBp1] = "6";
        t[AreaControl::LrgeWdyBp2] = "9";
        t[AreaControl::LrgeWdyBp3] = "20";
        t[AreaControl::ThreePlusLens] = "0";
    }
    qint64 addPlot(double number)
    {
        const QSqlQuery q = f.state.gConnInventory.exec(QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (?)"), {number});
        f.state.gRsPlot.requery();
        return q.lastInsertId().toLongLong();
    }
    // Diameters and lengths left out of the insert stay Null.
    void addPiece(const QVariant &plotId, const QVariant &species, const QString &assignments = QString())
    {
        f.state.gConnInventory.exec(QStringLiteral("INSERT INTO Material3Plus (PlotID, species) VALUES (?, ?)"), {plotId, species});
        const QVariant id = f.state.gConnInventory.scalar(QStringLiteral("SELECT max(ID) FROM Material3Plus"));
        QString nulls;
        for (int k = 1; k <= 20; ++k)
            nulls += QStringLiteral("Dia%1 = NULL, Len%1 = NULL, ").arg(k);
        f.state.gConnInventory.exec(QStringLiteral("UPDATE Material3Plus SET ") + nulls + QStringLiteral("TPABkr4 = 0 WHERE ID = ?"), {id});
        if (!assignments.isEmpty())
            f.state.gConnInventory.exec(QStringLiteral("UPDATE Material3Plus SET ") + assignments + QStringLiteral(" WHERE ID = ?"), {id});
    }
    QStringList run(bool *hasErrors = nullptr)
    {
        const bool errors = ValidateData(f.state, view);
        if (hasErrors)
            *hasErrors = errors;
        if (view.lists.isEmpty())
            return {};
        QStringList lines = view.lists.last().split(u'\r');
        lines.removeLast();
        return lines;
    }
};

}

class TestValidateData : public QObject {
    Q_OBJECT
private slots:
    void photoSeriesWithAPlotIsOk()
    {
        Inventory inv(InventoryKind::PhotoSeries);
        inv.f.window->texts[AreaControl::TranLen1] = "0";
        inv.addPlot(1);
        bool errors = true;
        QVERIFY(inv.run(&errors).isEmpty());
        QVERIFY(!errors);
        QVERIFY(inv.view.lists.isEmpty());
        QCOMPARE(inv.f.window->statusText, InventoryOk);
        QCOMPARE(inv.f.window->statusMode, StatusMode::StatusInfo);
    }

    void noPlotsIsListedForEitherType()
    {
        for (InventoryKind type : {InventoryKind::PhotoSeries, InventoryKind::PlanarIntercept}) {
            Inventory inv(type);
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
        inv.f.window->texts[AreaControl::ThreePlusLens] = "1";
        const qint64 first = inv.addPlot(5);    // created first, numbered last
        const qint64 second = inv.addPlot(1);
        inv.addPiece(second, "Pine  ", "Dia1 = 3");
        inv.addPiece(first, "DF  ");
        inv.addPiece(first, QVariant(), "Len2 = 7");
        const QString p5 = QStringLiteral("Plot: 5, 3.1\" + Material for Species: ");
        const QString p1 = QStringLiteral("Plot: 1, 3.1\" + Material for Species: ");
        QCOMPARE(inv.run(), (QStringList{p5 + "DF   - No Diameters Entered", p5 + " - Missing Diameter for Length 2",
                                         p1 + "Pine   - Diameter less than 4 inches for Diameter 1",
                                         p1 + "Pine   - Missing Length for Diameter 1"}));
        QCOMPARE(inv.view.lists.last().count(u'\n'), 0);
        QVERIFY(inv.view.lists.last().endsWith(u'\r'));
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
        inv.f.state.gRsPlot.setPosition(2);
        inv.run();
        QCOMPARE(inv.f.state.gRsPlot.position(), 2);
        QCOMPARE(inv.f.state.gRsPlot.value("PlotNumber").toDouble(), 3.0);
    }

    void orphanPieceRowsAreListedAndZeroed()
    {
        Inventory inv;
        inv.addPlot(1);
        inv.addPiece(999, "DF  ");
        inv.addPiece(QVariant(), "Oak");
        bool errors = false;
        // A row without a plot ID sorts first.
        QCOMPARE(inv.run(&errors), (QStringList{"- 3.1\" + Material for Species: Oak - Row belongs to no plot (Plot ID none)",
                                               "- 3.1\" + Material for Species: DF   - Row belongs to no plot (Plot ID 999)"}));
        QVERIFY(errors);
        QCOMPARE(inv.f.state.gConnInventory.scalar("SELECT count(*) FROM Material3Plus WHERE Dia5 IS NULL").toInt(), 0);
    }

    // Zeros that cannot be stored are said once; every row is still checked, Nulls read as 0.
    void zerosThatCannotBeStoredAreListedAfterTheRows()
    {
        Inventory inv;
        const qint64 plot = inv.addPlot(3);
        inv.addPiece(plot, "DF", "Dia1 = 2");
        inv.addPiece(plot, "WF", "Dia1 = '12 in'");
        inv.f.state.gConnInventory.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON Material3Plus BEGIN SELECT RAISE(ABORT, 'disk refused'); END"));
        bool errors = false;
        const QStringList lines = inv.run(&errors);
        QVERIFY(errors);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("Plot: 3, 3.1\" + Material for Species: DF - Diameter less than 4 inches for Diameter 1"));
        QVERIFY2(lines[1].startsWith("- 3.1\" + Material zeros could not be saved: ") && lines[1].contains("disk refused"),
                 qPrintable(lines[1]));
        QCOMPARE(inv.f.state.gConnInventory.scalar("SELECT count(*) FROM Material3Plus WHERE Len1 IS NULL").toInt(), 2);
    }

    void pendingGridEditsAreCommittedFirst()
    {
        Inventory inv;
        inv.addPlot(1);
        inv.run();
        QCOMPARE(inv.f.window->gridCommits, 1);
    }

    void failuresAreErrorsNeverOk_data()
    {
        QTest::addColumn<QString>("breakage");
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
        inv.addPlot(1);
        if (breakage == "drop") {
            inv.f.state.gConnInventory.exec("DROP VIEW QryMaterialsOutput");
            inv.f.state.gConnInventory.exec("DROP TABLE Material3Plus");
        } else if (breakage == "area") {
            inv.f.state.gRsInventoryArea.close();
        } else {
            inv.f.state.mainWindow = nullptr;
        }
        bool errors = false;
        const QStringList lines = inv.run(&errors);
        QVERIFY(errors);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(expectedStart), qPrintable(lines.first()));
        QVERIFY(inv.f.window->statusText != InventoryOk);
    }

    void errorWindowShowsOneMessageALine()
    {
        frmError window;
        window.setMessages(QStringLiteral("- first\r- second\r"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Error in Data Entry"));
        QCOMPARE(window.txtMessage->document()->blockCount(), 3);
        QCOMPARE(window.txtMessage->document()->findBlockByNumber(1).text(), QStringLiteral("- second"));
    }

    // Values no entry can mean stop the calculation like any other error, in check order.
    void valuesNoEntryCanMeanAreListed()
    {
        Inventory inv;
        inv.f.window->texts[AreaControl::TranLen2] = "-10";
        inv.f.window->texts[AreaControl::ThreePlusLens] = "1";
        const qint64 plot = inv.addPlot(2);
        inv.f.state.gConnInventory.exec(QStringLiteral("UPDATE Plot SET ParticleCount0_25 = -3, DuffDepth1 = 1 WHERE ID = ?"), {plot});
        inv.f.state.gRsPlot.requery();
        inv.addPiece(plot, "DF", "Dia1 = 1e160, Len1 = 5, Dia2 = 8, Len2 = -2");
        const QString p2 = QStringLiteral("Plot: 2, 3.1\" + Material for Species: DF");
        bool errors = false;
        QCOMPARE(inv.run(&errors), (QStringList{TransectNegative, "Plot: 2 - Negative Particle Count 0 to .25\"",
                                                p2 + " - Diameter greater than 500 inches for Diameter 1",
                                                p2 + " - Negative Length for Diameter 2"}));
        QVERIFY(errors);
    }
};

QTEST_MAIN(TestValidateData)
#include "test_validate_data.moc"
