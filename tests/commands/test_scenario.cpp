// One working session on the real main window: a new planar-intercept inventory, two
// plots with particle counts and a 3.1+ piece row, a validation error listed and fixed,
// the calculation, the results in the saved file against a hand computation, reopening.
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "mainwin/GridColumns.h"
#include "mainwin/GridDelegate.h"
#include "mainwin/MainWindow.h"
#include "support/FakeMainWindow.h"
#include "support/TestProgramFolder.h"
#include "validate/ErrorWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace brn;

namespace {

// Closes every error window as a user would, keeping what the last one listed.
struct ErrorWindowCloser {
    QString listed;
    int shown = 0;
    QTimer poll;
    ErrorWindowCloser()
    {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (auto *window = qobject_cast<frmError *>(QApplication::activeModalWidget())) {
                listed = window->messages();
                ++shown;
                QTest::mouseClick(window->cmdClose, Qt::LeftButton);
            }
        });
        poll.start(20);
    }
};

void setCell(QTableView *grid, const GridColumns &columns, int row, const char *field, const QVariant &value)
{
    const int column = ColumnOfField(columns, QString::fromLatin1(field));
    QVERIFY2(column >= 0, field);
    QVERIFY2(grid->model()->setData(grid->model()->index(row, column), value, Qt::EditRole), field);
}

void choosePieceSpecies(MainWindow &w, int row, const QString &species)
{
    const QModelIndex cell = w.grdMaterial->model()->index(row, ColumnOfField(PieceGridColumns(), QStringLiteral("Species")));
    w.grdMaterial->setCurrentIndex(cell);
    auto *delegate = qobject_cast<GridDelegate *>(w.grdMaterial->itemDelegate());
    QVERIFY(delegate);
    emit delegate->buttonClicked(cell);
    const QList<QTreeWidgetItem *> found = w.lstSpecies->findItems(species, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QVERIFY(w.lstSpecies->isVisible());
    w.lstSpecies->scrollToItem(found.first());
    QTest::mouseClick(w.lstSpecies->viewport(), Qt::LeftButton, {}, w.lstSpecies->visualItemRect(found.first()).center());
}

QVariant fileValue(const QString &file, const QString &sql)
{
    Connection c;
    c.open(file);
    return c.scalar(sql);
}

}

class TestScenario : public QObject {
    Q_OBJECT
private slots:
    void plannedSession()
    {
        TestProgramFolder f;
        f.state.mainWindow = nullptr;
        auto window = std::make_unique<MainWindow>(f.state);
        MainWindow &w = *window;
        f.state.mainWindow = &w;
        w.loadWindow();

        // New planar-intercept inventory, before the window was ever shown: no save question.
        const QString file = f.file(QStringLiteral("Data/Scenario.ki3"));
        f.dialogs.queueFile(file);
        w.mnuNew->trigger();
        QCOMPARE(f.state.gInventoryFile, file);
        QCOMPARE(f.state.gInventoryType, InventoryKind::PlanarIntercept);
        QVERIFY(f.dialogs.messages().isEmpty());
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (!w.isActivated())
            w.activate();

        // Transect lengths, one of them still 0.
        w.txtTranLen1->setText(QStringLiteral("10"));
        w.txtTranLen2->setText(QStringLiteral("10"));
        w.txtTranLen3->setText(QStringLiteral("20"));
        w.txtTranLen4->setText(QStringLiteral("0"));

        // Two plots with particle counts; the first gets a Douglas-fir row of 5 and 8 inches.
        QTest::mouseClick(w.cmdAddPlot, Qt::LeftButton);
        QTest::mouseClick(w.cmdAddPlot, Qt::LeftButton);
        QCOMPARE(w.grdPlot->model()->rowCount(), 2);
        const GridColumns plotColumns = PlotGridColumns();
        const int counts[2][3] = {{10, 5, 2}, {4, 2, 1}};
        for (int row = 0; row < 2; ++row) {
            w.grdPlot->setCurrentIndex(w.grdPlot->model()->index(row, ColumnOfField(plotColumns, "PlotNumber")));
            setCell(w.grdPlot, plotColumns, row, "ParticleCount0_25", counts[row][0]);
            setCell(w.grdPlot, plotColumns, row, "ParticleCount25_1", counts[row][1]);
            setCell(w.grdPlot, plotColumns, row, "ParticleCount1_3", counts[row][2]);
        }
        w.grdPlot->setCurrentIndex(w.grdPlot->model()->index(0, ColumnOfField(plotColumns, "PlotNumber")));
        QCOMPARE(w.grdMaterial->model()->rowCount(), 4);
        choosePieceSpecies(w, 0, QStringLiteral("Douglas-fir"));
        setCell(w.grdMaterial, PieceGridColumns(), 0, "Dia1", 5);
        setCell(w.grdMaterial, PieceGridColumns(), 0, "Dia2", 8);

        // Calculate: the zero transect is listed and nothing is calculated.
        {
            ErrorWindowCloser closer;
            w.barButton(QStringLiteral("Calc"))->trigger();
            QCOMPARE(closer.shown, 1);
            QCOMPARE(closer.listed, QStringLiteral("- One or more transect lengths is zero\n"));
        }
        QVERIFY(f.state.gNeedsCalc);
        QVERIFY(w.mnuCalc->isEnabled());

        // Fixed, calculated from the menu.
        w.txtTranLen4->setText(QStringLiteral("50"));
        {
            ErrorWindowCloser closer;
            w.mnuCalc->trigger();
            QCOMPARE(closer.shown, 0);
        }
        QVERIFY(!f.state.gNeedsCalc);
        QVERIFY(!w.mnuCalc->isEnabled());
        QVERIFY(!w.barButton(QStringLiteral("Calc"))->isEnabled());
        QVERIFY(w.tabResults->isTabEnabled(4));
        QVERIFY(w.tabResults->isTabEnabled(5));
        QVERIFY(!w.tabResults->isTabEnabled(3));   // no log lengths

        // The switch to the results tab calculates nothing more now.
        w.tabMain->setCurrentIndex(1);
        QCOMPARE(w.tabMain->currentIndex(), 1);
        w.tabMain->setCurrentIndex(0);

        // Save, then check the file against the hand computation: age class "Natural"
        // (slash coefficients, factor 1.13), no composition (row 20, Golden chinkapin:
        // 0.084367, 1.614701, 12.85056), slope 0, Douglas-fir gravity 0.35 for the pieces.
        w.mnuSave->trigger();
        const double mean[3] = {0.084367, 1.614701, 12.85056};
        const double length[3] = {10, 10, 20};
        double fine[2][3];
        for (int p = 0; p < 2; ++p)
            for (int k = 0; k < 3; ++k)
                fine[p][k] = counts[p][k] * 1.13 * mean[k] * 1.0 / length[k];
        const double w4 = ((25.0 * (0.35 * 11.64)) * 1.0) / 50.0;
        const double w5 = ((64.0 * (0.35 * 11.64)) * 1.0) / 50.0;
        const double plot1 = fine[0][0] + fine[0][1] + fine[0][2] + w4 + w5;
        const double plot2 = fine[1][0] + fine[1][1] + fine[1][2];
        auto stored = [&](const QString &sql) { return fileValue(file, sql).toDouble(); };
        QCOMPARE(stored("SELECT TPABrk1 FROM Plot WHERE PlotNumber = 1"), fine[0][0]);
        QCOMPARE(stored("SELECT TPABrk3 FROM Plot WHERE PlotNumber = 2"), fine[1][2]);
        QCOMPARE(stored("SELECT TPABrk4 FROM Plot WHERE PlotNumber = 1"), w4);
        QCOMPARE(stored("SELECT TPABrk5 FROM Plot WHERE PlotNumber = 1"), w5);
        QCOMPARE(stored("SELECT TotTPAPlot FROM Plot WHERE PlotNumber = 1"), plot1);
        QCOMPARE(stored("SELECT TotTPAPlot FROM Plot WHERE PlotNumber = 2"), plot2);
        QCOMPARE(stored("SELECT TPABkr5 FROM Material3Plus WHERE Dia2 = 8"), w5 / 2);
        QCOMPARE(stored("SELECT TPABrk2 FROM InventoryArea"), (fine[0][1] + fine[1][1]) / 2);
        QCOMPARE(stored("SELECT tpatotal FROM InventoryArea"), ((fine[0][0] + fine[0][1] + fine[0][2] + w4 + w5 + 0.0)
                                                                + (fine[1][0] + fine[1][1] + fine[1][2] + 0.0)) / 2);
        QCOMPARE(stored("SELECT TrnsLen3 FROM InventoryArea"), 50.0);

        // Reopen: the save question (No: it is saved), then the same inventory.
        f.dialogs.clearShown();
        f.dialogs.queueAnswer(MsgAnswer::No);
        f.dialogs.queueFile(file);
        w.mnuOpen->trigger();
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("Save Changes?")});
        QCOMPARE(f.state.gInventoryFile, file);
        QCOMPARE(w.grdPlot->model()->rowCount(), 2);
        QCOMPARE(w.txtTranLen4->text(), QStringLiteral("50"));
        f.state.gRsPlot.moveFirst();
        QCOMPARE(f.state.gRsPlot.value(QStringLiteral("TotTPAPlot")).toDouble(), plot1);
        QVERIFY(f.state.gNeedsCalc);   // an opened inventory starts as needing a calculation

        f.dialogs.setDefaultAnswer(MsgAnswer::No);
        window.reset();
        f.state.mainWindow = nullptr;
    }
};

QTEST_MAIN(TestScenario)
#include "test_scenario.moc"
