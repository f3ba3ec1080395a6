#include "../mainwin/MainWindowFixture.h"
#include "import/ImportDialog.h"
#include "inventory/CreateInventory.h"
#include "mainwin/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace brn;

// The File menu's Import on the real main window: the file imported, the parameter
// block filled from it and the piece grid on the pieces of the current plot.
class TestImportWindow : public QObject {
    Q_OBJECT
private slots:
    void importThroughTheMenu();
    void windowAfterAnImportShowsOneState_data();
    void windowAfterAnImportShowsOneState();
    void windowStaysWhenNothingIsImported_data();
    void windowStaysWhenNothingIsImported();
    void gridFollowsOnceAndWindowRepaintsWhileWriting();
};

namespace {

// Imports the example file through the File menu, answering Yes where asked.
bool importExample(MainWindowFixture &f)
{
    QDir(f.folder.path()).mkpath(QStringLiteral("Import"));
    QFile::copy(QStringLiteral(BRN_SOURCE_DIR "/data/examples/StandardImport.txt"),
                f.folder.file(QStringLiteral("Import/StandardImport.txt")));
    bool dialogShown = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<ImportDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialogShown = true;
        dialog->filKVL->setCurrentRow(0);
        QTest::mouseClick(dialog->cmdImport, Qt::LeftButton);
    });
    f.folder.dialogs.setDefaultAnswer(MsgAnswer::Yes);
    f.window().mnuImport->trigger();
    return dialogShown;
}

// What an import may change of the window: the log-lengths box with the length columns and
// the piece-count graphs, the parameter boxes, the calculation state.
struct WindowState {
    Qt::CheckState lengths;
    QList<bool> hiddenPieceColumns;
    bool pieceCountGraphs, calcPending, calcEnabled;
    QStringList boxes;
    bool operator==(const WindowState &) const = default;
};

WindowState windowState(MainWindowFixture &f)
{
    MainWindow &w = f.window();
    WindowState s{w.chk3PlusLens->checkState(), {}, w.mnuPCGraphs->isEnabled(), f.state().gNeedsCalc,
                  w.mnuCalc->isEnabled(), {}};
    for (int c = 0; c < w.grdMaterial->model()->columnCount(); ++c)
        s.hiddenPieceColumns << w.grdMaterial->isColumnHidden(c);
    for (QWidget *box : {static_cast<QWidget *>(w.txtAreaLocation), static_cast<QWidget *>(w.txtAcres[0]),
                         static_cast<QWidget *>(w.txtTranLen4), static_cast<QWidget *>(w.cboSpPercent1),
                         static_cast<QWidget *>(w.cboAgeClass)}) {
        if (auto *edit = qobject_cast<QLineEdit *>(box))
            s.boxes << edit->text();
        else
            s.boxes << qobject_cast<QComboBox *>(box)->currentText();
    }
    return s;
}

}

// An import the user declines, whose file fails its check, or that the user cancels at the
// area's values leaves the window of an inventory with log lengths and plots as it was.
void TestImportWindow::windowStaysWhenNothingIsImported_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("answers");   // after Yes to importing beside the plots
    const QString clean = QStringLiteral("1,South Fork,North District,06/15/2026,JB,3,50,20,6,6,12,40,PSME,60,10,ABCO,40,12,,0,0");
    const QString plot = QStringLiteral("2,7,10,1,2,3,0.5,0.7,5,3,2,0.3,0.4");
    QTest::newRow("declined") << QStringList{"KVL,STD,03.01,0", clean, plot} << QList<int>{int(MsgAnswer::No)};
    QTest::newRow("refused, errors not viewed")
        << QStringList{"KVL,STD,03.01,0", QString(clean).replace(QLatin1String(",JB,3,"), QLatin1String(",JB,9,")), plot}
        << QList<int>{int(MsgAnswer::No)};
    QTest::newRow("cancelled at the area's values") << QStringList{"KVL,STD,03.01,0", clean, plot}
                                                    << QList<int>{int(MsgAnswer::Yes), int(MsgAnswer::Cancel)};
}

void TestImportWindow::windowStaysWhenNothingIsImported()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, answers);
    MainWindowFixture f;
    f.openNewInventory(InventoryKind::PlanarIntercept);
    MainWindow &w = f.window();
    QVERIFY(f.showAndActivate());
    QTest::mouseClick(w.cmdAddPlot, Qt::LeftButton);
    w.chk3PlusLens->setCheckState(Qt::Checked);
    w.txtAreaLocation->setText(QStringLiteral("North Ridge"));
    f.state().gNeedsCalc = false;   // as after a calculation
    w.setCalcEnabled(false);
    const WindowState before = windowState(f);
    QVERIFY(!before.hiddenPieceColumns.isEmpty());

    QDir(f.folder.path()).mkpath(QStringLiteral("Import"));
    QFile file(f.folder.file(QStringLiteral("Import/field.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    file.close();
    bool dialogShown = false;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<ImportDialog *>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->filKVL->setCurrentRow(0);
            QTest::mouseClick(dialog->cmdImport, Qt::LeftButton);
        }
    });
    f.folder.dialogs.queueAnswer(MsgAnswer::Yes);
    for (int answer : answers)
        f.folder.dialogs.queueAnswer(MsgAnswer(answer));
    w.mnuImport->trigger();
    QVERIFY(dialogShown);
    QCOMPARE(f.folder.dialogs.pendingAnswers(), 0);
    QCOMPARE(f.state().gRsPlot.recordCount(), 1);
    QVERIFY(windowState(f) == before);
}

void TestImportWindow::windowAfterAnImportShowsOneState_data()
{
    QTest::addColumn<int>("plotsBefore");   // added in the window before the import
    QTest::addColumn<int>("currentBefore"); // the grid row the user is on
    QTest::newRow("into an empty inventory") << 0 << -1;
    QTest::newRow("into one with plots, the last current") << 2 << 1;
}

void TestImportWindow::windowAfterAnImportShowsOneState()
{
    QFETCH(int, plotsBefore);
    QFETCH(int, currentBefore);
    MainWindowFixture f;
    f.openNewInventory(InventoryKind::PlanarIntercept);
    MainWindow &w = f.window();
    QVERIFY(f.showAndActivate());
    for (int p = 0; p < plotsBefore; ++p)
        QTest::mouseClick(w.cmdAddPlot, Qt::LeftButton);
    if (currentBefore >= 0)
        w.grdPlot->setCurrentIndex(w.grdPlot->model()->index(currentBefore, 2));
    QVERIFY(importExample(f));
    AppState &state = f.state();
    QCOMPARE(state.gRsPlot.recordCount(), plotsBefore + 3);

    // The plot the grid marks is the plot whose pieces the piece grid shows.
    const QModelIndex current = w.grdPlot->currentIndex();
    QVERIFY(current.isValid());
    QCOMPARE(current.row(), state.gRsPlot.position());
    const QVariant plotId = state.gRsPlot.value(QStringLiteral("ID"));
    const int pieceRows = state.gConnInventory.scalar(QStringLiteral("SELECT COUNT(*) FROM Material3Plus WHERE PlotID = ?"),
                                                      {plotId}).toInt();
    QCOMPARE(w.grdMaterial->model()->rowCount(), pieceRows);
    QCOMPARE(state.gRsMaterial3Plus.recordCount(), pieceRows);

    // Add 3.1"+ Row adds to that plot.
    QTest::mouseClick(w.cmdAddMaterial, Qt::LeftButton);
    QCOMPARE(state.gConnInventory.scalar(QStringLiteral("SELECT COUNT(*) FROM Material3Plus WHERE PlotID = ?"),
                                         {plotId}).toInt(), pieceRows + 1);

    // The composition is 60 and 40 percent: nothing is left to allocate.
    QCOMPARE(w.lblPercentMixed->text(), QStringLiteral("0"));
    QVERIFY(!w.lblPercentMixed->styleSheet().contains(QStringLiteral("#ff0000"), Qt::CaseInsensitive));
}

void TestImportWindow::importThroughTheMenu()
{
    MainWindowFixture f;
    // As File > New makes it: the boxes hold a new inventory's own starting values, which
    // the file's replace without a question.
    f.state().gInventoryType = InventoryKind::PlanarIntercept;
    f.state().gInventoryFile = f.folder.file(QStringLiteral("Data/Test.ki3"));
    QVERIFY(CreateNewInventory(f.state()));
    f.window().syncGrids();
    f.window().setUpForInventoryType();
    MainWindow &w = f.window();
    QVERIFY(w.mnuImport->isEnabled());

    QVERIFY(importExample(f));
    QCOMPARE(f.folder.dialogs.messages(),
             QStringList{QStringLiteral("Records checked and ready for import.\rInventory date: 15 June 2026\r"
                                         "Do you wish to add them? ")});
    QCOMPARE(w.txtAreaLocation->text(), QStringLiteral("Deer Creek Unit 4"));
    QCOMPARE(w.txtTranLen4->text(), QStringLiteral("50"));
    QCOMPARE(w.cboSpPercent1->currentText(), QStringLiteral("Douglas-fir"));
    QCOMPARE(w.cboSpPercent1->toolTip(), QStringLiteral("Species Code: PSME"));
    QCOMPARE(w.chk3PlusLens->checkState(), Qt::Checked);
    QCOMPARE(f.state().gRsPlot.recordCount(), 3);
    QVERIFY(f.state().gNeedsCalc);
    QVERIFY(w.mnuCalc->isEnabled());
    QVERIFY(!f.state().gSuppressChange);
    // The piece grid shows the two piece rows of plot 1, the current plot.
    QVERIFY(f.state().gRsMaterial3Plus.isOpen());
    QCOMPARE(f.state().gRsMaterial3Plus.recordCount(), 2);
}

namespace {

// Counts the paint events of one window's widgets that come while the inventory is being
// written (its connection in a transaction).
class PaintsWhileWriting : public QObject {
public:
    PaintsWhileWriting(QWidget &window, const Connection &inventory) : m_window(window), m_inventory(inventory)
    {
        qApp->installEventFilter(this);
    }
    ~PaintsWhileWriting() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_inventory.inTransaction())
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->window() == &m_window)
                ++count;
        return false;
    }

private:
    QWidget &m_window;
    const Connection &m_inventory;
};

}

// An import of 100 plots, each with a piece row, sets the plot grid up a few times, not once
// per plot, and the window repaints while the rows are written.
void TestImportWindow::gridFollowsOnceAndWindowRepaintsWhileWriting()
{
    MainWindowFixture f;
    f.openNewInventory(InventoryKind::PlanarIntercept);
    MainWindow &w = f.window();
    QVERIFY(f.showAndActivate());
    QDir(f.folder.path()).mkpath(QStringLiteral("Import"));
    QStringList lines{QStringLiteral("KVL,STD,03.01,0"),
                      QStringLiteral("1,Deer Creek,North District,06/15/2026,JB,2,50,20,6,6,12,50,PSME,100,10,,0,0,,0,0")};
    for (int n = 1; n <= 100; ++n)
        lines << QStringLiteral("2,%1,10,1,2,3,0.5,0.7,5,3,2,0.3,0.4").arg(n)
              << QStringLiteral("3,%1,PSME,8,12,,,,,,,,,,,,,,,,,,").arg(n);
    QFile file(f.folder.file(QStringLiteral("Import/hundred.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    file.close();

    int resets = 0;
    connect(w.grdPlot->model(), &QAbstractItemModel::modelReset, this, [&] { ++resets; });
    PaintsWhileWriting paints(w, f.state().gConnInventory);
    bool dialogShown = false;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<ImportDialog *>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->filKVL->setCurrentRow(0);
            // Part of the window waits to be painted again, as under an answered question.
            w.grdPlot->viewport()->update();
            QTest::mouseClick(dialog->cmdImport, Qt::LeftButton);
        }
    });
    f.folder.dialogs.setDefaultAnswer(MsgAnswer::Yes);
    w.mnuImport->trigger();
    QVERIFY(dialogShown);
    QCOMPARE(f.state().gRsPlot.recordCount(), 100);
    QCOMPARE(w.grdPlot->model()->rowCount(), 100);
    QVERIFY2(resets <= 4, qPrintable(QStringLiteral("the plot grid was set up %1 times").arg(resets)));
    QVERIFY(paints.count > 0);
    // The plots in the file's order, the first current, its piece shown.
    const Recordset &plots = f.state().gRsPlot;
    QCOMPARE(plots.rowAt(99).at(plots.fieldIndex(QStringLiteral("PlotNumber"))).toInt(), 100);
    QCOMPARE(w.grdPlot->currentIndex().row(), 0);
    QCOMPARE(w.grdMaterial->model()->rowCount(), 1);
}

QTEST_MAIN(TestImportWindow)
#include "test_import_window.moc"
