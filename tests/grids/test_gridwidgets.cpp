#include "GridFixture.h"
#include "inventory/AppState.h"
#include "inventory/RecordsetModel.h"
#include "mainwin/GridColumnProxy.h"
#include "mainwin/GridDelegate.h"
#include "mainwin/GridSetup.h"
#include "mainwin/PieceGridController.h"
#include "mainwin/PlotGridController.h"
#include "mainwin/SpeciesPickList.h"
#include "support/FakeMainWindow.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

using namespace brn;

namespace {

// Both grids on a shown window over a fresh inventory.
struct Grids {
    explicit Grids(InventoryKind kind = InventoryKind::PlanarIntercept) : f(kind)
    {
        auto *layout = new QVBoxLayout(&host);
        plotView = new QTableView;
        pieceView = new QTableView;
        layout->addWidget(plotView);
        layout->addWidget(pieceView);
        pieces = std::make_unique<PieceGridController>(f.state, pieceView);
        plots = std::make_unique<PlotGridController>(f.state, plotView);
        plots->setPieceGrid(pieces.get());
        plots->bind(&f.state.gRsPlot);
        host.resize(900, 600);
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
    }

    int plotColumn(const char *field) const { return plots->columnOfField(QString::fromLatin1(field)); }
    int pieceColumn(const char *field) const { return pieces->columnOfField(QString::fromLatin1(field)); }

    void goTo(QTableView *view, int row, int column)
    {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, column));
    }

    // Types as a user does: the first key opens the cell, the others go to its editor.
    static void type(QTableView *view, const QString &text)
    {
        for (QChar c : text) {
            QWidget *target = OpenEditor(view);
            QTest::keyClick(target ? target : static_cast<QWidget *>(view), c.toLatin1());
        }
    }

    GridFixture f;
    QWidget host;
    QTableView *plotView = nullptr;
    QTableView *pieceView = nullptr;
    std::unique_ptr<PieceGridController> pieces;
    std::unique_ptr<PlotGridController> plots;
};

}

class TestGridWidgets : public QObject {
    Q_OBJECT
private slots:
    void addPlotFillsPieceGridAndLandsOnPlotNumber()
    {
        Grids g;
        QSignalSpy deleteEnabled(g.plots.get(), &PlotGridController::deletePlotEnabled);
        g.plots->addPlot();
        g.plots->addPlot();
        QCOMPARE(g.f.plotCount(), 2);
        QCOMPARE(g.plotView->currentIndex().row(), 1);
        QCOMPARE(g.plotView->currentIndex().column(), g.plotColumn("PlotNumber"));
        QCOMPARE(g.plotView->model()->index(1, g.plotColumn("PlotNumber")).data(Qt::EditRole).toInt(), 2);
        const qint64 second = g.f.state.gRsPlot.value(QStringLiteral("ID")).toLongLong();
        QCOMPARE(g.f.pieceCount(second), 4);
        QCOMPARE(g.pieceView->model()->rowCount(), 4);   // this plot's rows, not all eight
        QCOMPARE(g.pieceView->currentIndex().row(), 0);
        QCOMPARE(deleteEnabled.size(), 2);
        QCOMPARE(g.plotView->selectionMode(), QAbstractItemView::SingleSelection);
    }

    void addPlotInPhotoSeriesAddsNoPieces()
    {
        Grids g(InventoryKind::PhotoSeries);
        g.plots->addPlot();
        QCOMPARE(g.f.plotCount(), 1);
        QCOMPARE(g.f.state.gConnInventory.scalar(QStringLiteral("SELECT count(*) FROM Material3Plus")).toInt(), 0);
    }

    void addPlotBeyondLargestNumberIsRefusedWithMessage()
    {
        Grids g;
        g.f.addPlot(32767);
        g.plots->addPlot();
        QCOMPARE(g.f.plotCount(), 1);
        QVERIFY(g.f.dialogs.lastMessage().contains(QStringLiteral("32767")));
    }

    void editReachesWorkingCopyOnRowChange()
    {
        Grids g;
        const qint64 one = g.f.addPlot(1);
        const qint64 two = g.f.addPlot(2);
        g.f.addPiece(two, 8);
        g.plots->bind(&g.f.state.gRsPlot);
        g.goTo(g.plotView, 0, g.plotColumn("TrnsSlope"));
        Grids::type(g.plotView, QStringLiteral("12"));
        QVERIFY(OpenEditor(g.plotView));
        g.goTo(g.plotView, 1, g.plotColumn("TrnsSlope"));
        QCOMPARE(g.f.plotField(one, QStringLiteral("TrnsSlope")).toDouble(), 12.0);
        QVERIFY(g.f.state.gNeedsCalc);
        QCOMPARE(g.f.state.gRsPlot.value(QStringLiteral("ID")).toLongLong(), two);
        QCOMPARE(g.pieceView->model()->rowCount(), 1);
    }

    void typedKeysFollowFieldTypeAndMask_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::newRow("double takes digits and point only") << "DuffDepth1" << "1-2.5a" << 12.5;
        QTest::newRow("slope takes three characters") << "TrnsSlope" << "-1234" << 123.0;
        QTest::newRow("particle count mask of three digits") << "ParticleCount0_25" << "9.876" << 987.0;
        QTest::newRow("plot number mask of five digits") << "PlotNumber" << "3,0 1.27" << 30127.0;
    }
    void typedKeysFollowFieldTypeAndMask()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        Grids g;
        const qint64 id = g.f.addPlot(1);
        g.plots->bind(&g.f.state.gRsPlot);
        g.goTo(g.plotView, 0, g.plots->columnOfField(field));
        Grids::type(g.plotView, typed);
        g.plots->commitEdits();
        QCOMPARE(g.f.plotField(id, field).toDouble(), stored);
    }

    void rejectedValueIsReportedAndKept_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("two points") << "DuffDepth1" << "1..2";
        QTest::newRow("plot number beyond 16 bits") << "PlotNumber" << "40000";
    }
    void rejectedValueIsReportedAndKept()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        Grids g;
        const qint64 id = g.f.addPlot(3);
        g.plots->bind(&g.f.state.gRsPlot);
        const QVariant before = g.f.plotField(id, field);
        g.goTo(g.plotView, 0, g.plots->columnOfField(field));
        Grids::type(g.plotView, typed);
        g.plots->commitEdits();
        QCOMPARE(g.f.plotField(id, field), before);
        QCOMPARE(g.f.window->statusMode, StatusMode::StatusError);
        QVERIFY(!g.f.window->statusText.isEmpty());
    }

    void emptiedCellOfPlanarInterceptPlotIsZero()
    {
        Grids g;
        const qint64 id = g.f.addPlot(3);
        g.f.state.gConnInventory.exec(QStringLiteral("UPDATE Plot SET TrnsSlope = 40"));
        g.f.state.gRsPlot.requery();
        g.plots->bind(&g.f.state.gRsPlot);
        g.goTo(g.plotView, 0, g.plotColumn("TrnsSlope"));
        QTest::keyClick(g.plotView, Qt::Key_F2);
        QLineEdit *editor = OpenEditor(g.plotView);
        QVERIFY(editor);
        editor->clear();
        g.plots->commitEdits();
        QCOMPARE(g.f.plotField(id, QStringLiteral("TrnsSlope")), QVariant(0.0));
    }

    void pieceCells_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("status");
        QTest::newRow("3.9 refused, old value kept") << "Dia1" << "3.9" << 7.0 << "You have entered a diameter less than 4 inches";
        QTest::newRow("0 accepted") << "Dia2" << "0" << 0.0 << "";
        QTest::newRow("4 accepted") << "Dia2" << "4" << 4.0 << "";
        QTest::newRow("two-digit mask") << "Dia5" << "1.25" << 12.0 << "";
    }
    void pieceCells()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, status);
        Grids g;
        const qint64 piece = g.f.addPiece(g.f.addPlot(1), 7);
        g.f.state.gConnInventory.exec(QStringLiteral("UPDATE Material3Plus SET Dia2 = 9, Dia5 = 9"));
        g.plots->bind(&g.f.state.gRsPlot);
        g.pieces->sync();
        g.goTo(g.pieceView, 0, g.pieces->columnOfField(field));
        Grids::type(g.pieceView, typed);
        g.pieces->commitEdits();
        QCOMPARE(g.f.pieceField(piece, field).toDouble(), stored);
        QCOMPARE(g.f.window->statusText, status);
    }

    void pieceWithoutSpeciesAsksForOne()
    {
        Grids g;
        const qint64 piece = g.f.addPiece(g.f.addPlot(1), 0, QVariant());
        g.plots->bind(&g.f.state.gRsPlot);
        g.pieces->sync();
        g.goTo(g.pieceView, 0, g.pieceColumn("Dia1"));
        Grids::type(g.pieceView, QStringLiteral("5"));
        QCOMPARE(g.f.window->statusText, QStringLiteral("Please enter a species first"));
        g.pieces->commitEdits();
        QCOMPARE(g.f.pieceField(piece, QStringLiteral("Dia1")).toDouble(), 5.0);
    }

    void speciesCellTakesNoTyping()
    {
        Grids g;
        const qint64 piece = g.f.addPiece(g.f.addPlot(1), 5);
        g.plots->bind(&g.f.state.gRsPlot);
        g.pieces->sync();
        g.goTo(g.pieceView, 0, g.pieceColumn("Species"));
        Grids::type(g.pieceView, QStringLiteral("x"));
        QVERIFY(!OpenEditor(g.pieceView));
        QCOMPARE(g.f.pieceField(piece, QStringLiteral("species")).toString(), QStringLiteral("Rotten  "));
    }

    void pickListWritesSpeciesIntoCurrentRow()
    {
        Grids g;
        g.f.openLookup();
        g.pieces->fillSpeciesList();
        const qint64 plot = g.f.addPlot(1);
        g.f.addPiece(plot, 5, QVariant());
        const qint64 second = g.f.addPiece(plot, 6, QVariant());
        g.plots->bind(&g.f.state.gRsPlot);
        g.pieces->sync();
        g.goTo(g.pieceView, 1, g.pieceColumn("Species"));
        g.pieces->showSpeciesList();
        QTreeWidget *list = g.pieces->speciesList()->list();
        QVERIFY(list && list->isVisible());
        const QList<QTreeWidgetItem *> found = list->findItems(QStringLiteral("Rotten"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        QVERIFY(!list->isVisible());
        QCOMPARE(g.f.pieceField(second, QStringLiteral("species")).toString(), QStringLiteral("Rotten  "));
        QCOMPARE(g.f.pieceField(second, QStringLiteral("SpeciesCode")).toString(), found.first()->text(1));
        QVERIFY(g.f.state.gNeedsCalc);
    }

    void cellTipNamesFamilyCode()
    {
        Grids g;
        g.f.openLookup();
        const qint64 piece = g.f.addPiece(g.f.addPlot(1), 5);
        // The pick list stores the numeric value; the lookup keeps "015".
        g.f.state.gConnInventory.exec(QStringLiteral("UPDATE Material3Plus SET SpeciesCode = 15 WHERE ID = ?"), {piece});
        g.plots->bind(&g.f.state.gRsPlot);
        g.pieces->sync();
        const QRect cell = g.pieceView->visualRect(g.pieceView->model()->index(0, g.pieceColumn("Dia1")));
        QHelpEvent tip(QEvent::ToolTip, cell.center(), g.pieceView->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(g.pieceView->viewport(), &tip);
        QCOMPARE(QToolTip::text(), QStringLiteral("Species Code: ABCO"));
    }

    void deletePlotTakesOnlyItsPieces()
    {
        Grids g;
        const qint64 one = g.f.addPlot(1);
        const qint64 two = g.f.addPlot(2);
        g.f.addPiece(one, 5);
        g.f.addPiece(two, 6);
        g.f.addPiece(two, 7);
        g.plots->bind(&g.f.state.gRsPlot);
        g.goTo(g.plotView, 0, g.plotColumn("PlotNumber"));
        QSignalSpy deleteEnabled(g.plots.get(), &PlotGridController::deletePlotEnabled);

        g.f.dialogs.queueAnswer(MsgAnswer::Yes);
        g.plots->deletePlot();
        QCOMPARE(g.f.plotCount(), 1);
        QCOMPARE(g.f.pieceCount(one), 0);
        QCOMPARE(g.f.pieceCount(two), 2);
        QCOMPARE(g.pieceView->model()->rowCount(), 2);
        QCOMPARE(g.plotView->currentIndex().row(), 0);
        QVERIFY(deleteEnabled.isEmpty());

        g.f.dialogs.queueAnswer(MsgAnswer::Yes);
        g.plots->deletePlot();
        QCOMPARE(g.f.plotCount(), 0);
        QCOMPARE(deleteEnabled.size(), 1);
        QCOMPARE(deleteEnabled.first().first().toBool(), false);
    }

    void duplicateWithoutPlotSaysSoInRed()
    {
        Grids g;
        g.plots->duplicatePlot();
        QCOMPARE(g.f.plotCount(), 0);
        QVERIFY(g.f.window->statusText.startsWith(QStringLiteral("Can't duplicate. Select a plot first. ")));
        QCOMPARE(g.f.window->statusMode, StatusMode::StatusError);
    }

    void duplicateEndsOnTheCopy()
    {
        Grids g;
        const qint64 source = g.f.addPlot(5);
        g.f.addPiece(source, 9);
        g.f.state.gConnInventory.exec(QStringLiteral("UPDATE Plot SET DuffDepth2 = 3.5"));
        g.f.state.gRsPlot.requery();
        g.plots->bind(&g.f.state.gRsPlot);
        g.plots->duplicatePlot();
        QCOMPARE(g.f.plotCount(), 2);
        QCOMPARE(g.plotView->currentIndex().row(), 1);
        const qint64 copy = g.f.state.gRsPlot.value(QStringLiteral("ID")).toLongLong();
        QCOMPARE(g.f.plotField(copy, QStringLiteral("DuffDepth2")).toDouble(), 3.5);
        QCOMPARE(g.f.plotField(copy, QStringLiteral("PlotNumber")).toInt(), 6);
        QCOMPARE(g.f.pieceCount(copy), 4);   // four empty rows, none copied
        QCOMPARE(g.pieceView->model()->rowCount(), 4);
    }

    void tabFromShrubColumnMovesToPieceGrid_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("cell at rest") << false;
        QTest::newRow("cell being typed") << true;
    }
    void tabFromShrubColumnMovesToPieceGrid()
    {
        QFETCH(bool, editing);
        Grids g;
        g.plots->addPlot();
        g.plotView->setColumnHidden(g.plotColumn("WoodyTonsPerAcre"), false);
        const qint64 id = g.f.state.gRsPlot.value(QStringLiteral("ID")).toLongLong();
        g.goTo(g.plotView, 0, g.plotColumn("WoodyTonsPerAcre"));
        if (editing)
            Grids::type(g.plotView, QStringLiteral("2.5"));
        QWidget *target = OpenEditor(g.plotView) ? static_cast<QWidget *>(OpenEditor(g.plotView)) : g.plotView;
        QTest::keyClick(target, Qt::Key_Tab);
        QTRY_VERIFY(g.pieceView->hasFocus());
        QCOMPARE(g.pieceView->currentIndex().column(), g.pieceColumn("Species"));
        QCOMPARE(g.plotView->currentIndex().row(), 0);
        QCOMPARE(g.f.plotField(id, QStringLiteral("woodyTonsPerAcre")).toDouble(), editing ? 2.5 : 0.0);
    }

    void handEditMarksPhotoSeriesPlotOnce()
    {
        Grids g(InventoryKind::PhotoSeries);
        const qint64 id = g.f.addPlot(1);
        g.f.state.gConnInventory.exec(QStringLiteral("UPDATE Plot SET PhotoLabel = 'B1/P1', bookused = -1"));
        g.f.state.gRsPlot.requery();
        g.plots->bind(&g.f.state.gRsPlot);
        for (const char *typed : {"2", "3"}) {
            g.goTo(g.plotView, 0, g.plotColumn("TPABrk3"));
            Grids::type(g.plotView, QString::fromLatin1(typed));
            g.plots->commitEdits();
        }
        QCOMPARE(g.f.plotField(id, QStringLiteral("TPABrk3")).toDouble(), 3.0);
        QCOMPARE(g.f.plotField(id, QStringLiteral("PhotoLabel")).toString(), QStringLiteral("B1/P1*"));
        QCOMPARE(g.f.plotField(id, QStringLiteral("bookused")).toInt(), 0);
        QCOMPARE(g.plotView->model()->index(0, g.plotColumn("PhotoLabel")).data().toString(), QStringLiteral("B1/P1*"));
    }

    void photoDialogFromBookCellAndDoubleClick_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("requests");
        QTest::newRow("photo series") << int(InventoryKind::PhotoSeries) << 2;
        QTest::newRow("planar intercept") << int(InventoryKind::PlanarIntercept) << 0;
    }
    void photoDialogFromBookCellAndDoubleClick()
    {
        QFETCH(int, kind);
        QFETCH(int, requests);
        Grids g{InventoryKind(kind)};
        g.f.addPlot(1);
        g.plots->bind(&g.f.state.gRsPlot);
        const int book = g.plotColumn("BookLabel");
        g.plotView->setColumnHidden(book, false);
        QSignalSpy asked(g.plots.get(), &PlotGridController::photoDialogRequested);
        const QRect cell = g.plotView->visualRect(g.plotView->model()->index(0, book));
        const QPoint button = GridDelegate::buttonRect(cell).center();
        QTest::mouseClick(g.plotView->viewport(), Qt::LeftButton, {}, button);
        QTest::mouseDClick(g.plotView->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(3, 3));
        QCOMPARE(asked.size(), requests);
    }

    void logLengthsShowLengthColumnsInYellow()
    {
        Grids g;
        const int len = g.pieceColumn("Len1");
        const int dia = g.pieceColumn("Dia1");
        const int species = g.pieceColumn("Species");
        g.f.addPiece(g.f.addPlot(1), 5);
        g.plots->bind(&g.f.state.gRsPlot);
        g.pieces->sync();
        QVERIFY(g.pieceView->isColumnHidden(len));
        g.pieces->setLogLengths(true);
        QVERIFY(!g.pieceView->isColumnHidden(len));
        QCOMPARE(g.pieceView->model()->index(0, len).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 128));
        QCOMPARE(g.pieceView->model()->index(0, dia).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        QVERIFY(!g.pieceView->model()->index(0, species).data(Qt::BackgroundRole).isValid());
        g.pieces->setLogLengths(false);
        QVERIFY(g.pieceView->isColumnHidden(len));
        QCOMPARE(g.pieceView->model()->index(0, species).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    }

    void emptiedLengthIsZeroOnlyWithLogLengths_data()
    {
        QTest::addColumn<QString>("checkState");
        QTest::addColumn<bool>("zero");
        QTest::newRow("checked") << "1" << true;
        QTest::newRow("unchecked") << "0" << false;
    }
    void emptiedLengthIsZeroOnlyWithLogLengths()
    {
        QFETCH(QString, checkState);
        QFETCH(bool, zero);
        Grids g;
        g.f.window->texts[AreaControl::ThreePlusLens] = checkState;
        const qint64 piece = g.f.addPiece(g.f.addPlot(1), 5);
        g.f.state.gConnInventory.exec(QStringLiteral("UPDATE Material3Plus SET Len1 = 12"));
        g.plots->bind(&g.f.state.gRsPlot);
        g.pieces->setLogLengths(true);
        g.pieces->sync();
        g.goTo(g.pieceView, 0, g.pieceColumn("Len1"));
        QTest::keyClick(g.pieceView, Qt::Key_F2);
        OpenEditor(g.pieceView)->clear();
        g.pieces->commitEdits();
        const QVariant stored = g.f.pieceField(piece, QStringLiteral("Len1"));
        QCOMPARE(stored.isNull(), !zero);
        if (zero)
            QCOMPARE(stored.toDouble(), 0.0);
    }

    void numberFormats_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("duff depth one decimal") << "DuffDepth1" << 5.0 << "5.0";
        QTest::newRow("loading two decimals") << "TPABrk2" << 2.5 << "2.50";
        QTest::newRow("loading grouped") << "HerbTonsPerAcre" << 1234.5 << "1,234.50";
        QTest::newRow("slope as stored") << "TrnsSlope" << 12.25 << "12.25";
    }
    void numberFormats()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(QString, shown);
        Grids g;
        const qint64 id = g.f.addPlot(1);
        g.f.state.gConnInventory.exec(QStringLiteral("UPDATE Plot SET \"%1\" = ? WHERE ID = ?").arg(field), {value, id});
        g.f.state.gRsPlot.requery();
        g.plots->bind(&g.f.state.gRsPlot);
        QCOMPARE(g.plots->delegate()->cellText(g.plotView->model()->index(0, g.plots->columnOfField(field))), shown);
    }

    void addedPieceRowTurnsNumbersWhole()
    {
        Grids g;
        const qint64 plot = g.f.addPlot(1);
        g.f.addPiece(plot, 4.6);
        g.plots->bind(&g.f.state.gRsPlot);
        g.pieces->sync();
        const QModelIndex dia = g.pieceView->model()->index(0, g.pieceColumn("Dia1"));
        QCOMPARE(g.pieces->delegate()->cellText(dia), QStringLiteral("4.6"));
        g.pieces->addRow();
        QCOMPARE(g.pieceView->model()->rowCount(), 2);
        QCOMPARE(g.pieces->delegate()->cellText(g.pieceView->model()->index(0, g.pieceColumn("Dia1"))),
                 QStringLiteral("5"));
    }

    void addRowWithoutPlotLeavesGridAlone()
    {
        Grids g;
        g.pieces->addRow();
        QCOMPARE(g.f.window->statusText, QStringLiteral("Must add at least one plot."));
        QCOMPARE(g.pieceView->model()->rowCount(), 0);
    }

    void deleteRowAsksAndRemovesCurrentRow()
    {
        Grids g;
        const qint64 plot = g.f.addPlot(1);
        g.f.addPiece(plot, 5);
        const qint64 second = g.f.addPiece(plot, 6);
        g.plots->bind(&g.f.state.gRsPlot);
        g.pieces->sync();
        g.goTo(g.pieceView, 1, g.pieceColumn("Dia1"));
        g.f.dialogs.queueAnswer(MsgAnswer::Yes);
        g.pieces->deleteRow();
        QCOMPARE(g.f.pieceCount(plot), 1);
        QVERIFY(g.f.pieceField(second, QStringLiteral("ID")).isNull());
        QCOMPARE(g.pieceView->model()->rowCount(), 1);
    }
};

QTEST_MAIN(TestGridWidgets)
#include "test_gridwidgets.moc"
