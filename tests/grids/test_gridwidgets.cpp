/*
 * Drives the plot grid and the piece grid with simulated keys, clicks, clipboard pastes and
 * controller calls, then checks what reached the database, the status line and the cursor. A grid
 * test builds a Grids, puts rows in through the fixture or through SQL, binds the plot grid again
 * so that it shows them, and only then acts on a cell. The current plot decides which pieces the
 * piece grid shows, so a move in the upper grid also changes the lower one. Edits stay in the
 * cell's editor until the cursor leaves it or commitEdits is called. Expected values are read back
 * from the tables, not from the views, wherever storing is the point.
 */
#include "GridFixture.h"
#include "inventory/AppState.h"
#include "inventory/RecordsetModel.h"
#include "mainwin/GridColumnProxy.h"
#include "mainwin/GridDelegate.h"
#include "mainwin/GridSetup.h"
#include "mainwin/PieceGridController.h"
#include "mainwin/PlotGridController.h"
#include "mainwin/SpeciesPickList.h"
#include "mainwin/UserEditRule.h"
#include "support/FakeMainWindow.h"

#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSet>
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
    // The piece controller is built first because the plot controller is handed a plain pointer to
    // it, and that link is made before bind so that the first bind already finds the piece grid.
    // The layout makes host the parent of both views. The window has to be shown and active before
    // a test starts, since focus checks and cell geometry depend on it.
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

    // Tests name a column by its field, so a change in column order does not break them. The
    // result is an index in the view's own model and can go straight to model()->index().
    int plotColumn(const char *field) const { return plots->columnOfField(QString::fromLatin1(field)); }
    int pieceColumn(const char *field) const { return pieces->columnOfField(QString::fromLatin1(field)); }

    // Gives the view the focus first, then the cell. When another cell of the same view is being
    // edited, this move is also what ends that edit, which editReachesWorkingCopyOnRowChange
    // relies on.
    void goTo(QTableView *view, int row, int column)
    {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, column));
    }

    // Types as a user does: the first key opens the cell, the others go to its editor.
    static void type(QTableView *view, const QString &text)
    {
        // The editor is looked up again for each character, because it does not exist before the
        // first key and a key may leave the cell closed. Without an editor the key goes to the
        // view itself. Characters pass through toLatin1, so the text has to stay within Latin-1.
        for (QChar c : text) {
            QWidget *target = OpenEditor(view);
            QTest::keyClick(target ? target : static_cast<QWidget *>(view), c.toLatin1());
        }
    }

    // Members are destroyed from the bottom up: the plot controller, then the piece controller it
    // points to, then the window with both views, and the fixture with its state last. Moving a
    // controller above host or f would let it outlive what it was built on.
    GridFixture f;
    QWidget host;
    QTableView *plotView = nullptr;
    QTableView *pieceView = nullptr;
    std::unique_ptr<PieceGridController> pieces;
    std::unique_ptr<PlotGridController> plots;
};

// The columns a cell may become current in, by inventory kind.
QSet<QString> passingFields(InventoryKind kind)
{
    // These three fields pass in both kinds. With the additions below, planar intercept has 12
    // fields and photo series 14, seven of them from the numbered loop.
    QSet<QString> fields{"PlotNumber", "HerbTonsPerAcre", "WoodyTonsPerAcre"};
    if (kind == InventoryKind::PlanarIntercept) {
        fields += {"TrnsSlope", "FuelBedDepth1", "FuelBedDepth2", "FuelBedDepth3", "DuffDepth1", "DuffDepth2",
                   "ParticleCount0_25", "ParticleCount25_1", "ParticleCount1_3"};
    } else {
        fields += {"BookLabel", "PhotoLabel", "DuffDepthAvg", "FuelBedDepthAvg"};
        for (int k = 1; k <= 7; ++k)
            fields += QStringLiteral("TPABrk%1").arg(k);
    }
    // Lower case makes the set comparable with what fieldOfColumn returns; a mixed-case entry
    // would never match.
    QSet<QString> lower;
    for (const QString &field : fields)
        lower += field.toLower();
    return lower;
}

// Field names in lower case: the grid matches them without regard to case.
QString fieldOfColumn(const QTableView *view, int column)
{
    // The cast is unchecked, so the view's model has to be a GridColumnProxy, as it is for the two
    // views of Grids. The column is counted in that proxy, hidden columns included.
    return static_cast<const GridColumnProxy *>(view->model())->columns().at(column).dataField.toLower();
}

// Counts the Escape keys a widget receives.
struct EscapeCounter : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only the press is counted, so one Escape pressed and released gives 1, not 2.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            ++count;
        // Returning false passes the event on, so the watched widget still acts on the Escape and
        // the test sees its normal behaviour.
        return false;
    }
};

}

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name without that ending. Tests that need grids build their own, so
// database rows and cursor positions do not carry over from one row to the next.
class TestGridWidgets : public QObject {
    Q_OBJECT
private slots:
    void addPlotFillsPieceGridAndLandsOnPlotNumber()
    {
        Grids g;
        // The spy is created after Grids has done its first bind, so it records only what the two
        // addPlot calls emit.
        QSignalSpy deleteEnabled(g.plots.get(), &PlotGridController::deletePlotEnabled);
        g.plots->addPlot();
        g.plots->addPlot();
        QCOMPARE(g.f.plotCount(), 2);
        QCOMPARE(g.plotView->currentIndex().row(), 1);
        QCOMPARE(g.plotView->currentIndex().column(), g.plotColumn("PlotNumber"));
        // Plot numbers continue from the ones present: the second plot gets 2. It is read with
        // EditRole to get the value itself, not its formatted text.
        QCOMPARE(g.plotView->model()->index(1, g.plotColumn("PlotNumber")).data(Qt::EditRole).toInt(), 2);
        // The recordset's current record is expected to be the plot the cursor stands on, so its
        // ID identifies the plot just added.
        const qint64 second = g.f.state.gRsPlot.value(QStringLiteral("ID")).toLongLong();
        QCOMPARE(g.f.pieceCount(second), 4);
        QCOMPARE(g.pieceView->model()->rowCount(), 4);   // this plot's rows, not all eight
        QCOMPARE(g.pieceView->currentIndex().row(), 0);
        QVERIFY(!deleteEnabled.isEmpty());
        QCOMPARE(deleteEnabled.last().first().toBool(), true);
        QCOMPARE(g.plotView->selectionMode(), QAbstractItemView::SingleSelection);
    }

    void addPlotInPhotoSeriesAddsNoPieces()
    {
        Grids g(InventoryKind::PhotoSeries);
        g.plots->addPlot();
        QCOMPARE(g.f.plotCount(), 1);
        // Counts the whole table instead of one plot's pieces, so a row attached to a wrong plot
        // would be noticed too.
        QCOMPARE(g.f.state.gConnInventory.scalar(QStringLiteral("SELECT count(*) FROM Material3Plus")).toInt(), 0);
    }

    void addPlotBeyondLargestNumberIsRefusedWithMessage()
    {
        Grids g;
        // 32767 is the largest signed 16-bit number, so the next plot would need 32768. The
        // refusal must leave the single plot alone and name the limit in a message.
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
        // The fixture added these rows after the bind in Grids, when the table was still empty, so
        // the grid is bound again to pick them up. Other tests repeat this call for the same
        // reason.
        g.plots->bind(&g.f.state.gRsPlot);
        g.goTo(g.plotView, 0, g.plotColumn("TrnsSlope"));
        Grids::type(g.plotView, QStringLiteral("12"));
        // The edit must still be open here. Otherwise the test would not show that leaving the row
        // is what stores the 12.
        QVERIFY(OpenEditor(g.plotView));
        g.goTo(g.plotView, 1, g.plotColumn("TrnsSlope"));
        QCOMPARE(g.f.plotField(one, QStringLiteral("TrnsSlope")).toDouble(), 12.0);
        QVERIFY(g.f.state.gNeedsCalc);
        // The move has to carry three things along: the recordset stands on plot two, the stored
        // value belongs to plot one, and the piece grid shows the single piece of plot two.
        QCOMPARE(g.f.state.gRsPlot.value(QStringLiteral("ID")).toLongLong(), two);
        QCOMPARE(g.pieceView->model()->rowCount(), 1);
    }

    void typedKeysFollowFieldTypeAndMask_data()
    {
        // The stored column is the number expected after the commit. A fresh plot starts with the
        // number 1 and with 0 in the other fields used here, so 1.0 or 0.0 in a row means that the
        // old value was kept.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        // A refused minus or letter does not block storing: of "1-2.5a" the keys 1, 2, point and 5
        // remain, and 12.5 is stored. A refused digit, point, comma or space is different, as the
        // later rows show.
        QTest::newRow("double takes digits and point only") << "DuffDepth1" << "1-2.5a" << 12.5;
        // The minus is refused and takes up none of the three places, so 123 still fits. With one
        // more digit, as in "-1234", a digit is lost and nothing is stored.
        QTest::newRow("slope takes three characters") << "TrnsSlope" << "-123" << 123.0;
        QTest::newRow("particle count mask of three digits") << "ParticleCount0_25" << "x987" << 987.0;
        QTest::newRow("plot number mask of five digits") << "PlotNumber" << "30127" << 30127.0;
        // The keys refused inside a number leave another number: the old one is kept.
        QTest::newRow("a fourth character of the slope") << "TrnsSlope" << "-1234" << 0.0;
        // Without its point, 9.876 would turn into a far larger whole number, so the 0 stays.
        QTest::newRow("a point inside a particle count") << "ParticleCount0_25" << "9.876" << 0.0;
        // Dropping the separators would leave 30127, a number that the earlier row stores when it
        // is typed plainly. Here it must not be stored, because the user typed something else; the
        // plot keeps 1.
        QTest::newRow("separators inside a plot number") << "PlotNumber" << "3,0 1.27" << 1.0;
        // The key that would pass 32767 is refused as it is typed; the number typed is not stored.
        QTest::newRow("plot number beyond 16 bits") << "PlotNumber" << "40000" << 1.0;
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
        // Stores the open cell without moving the cursor, so the result depends on the keys and
        // the commit alone.
        g.plots->commitEdits();
        QCOMPARE(g.f.plotField(id, field).toDouble(), stored);
    }

    void rejectedValueIsReportedAndKept_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("two points") << "DuffDepth1" << "1..2";
    }
    void rejectedValueIsReportedAndKept()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        Grids g;
        const qint64 id = g.f.addPlot(3);
        g.plots->bind(&g.f.state.gRsPlot);
        // The value is read before typing, so the test compares with what was really stored and
        // does not rely on a default of the fixture.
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
        // The slope starts at 40 so that the final 0 can only come from the emptied cell. SQL
        // changes the table directly, so the recordset is requeried before the grid is bound; the
        // other tests that update Plot by SQL follow the same order.
        g.f.state.gConnInventory.exec(QStringLiteral("UPDATE Plot SET TrnsSlope = 40"));
        g.f.state.gRsPlot.requery();
        g.plots->bind(&g.f.state.gRsPlot);
        g.goTo(g.plotView, 0, g.plotColumn("TrnsSlope"));
        // F2 opens the cell without typing into it, so the editor can be emptied. The commit must
        // then turn the empty text into 0, neither into null nor back into 40.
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
        // Dia1 holds the 7 given to addPiece. The value lies below 4, so the message expected is
        // the one about the diameter, not the one about two characters that 4.5 gets further down.
        QTest::newRow("3.9 refused, old value kept") << "Dia1" << "3.9" << 7.0 << "You have entered a diameter less than 4 inches";
        // Zero is the exception to the lower limit of 4 and goes in without a message. The next
        // row tests the limit itself, which is still allowed.
        QTest::newRow("0 accepted") << "Dia2" << "0" << 0.0 << "";
        QTest::newRow("4 accepted") << "Dia2" << "4" << 4.0 << "";
        // The mask drops the point, which leaves another number: the old one stays, and why.
        QTest::newRow("two-digit mask") << "Dia5" << "1.25" << 9.0
                                        << "Whole numbers only: \".\" was not entered, so \"12\" was not stored";
        // The point counts as a character: "4." fills both places and the 5 is refused. Storing 4
        // would falsify the entry, so the 9 stays.
        QTest::newRow("two-character diameter") << "Dia2" << "4.5" << 9.0
                                                << "At most 2 characters here: \"5\" was not entered, so \"4.\" was not stored";
    }
    void pieceCells()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, status);
        Grids g;
        const qint64 piece = g.f.addPiece(g.f.addPlot(1), 7);
        // Both fields start at 9, a value no row types, so a kept value cannot be mistaken for a
        // stored one.
        g.f.state.gConnInventory.exec(QStringLiteral("UPDATE Material3Plus SET Dia2 = 9, Dia5 = 9"));
        g.plots->bind(&g.f.state.gRsPlot);
        // The pieces were changed by SQL, so the piece grid is synchronised before a cell is used.
        // The Plot table was not touched by that update, so its recordset needs no requery.
        g.pieces->sync();
        g.goTo(g.pieceView, 0, g.pieces->columnOfField(field));
        Grids::type(g.pieceView, typed);
        g.pieces->commitEdits();
        QCOMPARE(g.f.pieceField(piece, field).toDouble(), stored);
        // The text is compared for accepted values as well: they must leave the status line empty.
        QCOMPARE(g.f.window->statusText, status);
    }

    // Numbers typed or pasted into a cell under the desktop the test runs on (its LC_ALL; the
    // rows of the other desktops run in test entries of their own): where the period is taken
    // the desktop's decimal comma is that point, and a number that a refused key would change
    // is not stored. Each road into the cell: keys (the first one on the closed cell), the
    // clipboard by Ctrl+V and by Shift+Insert.
    void numbersOfTheDesktop_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("status");
        // Each desktop gets eight rows: two texts by three roads for the duff depth, and two more
        // with keys only. The rows are created for all four desktops in every run, and the test
        // skips those that do not match the current one.
        for (const char *desktop : {"de_DE", "en_GB", "en_US", "C"}) {
            // The decimal sign comes from Qt's locale data, so the expectation follows the locale:
            // a comma for de_DE, a period for the other three.
            const bool comma = QLocale(QString::fromLatin1(desktop)).decimalPoint() == QLatin1String(",");
            for (const char *road : {"keys", "ctrl+v", "shift+insert"}) {
                const bool keys = QByteArray(road) == "keys";
                // A paste is refused whole, so it changes no number.
                const QString refused = keys ? QStringLiteral("Digits and the decimal point only: \",\" was not entered, "
                                                              "so \"25\" was not stored")
                                             : QStringLiteral("Digits and the decimal point only: \"2,5\" was not entered");
                // With a decimal comma, "2,5" is stored as 2.5. Elsewhere the old 1 stays: typed
                // keys would have left 25, and a paste is turned away as one piece, which is why
                // the two messages differ.
                QTest::addRow("%s, %s: 2,5 duff depth", desktop, road)
                    << desktop << road << "DuffDepth1" << "2,5" << (comma ? 2.5 : 1.0) << (comma ? QString() : refused);
                QTest::addRow("%s, %s: 2.5 duff depth", desktop, road) << desktop << road << "DuffDepth1" << "2.5" << 2.5 << "";
            }
            // The 9 is kept on every desktop, but for different reasons. With a decimal comma "4,"
            // becomes "4." and the 5 is one character too many; otherwise the comma itself is
            // refused, which would leave 45.
            QTest::addRow("%s, keys: 4,5 diameter", desktop)
                << desktop << "keys" << "Dia1" << "4,5" << 9.0
                << (comma ? QStringLiteral("At most 2 characters here: \"5\" was not entered, so \"4.\" was not stored")
                          : QStringLiteral("Digits and the decimal point only: \",\" was not entered, so \"45\" was not stored"));
            // The point is the first key and meets a cell with no editor yet. Its refusal still
            // has to count when the 5 opens the cell, or 5 would be stored in place of .5.
            QTest::addRow("%s, keys: .5 count, the point on the closed cell", desktop)
                << desktop << "keys" << "ParticleCount0_25" << ".5" << 1.0
                << QStringLiteral("Whole numbers only: \".\" was not entered, so \"5\" was not stored");
        }
    }
    void numbersOfTheDesktop()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, road);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(double, stored);
        QFETCH(QString, status);
        // Compares the full locale name, such as de_DE or C, because the desktop's locale is fixed
        // by the environment the process starts in and cannot be switched from row to row.
        if (QLocale::system().name() != desktop)
            QSKIP("runs under its own LC_ALL (test_gridwidgets_de_DE, _en_GB, _en_US)");
        Grids g;
        const qint64 plot = g.f.addPlot(1);
        const qint64 piece = g.f.addPiece(plot, 9);
        // Ones in place of the default zeros make a kept value distinct from an entry that was
        // lost and stored as 0.
        g.f.state.gConnInventory.exec(QStringLiteral("UPDATE Plot SET DuffDepth1 = 1, ParticleCount0_25 = 1"));
        g.f.state.gRsPlot.requery();
        g.plots->bind(&g.f.state.gRsPlot);
        g.pieces->sync();
        // The field name decides the grid: names starting with "Dia" belong to the pieces, the
        // others used here to the plot. The same flag later picks the controller to commit and the
        // table to read.
        const bool inPieces = field.startsWith(QLatin1String("Dia"));
        QTableView *view = inPieces ? g.pieceView : g.plotView;
        g.goTo(view, 0, inPieces ? g.pieces->columnOfField(field) : g.plots->columnOfField(field));
        if (road == QLatin1String("keys")) {
            Grids::type(view, text);
        } else {
            QTest::keyClick(view, Qt::Key_F2);   // the old value, selected
            QLineEdit *editor = OpenEditor(view);
            QVERIFY(editor);
            QGuiApplication::clipboard()->setText(text);
            if (road == QLatin1String("ctrl+v"))
                QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            else
                QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
        }
        if (inPieces)
            g.pieces->commitEdits();
        else
            g.plots->commitEdits();
        const QVariant value = inPieces ? g.f.pieceField(piece, field) : g.f.plotField(plot, field);
        QCOMPARE(value.toDouble(), stored);
        QCOMPARE(g.f.window->statusText, status);
    }

    // Keys that carry a control character edit or move in an open cell and are never taken
    // for a typed one: Delete removes the character after the caret or the selection, and no
    // key here says anything on the status line.
    void controlKeysInAnOpenCell_data()
    {
        // The expected texts start from "123" with the caret after the 1: Delete removes the 2 and
        // leaves "13", Backspace removes the 1 and leaves "23".
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("after");   // the editor's text; empty too when it closed
        const int none = int(Qt::NoModifier), control = int(Qt::ControlModifier);
        QTest::newRow("Delete after the caret") << int(Qt::Key_Delete) << "\x7f" << none << false << "13";
        QTest::newRow("Delete of the selection") << int(Qt::Key_Delete) << "\x7f" << none << true << "";
        QTest::newRow("Backspace before the caret") << int(Qt::Key_Backspace) << "\b" << none << false << "23";
        QTest::newRow("Ctrl+A selects") << int(Qt::Key_A) << "\x01" << control << false << "123";
        QTest::newRow("Ctrl+Z with nothing to undo") << int(Qt::Key_Z) << "\x1a" << control << false << "123";
        QTest::newRow("Escape abandons the cell") << int(Qt::Key_Escape) << "\x1b" << none << false << "";
    }
    void controlKeysInAnOpenCell()
    {
        QFETCH(int, key);
        QFETCH(QString, keyText);
        QFETCH(int, modifiers);
        QFETCH(bool, selectAll);
        QFETCH(QString, after);
        for (const InventoryKind kind : {InventoryKind::PlanarIntercept, InventoryKind::PhotoSeries}) {
            Grids g(kind);
            const qint64 plot = g.f.addPlot(1);
            g.f.addPiece(plot, 9);
            g.plots->bind(&g.f.state.gRsPlot);
            g.pieces->sync();
            // The cells to test are taken from the production gate and the model's flags, so a
            // newly editable column is covered without a change here.
            const QVector<bool> gate = PlotColumnGate(PlotGridColumns(), kind);
            QList<std::pair<QTableView *, int>> cells;
            for (int column = 0; column < gate.size(); ++column)
                if (gate[column] && g.plotView->model()->flags(g.plotView->model()->index(0, column)) & Qt::ItemIsEditable)
                    cells << std::pair{g.plotView, column};
            if (kind == InventoryKind::PlanarIntercept)
                for (int k = 1; k <= 20; ++k)
                    cells << std::pair{g.pieceView, g.pieces->columnOfField(QStringLiteral("Dia%1").arg(k))};
            // Hidden columns are dropped because the loop below opens each cell through the view
            // with F2.
            cells.erase(std::remove_if(cells.begin(), cells.end(),
                                       [](const auto &cell) { return cell.first->isColumnHidden(cell.second); }),
                        cells.end());
            // Guards against a loop that passes because it has nothing to check. With at most 20
            // diameter cells, the 30 for planar intercept also demand at least ten plot cells.
            QVERIFY(cells.size() >= (kind == InventoryKind::PlanarIntercept ? 30 : 8));
            for (const auto &[view, column] : cells) {
                const QString where = fieldOfColumn(view, column);
                g.goTo(view, 0, column);
                QTest::keyClick(view, Qt::Key_F2);
                QLineEdit *editor = OpenEditor(view);
                QVERIFY2(editor, qPrintable(where));
                // setText also clears the editor's undo history, which is what makes the Ctrl+Z
                // row a case with nothing to undo.
                editor->setText(QStringLiteral("123"));
                editor->setCursorPosition(1);
                if (selectAll)
                    editor->selectAll();
                // The events are built by hand so that they carry exactly the key text of the row,
                // control characters included. QTest::keyClick would work out a text of its own.
                QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), keyText);
                QApplication::sendEvent(editor, &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), keyText);
                QApplication::sendEvent(editor, &release);
                // Looked up again because Escape closes the cell, after which the earlier pointer
                // must not be used. A closed cell counts as empty text.
                QLineEdit *open = OpenEditor(view);
                QCOMPARE(open ? open->text() : QString(), after);
                QVERIFY2(g.f.window->statusText.isEmpty(), qPrintable(where + QStringLiteral(": ") + g.f.window->statusText));
                // Abandons the edit before the next cell is visited; otherwise moving on would
                // commit the leftover text and could put a message on the status line.
                if (open)
                    QTest::keyClick(open, Qt::Key_Escape);
            }
        }
    }

    // What a key types into a cell: printable text without Ctrl, Alt or Meta, never the
    // control character that Delete, Escape, Tab, Enter or a Ctrl shortcut carries.
    void typedTextOfKeys_data()
    {
        // Two tests are needed to tell typing from commands. Delete has no modifier, so its text
        // has to give it away, while Ctrl+V may arrive with a plain "v", so there the modifier has
        // to.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        const int none = int(Qt::NoModifier);
        QTest::newRow("Delete") << int(Qt::Key_Delete) << "\x7f" << none << "";
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << none << "";
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << none << "";
        QTest::newRow("Tab") << int(Qt::Key_Tab) << "\t" << none << "";
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << none << "";
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << "\x01" << int(Qt::ControlModifier) << "";
        QTest::newRow("Ctrl+V as some platforms give it") << int(Qt::Key_V) << "v" << int(Qt::ControlModifier) << "";
        QTest::newRow("Alt+x") << int(Qt::Key_X) << "x" << int(Qt::AltModifier) << "";
        QTest::newRow("Meta+x") << int(Qt::Key_X) << "x" << int(Qt::MetaModifier) << "";
        // U+0085 lies above the ASCII range, so a check for codes below 32 and for 127 alone would
        // let it through.
        QTest::newRow("a C1 control character") << int(Qt::Key_unknown) << "\u0085" << none << "";
        QTest::newRow("x") << int(Qt::Key_X) << "x" << none << "x";
        QTest::newRow("a comma") << int(Qt::Key_Comma) << "," << none << ",";
        // The keypad and AltGr modifiers must not block text: they come with ordinary digits and
        // with characters such as @.
        QTest::newRow("5 of the keypad") << int(Qt::Key_5) << "5" << int(Qt::KeypadModifier) << "5";
        QTest::newRow("@ by AltGr") << int(Qt::Key_At) << "@" << int(Qt::GroupSwitchModifier) << "@";
    }
    void typedTextOfKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, keyText);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        // The event is only passed to the function and never sent, so this test needs neither a
        // grid nor a window.
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), keyText);
        QCOMPARE(TypedText(&event), typed);
    }

    // A row without species takes the typed value, then sends the cursor to its species.
    void pieceWithoutSpeciesAsksForOne_data()
    {
        QTest::addColumn<bool>("withSpecies");
        QTest::newRow("no species") << false;
        QTest::newRow("species entered") << true;
    }
    void pieceWithoutSpeciesAsksForOne()
    {
        QFETCH(bool, withSpecies);
        Grids g;
        // Two blanks count as a species here; only null counts as none. The diameter starts at 0,
        // so the 56 read later must come from the typing.
        const qint64 piece = g.f.addPiece(g.f.addPlot(1), 0, withSpecies ? QVariant(QStringLiteral("  ")) : QVariant());
        g.plots->bind(&g.f.state.gRsPlot);
        g.pieces->sync();
        g.goTo(g.pieceView, 0, g.pieceColumn("Dia1"));
        Grids::type(g.pieceView, QStringLiteral("56"));
        // The request appears while the cell is still open, before Tab is pressed. It does not
        // stop the entry: 56 is stored in both rows.
        QCOMPARE(g.f.window->statusText, withSpecies ? QString() : QStringLiteral("Please enter a species first"));
        QTest::keyClick(OpenEditor(g.pieceView), Qt::Key_Tab);
        QCOMPARE(g.f.pieceField(piece, QStringLiteral("Dia1")).toDouble(), 56.0);
        const int expected = withSpecies ? g.pieceColumn("Dia2") : g.pieceColumn("Species");
        // Waits with the event loop running, so the jump to the species column may also happen
        // after the Tab key has been handled.
        QTRY_COMPARE(g.pieceView->currentIndex().column(), expected);
        QCOMPARE(g.pieceView->currentIndex().row(), 0);
    }

    // The right button moves nothing; released in the species column it abandons that
    // cell's edit as Escape does, elsewhere nothing.
    void rightButtonInPieceGrid_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("escapes");
        QTest::newRow("species column") << "Species" << 1;
        QTest::newRow("diameter column") << "Dia1" << 0;
    }
    void rightButtonInPieceGrid()
    {
        QFETCH(QString, current);
        QFETCH(int, escapes);
        Grids g;
        const qint64 plot = g.f.addPlot(1);
        g.f.addPiece(plot, 5);
        g.f.addPiece(plot, 6);
        g.plots->bind(&g.f.state.gRsPlot);
        g.pieces->sync();
        const int column = g.pieces->columnOfField(current);
        g.goTo(g.pieceView, 0, column);
        EscapeCounter counter;
        // Watches the view itself, not its viewport. It is installed after the cursor was placed,
        // so only Escapes caused by the click are counted.
        g.pieceView->installEventFilter(&counter);
        // The click lands in another row and another column than the current cell, so a move in
        // either direction would show.
        const QRect other = g.pieceView->visualRect(g.pieceView->model()->index(1, g.pieceColumn("Dia2")));
        QTest::mouseClick(g.pieceView->viewport(), Qt::RightButton, {}, other.center());
        g.pieceView->removeEventFilter(&counter);
        QCOMPARE(g.pieceView->currentIndex(), g.pieceView->model()->index(0, column));
        QCOMPARE(counter.count, escapes);
        QVERIFY(!OpenEditor(g.pieceView));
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
        // The stored name keeps its two trailing blanks, so the comparison would also notice a
        // value that was trimmed and written back.
        QCOMPARE(g.f.pieceField(piece, QStringLiteral("species")).toString(), QStringLiteral("Rotten  "));
    }

    void pickListWritesSpeciesIntoCurrentRow()
    {
        Grids g;
        // The lookup is opened before the species list is filled, since the list's entries are
        // searched by name further down.
        g.f.openLookup();
        g.pieces->fillSpeciesList();
        const qint64 plot = g.f.addPlot(1);
        // Both pieces start without a species and the cursor goes to the second one, so the check
        // shows that the choice is written to the current row.
        g.f.addPiece(plot, 5, QVariant());
        const qint64 second = g.f.addPiece(plot, 6, QVariant());
        g.plots->bind(&g.f.state.gRsPlot);
        g.pieces->sync();
        g.goTo(g.pieceView, 1, g.pieceColumn("Species"));
        g.pieces->showSpeciesList();
        QTreeWidget *list = g.pieces->speciesList()->list();
        QVERIFY(list && list->isVisible());
        // As wide as its first column and a margin of 300 twips.
        QCOMPARE(list->width(), list->columnWidth(0) + TwipsToPixels(300, list->logicalDpiX()));
        // The list shows the name without padding, while the table gets it filled up with blanks
        // to eight characters: "Rotten" is stored with two more.
        const QList<QTreeWidgetItem *> found = list->findItems(QStringLiteral("Rotten"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // The item has to be scrolled into view first; its rectangle would otherwise lie outside
        // the viewport and the click would miss it.
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        QVERIFY(!list->isVisible());
        QCOMPARE(g.f.pieceField(second, QStringLiteral("species")).toString(), QStringLiteral("Rotten  "));
        // The second column of the list holds the code, and choosing an entry must store name and
        // code together.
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
        // The help event is sent directly, so the test does not wait for the hover delay. It takes
        // the position twice, relative to the viewport and on the screen.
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

        // deletePlot asks before it deletes, so the answer is queued before the call.
        g.f.dialogs.queueAnswer(MsgAnswer::Yes);
        g.plots->deletePlot();
        QCOMPARE(g.f.plotCount(), 1);
        QCOMPARE(g.f.pieceCount(one), 0);
        // Plot two has two pieces and plot one has one, so the counts tell whose pieces were
        // removed and whose are shown afterwards.
        QCOMPARE(g.f.pieceCount(two), 2);
        QCOMPARE(g.pieceView->model()->rowCount(), 2);
        QCOMPARE(g.plotView->currentIndex().row(), 0);
        QCOMPARE(deleteEnabled.last().first().toBool(), true);   // plot 2 is current now

        g.f.dialogs.queueAnswer(MsgAnswer::Yes);
        g.plots->deletePlot();
        QCOMPARE(g.f.plotCount(), 0);
        // Once the last plot is gone the signal must report false, as nothing is left to delete.
        QCOMPARE(deleteEnabled.last().first().toBool(), false);

        // Another inventory with plots: Delete Plot is enabled again as soon as it is bound.
        g.f.addPlot(1);
        g.plots->bind(&g.f.state.gRsPlot);
        QCOMPARE(deleteEnabled.last().first().toBool(), true);
    }

    void duplicateWithoutPlotSaysSoInRed()
    {
        Grids g;
        g.plots->duplicatePlot();
        QCOMPARE(g.f.plotCount(), 0);
        // Only the beginning is compared, as the message continues after these sentences.
        QVERIFY(g.f.window->statusText.startsWith(QStringLiteral("Can't duplicate. Select a plot first. ")));
        QCOMPARE(g.f.window->statusMode, StatusMode::StatusError);
    }

    void duplicateEndsOnTheCopy()
    {
        Grids g;
        const qint64 source = g.f.addPlot(5);
        g.f.addPiece(source, 9);
        // Gives the source a value that a new plot would not have, so finding 3.5 in the second
        // plot proves that the fields were copied. The plot number is not copied: 5 becomes 6.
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
        // The column is made visible whatever the layout says, so that the cursor can be placed in
        // it.
        g.plotView->setColumnHidden(g.plotColumn("WoodyTonsPerAcre"), false);
        const qint64 id = g.f.state.gRsPlot.value(QStringLiteral("ID")).toLongLong();
        g.goTo(g.plotView, 0, g.plotColumn("WoodyTonsPerAcre"));
        if (editing)
            Grids::type(g.plotView, QStringLiteral("2.5"));
        // While a cell is being typed in, Tab goes to the editor, otherwise to the view. Both ways
        // must end in the species column of the piece grid.
        QWidget *target = OpenEditor(g.plotView) ? static_cast<QWidget *>(OpenEditor(g.plotView)) : g.plotView;
        QTest::keyClick(target, Qt::Key_Tab);
        QTRY_VERIFY(g.pieceView->hasFocus());
        QCOMPARE(g.pieceView->currentIndex().column(), g.pieceColumn("Species"));
        QCOMPARE(g.plotView->currentIndex().row(), 0);
        // Tab must store the open text before the focus leaves: 2.5 after typing, and 0 when the
        // cell was only passed through. The lower-case w makes no difference, since field names
        // match without regard to case.
        QCOMPARE(g.f.plotField(id, QStringLiteral("woodyTonsPerAcre")).toDouble(), editing ? 2.5 : 0.0);
    }

    // Whatever moves the cursor, it lands only in the columns of the inventory's kind.
    void columnGate_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("way");
        for (const auto kind : {InventoryKind::PlanarIntercept, InventoryKind::PhotoSeries}) {
            const char *name = kind == InventoryKind::PlanarIntercept ? "planar intercept" : "photo series";
            // Two kinds by five ways give ten rows. The kind travels as an int and is cast back in
            // the test.
            for (const char *way : {"mouse", "tab", "arrow", "home end", "code"})
                QTest::addRow("%s, %s", name, way) << int(kind) << QString::fromLatin1(way);
        }
    }
    void columnGate()
    {
        QFETCH(int, kind);
        QFETCH(QString, way);
        Grids g{InventoryKind(kind)};
        g.f.addPlot(1);
        g.f.addPlot(2);
        g.plots->bind(&g.f.state.gRsPlot);
        QTableView *view = g.plotView;
        const int columns = view->model()->columnCount();
        // Every column with a field is shown, as a layout might; ID stays hidden.
        for (int c = 1; c < columns; ++c)
            view->setColumnHidden(c, fieldOfColumn(view, c).isEmpty());
        const QSet<QString> expected = passingFields(InventoryKind(kind));
        const int plotNumber = g.plotColumn("PlotNumber");
        const auto fieldAt = [&](const QModelIndex &index) { return fieldOfColumn(view, index.column()); };

        // Collects the fields the cursor really reached. The final comparison with the expected
        // set therefore fails for a column that is wrongly open and also for one that cannot be
        // reached.
        QSet<QString> landed;
        if (way == QLatin1String("mouse")) {
            for (int c = 0; c < columns; ++c) {
                if (view->isColumnHidden(c))
                    continue;
                // Starts from the same cell each time, so a refused click leaves a known position
                // and cannot profit from the previous column.
                g.goTo(view, 0, plotNumber);
                view->scrollTo(view->model()->index(1, c));
                const QRect cell = view->visualRect(view->model()->index(1, c));
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(3, 3));
                if (view->currentIndex() == view->model()->index(1, c))
                    landed += fieldAt(view->currentIndex());
                // A refused click may still move the cursor, but the column where it ends up has
                // to be one of the kind's own.
                QVERIFY2(expected.contains(fieldAt(view->currentIndex())), qPrintable(fieldOfColumn(view, c)));
            }
        } else if (way == QLatin1String("tab") || way == QLatin1String("arrow")) {
            g.goTo(view, 0, plotNumber);
            landed += fieldAt(view->currentIndex());
            // Ends when the cursor wraps into the next row. The number of columns bounds the loop
            // for the case that it stays in row 0.
            for (int i = 0; i < columns && view->currentIndex().row() == 0; ++i) {
                QTest::keyClick(view, way == QLatin1String("tab") ? Qt::Key_Tab : Qt::Key_Right);
                if (view->currentIndex().row() == 0)
                    landed += fieldAt(view->currentIndex());
            }
        } else if (way == QLatin1String("home end")) {
            // Home and End reach only the outermost passing columns, so this way checks those two
            // by name and returns before the full set is compared.
            g.goTo(view, 0, plotNumber);
            QTest::keyClick(view, Qt::Key_End);
            landed += fieldAt(view->currentIndex());
            QCOMPARE(fieldAt(view->currentIndex()),
                     QString::fromLatin1(kind == int(InventoryKind::PlanarIntercept) ? "woodytonsperacre" : "fuelbeddepthavg"));
            QTest::keyClick(view, Qt::Key_Home);
            QCOMPARE(fieldAt(view->currentIndex()), QStringLiteral("plotnumber"));
            return;
        } else {
            // Code that moves the cursor, into the hidden columns too (hidden as the layout
            // hides them): the row moves, the column only into the kind's own.
            for (int c = 0; c < columns; ++c)
                view->setColumnHidden(c, !expected.contains(fieldOfColumn(view, c)));
            for (int c = 0; c < columns; ++c) {
                const QModelIndex target = view->model()->index(1, c);
                g.goTo(view, 0, plotNumber);
                // The target is in row 1 and the start in row 0, so a move is asked for in both
                // directions. Only the columns where the cursor lands exactly on the target count
                // as reached.
                view->setCurrentIndex(target);
                if (view->currentIndex() == target)
                    landed += fieldAt(target);
                QVERIFY2(expected.contains(fieldAt(view->currentIndex())), qPrintable(fieldOfColumn(view, c)));
                // Straight through the selection model: the row moves, the column stays the kind's.
                g.goTo(view, 0, plotNumber);
                // This route goes around the view's own setCurrentIndex, so the gate has to hold
                // at the level of the selection model as well. A closed column must not hold back
                // the row, which still changes to 1.
                view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
                QCOMPARE(view->currentIndex().row(), 1);
                QVERIFY2(expected.contains(fieldAt(view->currentIndex())), qPrintable(fieldOfColumn(view, c)));
            }
        }
        QCOMPARE(landed, expected);
    }

    void newKindMovesCursorOutOfTheOldKindsColumns()
    {
        Grids g(InventoryKind::PhotoSeries);
        g.f.addPlot(1);
        g.plots->bind(&g.f.state.gRsPlot);
        // TPABrk1 passes in photo series but not in planar intercept, so after the change of kind
        // the cursor would be standing in a closed column.
        g.goTo(g.plotView, 0, g.plotColumn("TPABrk1"));
        QCOMPARE(g.plotView->currentIndex().column(), g.plotColumn("TPABrk1"));
        g.f.state.gInventoryType = InventoryKind::PlanarIntercept;
        g.plots->bind(&g.f.state.gRsPlot);
        QCOMPARE(g.plotView->currentIndex().column(), g.plotColumn("PlotNumber"));
        // The 7 has to go to the cell that is current now. If the old column were still the
        // target, TPABrk1 would no longer be 0.
        Grids::type(g.plotView, QStringLiteral("7"));
        g.plots->commitEdits();
        QCOMPARE(g.f.state.gRsPlot.value(QStringLiteral("TPABrk1")).toDouble(), 0.0);
    }

    void rowNumberMakesItsPlotCurrent()
    {
        Grids g;
        g.f.addPlot(1);
        const qint64 two = g.f.addPlot(2);
        g.f.addPiece(two, 8);
        g.f.addPiece(two, 9);
        g.plots->bind(&g.f.state.gRsPlot);
        // Starts in a column other than the first, so the check below shows that a click on the
        // row number changes the row and keeps the column.
        g.goTo(g.plotView, 0, g.plotColumn("TrnsSlope"));
        QHeaderView *rows = g.plotView->verticalHeader();
        // The middle of the second row's header section, in the coordinates of the header's
        // viewport, where the click is sent.
        const QPoint number(rows->width() / 2, rows->sectionViewportPosition(1) + rows->sectionSize(1) / 2);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, number);
        QCOMPARE(g.plotView->currentIndex().row(), 1);
        QCOMPARE(g.plotView->currentIndex().column(), g.plotColumn("TrnsSlope"));
        QCOMPARE(g.f.state.gRsPlot.value(QStringLiteral("ID")).toLongLong(), two);
        QCOMPARE(g.pieceView->model()->rowCount(), 2);
    }

    void photoButtonActsOnItsOwnRow()
    {
        Grids g(InventoryKind::PhotoSeries);
        g.f.addPlot(1);
        g.f.addPlot(2);
        const qint64 three = g.f.addPlot(3);
        g.plots->bind(&g.f.state.gRsPlot);
        const int photo = g.plotColumn("PhotoLabel");
        g.plotView->setColumnHidden(photo, false);
        g.goTo(g.plotView, 0, g.plotColumn("PlotNumber"));
        // No plot has the ID -1, so a signal that never comes fails the test just as a wrong plot
        // does.
        qint64 plotAsked = -1;
        // The ID is read inside the handler, at the moment of the signal: the clicked row has to
        // be current before the dialog is requested. Reading it after the click would not prove
        // that order.
        connect(g.plots.get(), &PlotGridController::photoDialogRequested, this,
                [&] { plotAsked = g.f.state.gRsPlot.value(QStringLiteral("ID")).toLongLong(); });
        const QRect cell = g.plotView->visualRect(g.plotView->model()->index(2, photo));
        QTest::mouseClick(g.plotView->viewport(), Qt::LeftButton, {}, GridDelegate::buttonRect(cell).center());
        QCOMPARE(plotAsked, three);
        QCOMPARE(g.plotView->currentIndex().row(), 2);
    }

    void handEditMarksPhotoSeriesPlotOnce()
    {
        Grids g(InventoryKind::PhotoSeries);
        const qint64 id = g.f.addPlot(1);
        g.f.state.gConnInventory.exec(QStringLiteral("UPDATE Plot SET PhotoLabel = 'B1/P1', bookused = -1"));
        g.f.state.gRsPlot.requery();
        g.plots->bind(&g.f.state.gRsPlot);
        // Two edits in a row: the first adds the star to the label and resets bookused to 0, the
        // second must store its 3 without adding another star.
        for (const char *typed : {"2", "3"}) {
            g.goTo(g.plotView, 0, g.plotColumn("TPABrk3"));
            Grids::type(g.plotView, QString::fromLatin1(typed));
            g.plots->commitEdits();
        }
        QCOMPARE(g.f.plotField(id, QStringLiteral("TPABrk3")).toDouble(), 3.0);
        QCOMPARE(g.f.plotField(id, QStringLiteral("PhotoLabel")).toString(), QStringLiteral("B1/P1*"));
        QCOMPARE(g.f.plotField(id, QStringLiteral("bookused")).toInt(), 0);
        // The label was changed by the program and not typed into its cell, so the view is checked
        // too, not just the table.
        QCOMPARE(g.plotView->model()->index(0, g.plotColumn("PhotoLabel")).data().toString(), QStringLiteral("B1/P1*"));
    }

    void photoDialogFromBookCellAndDoubleClick_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("requests");
        // Two requests: one from the click on the button and one from the double click near the
        // corner of the cell. In planar intercept neither may ask for the dialog.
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
        // The length columns are hidden at first, so the later checks show that setLogLengths
        // alone brings them in and takes them away again.
        QVERIFY(g.pieceView->isColumnHidden(len));
        g.pieces->setLogLengths(true);
        QVERIFY(!g.pieceView->isColumnHidden(len));
        QCOMPARE(g.pieceView->model()->index(0, len).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 128));
        QCOMPARE(g.pieceView->model()->index(0, dia).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        // With the lengths on, the species cell supplies no background of its own, unlike the
        // white diameter cell. Once they are off it is white again.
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
        // Sets the state of the check box as the window reports it. The columns are shown in both
        // rows, so what the commit has to go by is this text and not their visibility.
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
        // An emptied length becomes 0 when the box is checked and null when it is not. It starts
        // at 12, so neither result can be a leftover.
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
        // A column name cannot be a bound parameter, so it is put into the statement in quotes;
        // the value and the ID are bound.
        g.f.state.gConnInventory.exec(QStringLiteral("UPDATE Plot SET \"%1\" = ? WHERE ID = ?").arg(field), {value, id});
        g.f.state.gRsPlot.requery();
        g.plots->bind(&g.f.state.gRsPlot);
        // The text comes from the delegate, which does the formatting: 1234.5 in the model is
        // drawn as "1,234.50".
        QCOMPARE(g.plots->delegate()->cellText(g.plotView->model()->index(0, g.plots->columnOfField(field))), shown);
    }

    // Diameters show as stored, decimals included, after rows are added and the grid resyncs.
    void addedPieceRowKeepsStoredDecimals()
    {
        Grids g;
        const qint64 plot = g.f.addPlot(1);
        // 8.5 and 4.2 need three characters and could not be typed into such a cell, but they can
        // be in the table and must be shown in full.
        g.f.addPiece(plot, 8.5);
        g.f.addPiece(plot, 4.2);
        g.plots->bind(&g.f.state.gRsPlot);
        g.pieces->sync();
        g.pieces->addRow();
        g.pieces->sync();
        QCOMPARE(g.pieceView->model()->rowCount(), 3);
        QStringList shown;
        for (int row = 0; row < 3; ++row)
            shown << g.pieces->delegate()->cellText(g.pieceView->model()->index(row, g.pieceColumn("Dia1")));
        // Sorted because the position of the added row is not what is tested; its diameter shows
        // as "0".
        shown.sort();
        QCOMPARE(shown, (QStringList{"0", "4.2", "8.5"}));
    }

    void addRowWithoutPlotLeavesGridAlone()
    {
        Grids g;
        g.pieces->addRow();
        // Without a current plot there is nothing a piece could belong to, so addRow only reports
        // this and the grid stays empty.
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
        // The second row is made current, so deleting the first one by mistake would leave the
        // count right but the wrong piece behind.
        g.goTo(g.pieceView, 1, g.pieceColumn("Dia1"));
        g.f.dialogs.queueAnswer(MsgAnswer::Yes);
        g.pieces->deleteRow();
        QCOMPARE(g.f.pieceCount(plot), 1);
        // The read for a deleted piece finds no row and gives null, which confirms that this very
        // piece is gone.
        QVERIFY(g.f.pieceField(second, QStringLiteral("ID")).isNull());
        QCOMPARE(g.pieceView->model()->rowCount(), 1);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestGridWidgets)
#include "test_gridwidgets.moc"
