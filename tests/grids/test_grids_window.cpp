#include "../mainwin/MainWindowFixture.h"
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "inventory/SaveInventory.h"
#include "mainwin/GridColumnProxy.h"
#include "mainwin/GridDelegate.h"
#include "mainwin/GridSetup.h"
#include "mainwin/PieceGridController.h"
#include "mainwin/PlotGridController.h"
#include "mainwin/SpeciesPickList.h"
#include "support/ActingAsUser.h"
#include "photos/PhotoBrowseDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>
#include <optional>
#include <cstdio>
#include <unistd.h>

using namespace brn;

namespace {

int plotColumn(MainWindow &window, const char *field)
{
    return window.plotGrid()->columnOfField(QString::fromLatin1(field));
}

QPoint cellCentre(QTableView *grid, int row, int column)
{
    grid->scrollTo(grid->model()->index(row, column));
    return grid->visualRect(grid->model()->index(row, column)).center();
}

void clickCell(QTableView *grid, int row, int column)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
}

void clickCellButton(QTableView *grid, int row, int column)
{
    grid->scrollTo(grid->model()->index(row, column));
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, GridDelegate::buttonRect(cell).center());
}

PhotoBrowseDialog *shownPhotoDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<PhotoBrowseDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

QVariant plotValue(AppState &state, int plotNumber, const char *field)
{
    return state.gConnInventory.scalar(QStringLiteral("SELECT \"%1\" FROM Plot WHERE PlotNumber = ?")
                                           .arg(QString::fromLatin1(field)),
                                       {plotNumber});
}

// The working copy of the inventory open in the window lost as loss says: "deleted",
// "replaced" (by another run of the program: its own copy renamed into the place) or
// "unreadable" (its permissions taken away). False where that failed.
bool loseWorkingCopy(MainWindowFixture &f, const QString &loss)
{
    const QString workingCopy = f.state().gWorkDbPath;
    if (loss == QLatin1String("deleted"))
        return QFile::remove(workingCopy);
    if (loss == QLatin1String("unreadable"))
        return QFile::setPermissions(workingCopy, {});
    const QString staged = workingCopy + QStringLiteral(".other");
    return QFile::copy(f.state().folder.templatePath(), staged)
        && ::rename(QFile::encodeName(staged).constData(), QFile::encodeName(workingCopy).constData()) == 0;
}

// Types text into a cell of a grid, the cell left open.
void typeIntoOpenCell(QTableView *grid, int row, int column, const QString &text)
{
    clickCell(grid, row, column);
    QTest::keyClick(grid, text.at(0).toLatin1());   // opens the cell
    QTest::keyClicks(OpenEditor(grid), text.mid(1));
}

// Types text into a cell of a grid and ends the edit with Enter.
void typeIntoCell(QTableView *grid, int row, int column, const QString &text)
{
    typeIntoOpenCell(grid, row, column, text);
    QTest::keyClick(OpenEditor(grid), Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Escape);
}

QVariant storedValue(const QString &file, const QString &sql)
{
    Connection connection;
    connection.open(file);
    return connection.scalar(sql);
}

// A user of no login, whom permissions stop where they do not stop the superuser.
constexpr uid_t TypingUser = 4241;

// Opens a copy of the example inventory in the window, changed by the sql statements first.
bool openExample(MainWindowFixture &f, const QStringList &sql = {})
{
    const QString example = f.folder.file(QStringLiteral("Data/Example.ki3"));
    // A test acting as another user copies it beforehand: the build tree may be closed to them.
    if (!QFile::exists(example)
        && !QFile::copy(TestProgramFolder::builtFile(QStringLiteral("PIExample.ki3")), example))
        return false;
    QFile(example).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!sql.isEmpty()) {
        Connection copy;
        copy.open(example);
        for (const QString &statement : sql)
            copy.exec(statement);
    }
    f.folder.dialogs.queueAnswer(MsgAnswer::No);   // "Save Changes?"
    f.folder.dialogs.queueFile(example);
    f.window().mnuOpen->trigger();
    return f.state().gInventoryFile == example;
}

}

// The grids in the real main window, driven by clicks.
class TestGridsWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // An item view told to store or close an editor that it has already let go of.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
    }

    void photoButtonActsOnItsOwnRow()
    {
        MainWindowFixture f;
        f.openNewInventory(InventoryKind::PhotoSeries, QStringLiteral("SB"), 6, 9, 20);
        f.state().gRsInventoryArea.setValue(QStringLiteral("BookLabel"), QStringLiteral("Demo"));
        f.state().gRsInventoryArea.update();
        QVERIFY(f.showAndActivate());
        MainWindow &window = f.window();
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(window.cmdAddPlot, Qt::LeftButton);
        QTableView *grid = window.grdPlot;
        clickCell(grid, 0, plotColumn(window, "PlotNumber"));
        QCOMPARE(f.state().gRsPlot.value(QStringLiteral("PlotNumber")).toInt(), 1);

        clickCellButton(grid, 2, plotColumn(window, "PhotoLabel"));
        PhotoBrowseDialog *dialog = shownPhotoDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->lblPlot->text(), QStringLiteral("Plot: 3"));
        QTest::mouseClick(dialog->cmdSelectAll, Qt::LeftButton);
        QTest::mouseClick(dialog->cmdAccept, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(plotValue(f.state(), 3, "PhotoLabel").toString(), QStringLiteral("D01"));
        QVERIFY(plotValue(f.state(), 3, "TPABrk1").toDouble() > 0);
        QCOMPARE(plotValue(f.state(), 1, "PhotoLabel").toString(), QStringLiteral(" "));
        QCOMPARE(plotValue(f.state(), 1, "TPABrk1").toDouble(), 0.0);
    }

    void deletePlotFollowsTheCurrentPlot()
    {
        MainWindowFixture f;
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        MainWindow &window = f.window();
        QVERIFY(!window.cmdDeletePlot->isEnabled());   // no plot yet
        QTest::mouseClick(window.cmdAddPlot, Qt::LeftButton);
        QVERIFY(window.cmdDeletePlot->isEnabled());
        f.folder.dialogs.queueAnswer(MsgAnswer::Yes);
        QTest::mouseClick(window.cmdDeletePlot, Qt::LeftButton);
        QCOMPARE(f.state().gRsPlot.recordCount(), 0);
        QVERIFY(!window.cmdDeletePlot->isEnabled());

        // Open an inventory with plots: its current plot can be deleted.
        const QString example = f.folder.file(QStringLiteral("Data/Example.ki3"));
        QVERIFY(QFile::copy(TestProgramFolder::builtFile(QStringLiteral("PIExample.ki3")), example));
        QFile(example).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        f.folder.dialogs.queueAnswer(MsgAnswer::No);   // "Save Changes?"
        f.folder.dialogs.queueFile(example);
        window.mnuOpen->trigger();
        QCOMPARE(f.state().gInventoryFile, example);
        QVERIFY(f.state().gRsPlot.recordCount() > 0);
        QVERIFY(window.cmdDeletePlot->isEnabled());
    }

    // After a calculation, however it was asked for, the highlighted plot row, the current
    // plot and the piece grid's plot are the plot that was being edited, and the commands on
    // "the current plot" act on it.
    void calculationKeepsTheSeenPlotCurrent_data()
    {
        QTest::addColumn<QString>("calculation");
        QTest::addColumn<QString>("command");
        for (const char *calculation : {"Calculate", "Results tab"})
            for (const char *command : {"Delete Plot", "Duplicate Plot", "Add 3.1\"+ Row"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(calculation, command)))
                    << QString::fromLatin1(calculation) << QString::fromLatin1(command);
    }
    void calculationKeepsTheSeenPlotCurrent()
    {
        QFETCH(QString, calculation);
        QFETCH(QString, command);
        MainWindowFixture f;
        QVERIFY(f.showAndActivate());
        QVERIFY(openExample(f));
        MainWindow &window = f.window();
        AppState &state = f.state();
        QTableView *grid = window.grdPlot;
        const int plotFour = 3;
        clickCell(grid, plotFour, plotColumn(window, "HerbTonsPerAcre"));
        QTest::keyClick(grid, '0');   // opens the cell
        QTest::keyClicks(OpenEditor(grid), QStringLiteral(".07"));
        QTest::keyClick(OpenEditor(grid), Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Escape);
        QCOMPARE(plotValue(state, 4, "HerbTonsPerAcre").toDouble(), 0.07);
        QVERIFY(state.gNeedsCalc);

        if (calculation == QLatin1String("Calculate")) {
            window.mnuCalc->trigger();
        } else {
            window.tabMain->setCurrentIndex(1);
            QCOMPARE(window.tabMain->currentIndex(), 1);
            window.tabMain->setCurrentIndex(0);
        }
        QVERIFY(!state.gNeedsCalc);

        const qint64 plotFourId = plotValue(state, 4, "ID").toLongLong();
        QCOMPARE(grid->currentIndex().row(), plotFour);
        QCOMPARE(state.gRsPlot.position(), plotFour);
        QCOMPARE(state.gRsPlot.value(QStringLiteral("PlotNumber")).toInt(), 4);
        QCOMPARE(state.gRsMaterial3Plus.value(QStringLiteral("PlotID")).toLongLong(), plotFourId);

        const int plots = state.gRsPlot.recordCount();
        if (command == QLatin1String("Delete Plot")) {
            f.folder.dialogs.queueAnswer(MsgAnswer::Yes);
            QTest::mouseClick(window.cmdDeletePlot, Qt::LeftButton);
            QCOMPARE(f.folder.dialogs.lastMessage(), QStringLiteral("Plot 4\rDo you wish to delete these plot records?"));
            QVERIFY(plotValue(state, 4, "ID").isNull());
            QVERIFY(!plotValue(state, 1, "ID").isNull());
            QCOMPARE(state.gConnInventory.scalar(QStringLiteral("SELECT count(*) FROM Material3Plus WHERE PlotID = ?"),
                                                 {plotFourId}).toInt(), 0);
        } else if (command == QLatin1String("Duplicate Plot")) {
            QTest::mouseClick(window.cmdCopy, Qt::LeftButton);
            QCOMPARE(state.gRsPlot.recordCount(), plots + 1);
            QCOMPARE(plotValue(state, plots + 1, "HerbTonsPerAcre").toDouble(), 0.07);
            QCOMPARE(plotValue(state, plots + 1, "TrnsSlope"), plotValue(state, 4, "TrnsSlope"));
        } else {
            const QString count = QStringLiteral("SELECT count(*) FROM Material3Plus WHERE PlotID = ?");
            const int before = state.gConnInventory.scalar(count, {plotFourId}).toInt();
            QTest::mouseClick(window.cmdAddMaterial, Qt::LeftButton);
            QCOMPARE(state.gConnInventory.scalar(count, {plotFourId}).toInt(), before + 1);
            QCOMPARE(grid->currentIndex().row(), plotFour);
        }
    }

    void rowNumberMakesItsPlotCurrent()
    {
        MainWindowFixture f;
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        MainWindow &window = f.window();
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(window.cmdAddPlot, Qt::LeftButton);
        QTableView *grid = window.grdPlot;
        clickCell(grid, 0, plotColumn(window, "TrnsSlope"));
        QCOMPARE(f.state().gRsPlot.value(QStringLiteral("PlotNumber")).toInt(), 1);

        QHeaderView *numbers = grid->verticalHeader();
        QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {},
                          QPoint(numbers->width() / 2, numbers->sectionViewportPosition(1) + numbers->sectionSize(1) / 2));
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(f.state().gRsPlot.value(QStringLiteral("PlotNumber")).toInt(), 2);
        const qint64 plotTwo = f.state().gRsPlot.value(QStringLiteral("ID")).toLongLong();
        QCOMPARE(f.state().gRsMaterial3Plus.value(QStringLiteral("PlotID")).toLongLong(), plotTwo);
        QCOMPARE(window.grdMaterial->model()->rowCount(), 4);
    }

    // Painting the column header of a grid of many plots, with a cell selected, looks at no
    // plot's cells: Qt answered whether a column of disabled (gated) cells was selected by
    // walking every row, on every paint.
    void columnHeaderPaintsWithoutWalkingThePlots()
    {
        MainWindowFixture f;
        f.openNewInventory(InventoryKind::PlanarIntercept);
        AppState &state = f.state();
        const int plots = 3000;
        {
            Transaction t(state.gConnInventory);
            for (int i = 1; i <= plots; ++i)
                state.gConnInventory.exec(QStringLiteral("INSERT INTO Plot (PlotNumber) VALUES (?)"), {i});
            t.commit();
        }
        state.gRsPlot.requery();
        MainWindow &window = f.window();
        window.bindPlotGrid(&state.gRsPlot);
        QVERIFY(f.showAndActivate());
        QTableView *grid = window.grdPlot;
        clickCell(grid, 1, plotColumn(window, "TrnsSlope"));
        const QModelIndex current = grid->currentIndex();
        QCOMPARE(current.row(), 1);

        int asked = 0;
        PlotGridController *controller = window.plotGrid();
        controller->columnModel()->setColumnGate([&](int column) {
            ++asked;
            return controller->columnPasses(column);
        });
        grid->horizontalHeader()->viewport()->repaint();
        QVERIFY2(asked < plots, qPrintable(QString::number(asked)));
        // The grid's own selection is untouched.
        QVERIFY(grid->selectionModel()->isSelected(current));
        QCOMPARE(grid->currentIndex(), current);
    }

    // The key that opens a cell of a piece row without species leaves the reason on the
    // status line until the next key; the edit is kept and then the cursor goes to the
    // species cell.
    void pieceWithoutSpeciesSaysWhyAndGoesToSpecies_data()
    {
        QTest::addColumn<int>("endKey");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
    }
    void pieceWithoutSpeciesSaysWhyAndGoesToSpecies()
    {
        QFETCH(int, endKey);
        MainWindowFixture f;
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        MainWindow &window = f.window();
        QTest::mouseClick(window.cmdAddPlot, Qt::LeftButton);   // four rows without species
        QTableView *grid = window.grdMaterial;
        const int dia1 = window.pieceGrid()->columnOfField(QStringLiteral("Dia1"));
        clickCell(grid, 1, dia1);
        QTest::keyClick(grid, '5');
        QVERIFY(OpenEditor(grid));
        QCOMPARE(window.lblStatus->text(), QStringLiteral("Please enter a species first"));
        QTest::keyClick(OpenEditor(grid), '6');
        QCOMPARE(window.lblStatus->text(), QString());
        QTest::keyClick(OpenEditor(grid), Qt::Key(endKey));
        QTRY_COMPARE(grid->currentIndex(),
                     grid->model()->index(1, window.pieceGrid()->columnOfField(QStringLiteral("Species"))));
        QCOMPARE(f.state().gConnInventory.scalar(
                     QStringLiteral("SELECT Dia1 FROM Material3Plus ORDER BY ID LIMIT 1 OFFSET 1")).toDouble(),
                 56.0);
    }

    // A value typed into a grid after the working copy was lost goes into a working copy of
    // this run's own, as a save would move it, with the user told; the next save writes it
    // into the file with everything else. So does a value whose cell is still open when the
    // working copy goes, stored by the save.
    void valueTypedAfterTheWorkingCopyWasLostIsSaved_data()
    {
        QTest::addColumn<QString>("loss");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("leftOpen");
        QTest::addColumn<QString>("said");
        const QString deleted = QStringLiteral("can no longer be written: it, or its folder, was renamed or deleted");
        const QString replaced = QStringLiteral("was replaced by another run of the program");
        const QString unreadable = QStringLiteral("can no longer be read (Permission denied)");
        QTest::newRow("deleted, plot grid") << "deleted" << "plot" << false << deleted;
        QTest::newRow("replaced, plot grid") << "replaced" << "plot" << false << replaced;
        QTest::newRow("made unreadable, plot grid") << "unreadable" << "plot" << false << unreadable;
        QTest::newRow("deleted, piece grid") << "deleted" << "piece" << false << deleted;
        QTest::newRow("replaced, piece grid") << "replaced" << "piece" << false << replaced;
        QTest::newRow("deleted, plot cell open at the save") << "deleted" << "plot" << true << deleted;
        QTest::newRow("made unreadable, piece cell open at the save") << "unreadable" << "piece" << true << unreadable;
    }
    void valueTypedAfterTheWorkingCopyWasLostIsSaved()
    {
        QFETCH(QString, loss);
        QFETCH(QString, grid);
        QFETCH(bool, leftOpen);
        QFETCH(QString, said);
        MainWindowFixture f;
        std::optional<fixtures::ActingAsUser> asUser;
        if (loss == QLatin1String("unreadable") && geteuid() == 0) {
            QVERIFY(QFile::copy(TestProgramFolder::builtFile(QStringLiteral("PIExample.ki3")),
                                f.folder.file(QStringLiteral("Data/Example.ki3"))));
            QVERIFY(fixtures::handOver(f.folder.path(), TypingUser));
            asUser.emplace(TypingUser);
            if (!asUser->active())
                QSKIP("this process cannot act as another user");
        }
        QVERIFY(f.showAndActivate());
        QVERIFY(openExample(f));
        MainWindow &window = f.window();
        AppState &state = f.state();
        const QString file = state.gInventoryFile;
        const QString workingCopy = state.gWorkDbPath;
        const bool plotGrid = grid == QLatin1String("plot");
        const QString sql = plotGrid ? QStringLiteral("SELECT HerbTonsPerAcre FROM Plot WHERE PlotNumber = 4")
                                     : QStringLiteral("SELECT Dia1 FROM Material3Plus WHERE PlotID = (SELECT ID FROM "
                                                      "Plot WHERE PlotNumber = 1) ORDER BY ID LIMIT 1");
        const double typed = plotGrid ? 9.25 : 12;
        QVERIFY(storedValue(file, sql).toDouble() != typed);
        QTableView *view = plotGrid ? window.grdPlot : window.grdMaterial;
        const int row = plotGrid ? 3 : 0;
        const int column = plotGrid ? plotColumn(window, "HerbTonsPerAcre")
                                    : window.pieceGrid()->columnOfField(QStringLiteral("Dia1"));
        if (leftOpen)
            typeIntoOpenCell(view, row, column, QString::number(typed));
        QVERIFY(loseWorkingCopy(f, loss));
        f.folder.dialogs.clearShown();

        if (!leftOpen) {
            typeIntoCell(view, row, column, QString::number(typed));
            QCOMPARE(state.gConnInventory.scalar(sql).toDouble(), typed);
        }
        window.mnuSave->trigger();
        QCOMPARE(state.gConnInventory.scalar(sql).toDouble(), typed);
        QCOMPARE(f.folder.dialogs.messages().size(), 1);
        const QString told = f.folder.dialogs.messages().value(0);
        QVERIFY2(told.startsWith(QStringLiteral("The working copy %1 %2").arg(workingCopy, said)), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("What this window holds is kept in a working copy of its own")), qPrintable(told));
        QCOMPARE(window.lblStatus->text(), QString());
        QCOMPARE(storedValue(file, sql).toDouble(), typed);
    }

    // A value the inventory refuses is said on the status line with its cause, in words the
    // line has room for; where the working copy was lost and no copy of this run's own can be
    // made, a message says so first. The cell keeps its stored value.
    void refusedValueSaysWhy_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");
        QTest::newRow("refused by the inventory") << "refused" << QString()
                                                  << "The value was not stored: the plot is locked";
        QTest::newRow("no copy of its own")
            << "no copy" << "Error while storing the value typed:\rError: 75 The working copy %1 can no longer be written"
            << "The value was not stored: attempt to write a readonly database";
    }
    void refusedValueSaysWhy()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(QString, status);
        MainWindowFixture f;
        QVERIFY(f.showAndActivate());
        QVERIFY(openExample(f));
        MainWindow &window = f.window();
        AppState &state = f.state();
        const QString herb = QStringLiteral("SELECT HerbTonsPerAcre FROM Plot WHERE PlotNumber = 4");
        const QVariant before = state.gConnInventory.scalar(herb);
        const QByteArray temporaries = qgetenv("TMPDIR");
        if (fault == QLatin1String("refused")) {
            state.gConnInventory.exec(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE UPDATE ON Plot BEGIN SELECT RAISE(ABORT, 'the plot is locked'); END"));
        } else {
            QVERIFY(loseWorkingCopy(f, QStringLiteral("deleted")));
            // No folder can be made in a file, whoever asks.
            qputenv("TMPDIR", QFile::encodeName(f.folder.file(QStringLiteral("LU_BRN3.mdb"))));
        }
        f.folder.dialogs.clearShown();

        typeIntoCell(window.grdPlot, 3, plotColumn(window, "HerbTonsPerAcre"), QStringLiteral("9.25"));
        qputenv("TMPDIR", temporaries);
        if (message.isEmpty()) {
            QCOMPARE(f.folder.dialogs.messages(), QStringList());
        } else {
            const QString told = f.folder.dialogs.messages().value(0);
            QVERIFY2(told.startsWith(message.arg(state.gWorkDbPath)), qPrintable(told));
            QVERIFY2(told.contains(QStringLiteral("What this window holds cannot be kept in a copy of its own")),
                     qPrintable(told));
        }
        QCOMPARE(window.lblStatus->text(), status);
        QCOMPARE(state.gConnInventory.scalar(herb), before);
        QCOMPARE(window.grdPlot->model()->index(3, plotColumn(window, "HerbTonsPerAcre")).data(Qt::EditRole), before);
    }

    void pickListIsAsWideAsItsFirstColumn()
    {
        MainWindowFixture f;
        f.openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f.showAndActivate());
        MainWindow &window = f.window();
        QTest::mouseClick(window.cmdAddPlot, Qt::LeftButton);
        clickCellButton(window.grdMaterial, 1, window.pieceGrid()->columnOfField(QStringLiteral("Species")));
        QTreeWidget *list = window.lstSpecies;
        QVERIFY(list->isVisible());
        QCOMPARE(list->width(), list->columnWidth(0) + TwipsToPixels(300, list->logicalDpiX()));
        QVERIFY(list->width() < list->columnWidth(0) + list->columnWidth(1));
    }

    // 3, the desktop's decimal separator and 5 entered over 0.15 in plot 1's open herb cell
    // (which takes the separator as the point) and in the acres box (which refuses it) by
    // keys or a paste, then Ctrl+Z three times: 0.15 is back, redo and undo go on working,
    // and Enter keeps 0.15. Runs under each desktop's LC_ALL (test_grids_window_de_DE, ...).
    void undoAfterTheDecimalSeparator_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("cell");   // else the acres box
        for (const char *desktop : {"de_DE", "fr_FR", "en_US"})
            for (const char *road : {"keys", "Ctrl+V", "Shift+Insert", "menu"})
                for (const bool cell : {true, false})
                    QTest::addRow("%s, %s, %s", desktop, road, cell ? "herb cell" : "acres box")
                        << desktop << road << cell;
    }
    void undoAfterTheDecimalSeparator()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, road);
        QFETCH(bool, cell);
        if (QLocale::system().name() != desktop)
            QSKIP("runs under its own LC_ALL (test_grids_window_de_DE, _fr_FR, _en_US)");
        const QString separator = QLocale::system().decimalPoint();
        const QString entered = QStringLiteral("3") + separator + QStringLiteral("5");
        MainWindowFixture f;
        QVERIFY(f.showAndActivate());
        QVERIFY(openExample(f, {QStringLiteral("UPDATE Plot SET HerbTonsPerAcre = 0.15 WHERE PlotNumber = 1"),
                                QStringLiteral("UPDATE InventoryArea SET Acres = '0.15'")}));
        MainWindow &window = f.window();
        QLineEdit *box = nullptr;
        if (cell) {
            clickCell(window.grdPlot, 0, plotColumn(window, "HerbTonsPerAcre"));
            QTest::keyClick(window.grdPlot, Qt::Key_F2);
            box = OpenEditor(window.grdPlot);
            QVERIFY(box);
        } else {
            box = window.txtAcres[0];
            box->setFocus();
            QTRY_VERIFY(box->hasFocus());
        }
        QTRY_COMPARE(box->selectedText(), QStringLiteral("0.15"));
        if (road == QLatin1String("keys")) {
            QTest::keyClicks(box, entered);
        } else {
            QGuiApplication::clipboard()->setText(entered);
            if (road == QLatin1String("Ctrl+V")) {
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            } else if (road == QLatin1String("Shift+Insert")) {
                QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
            } else {
                QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, box->rect().center(),
                                          box->mapToGlobal(box->rect().center()));
                QApplication::sendEvent(box, &menuKey);
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(menu);
                QAction *paste = nullptr;
                for (QAction *action : menu->actions())
                    if (action->text().startsWith(QLatin1String("&Paste")))
                        paste = action;
                QVERIFY(paste);
                paste->trigger();
                menu->close();
            }
        }
        // The cell takes the separator as the point; the box takes digits only, and a paste
        // that holds anything else not at all.
        const QString shown = cell ? QStringLiteral("3.5")
                                   : road == QLatin1String("keys") ? QStringLiteral("35") : QStringLiteral("0.15");
        QCOMPARE(box->text(), shown);
        for (int undo = 0; undo < 3; ++undo)
            QTest::keySequence(box, QKeySequence::Undo);
        QCOMPARE(box->text(), QStringLiteral("0.15"));
        QTest::keySequence(box, QKeySequence::Redo);
        QCOMPARE(box->text(), shown);
        QTest::keySequence(box, QKeySequence::Undo);
        QCOMPARE(box->text(), QStringLiteral("0.15"));
        QTest::keyClick(box, Qt::Key_Return);
        if (cell) {
            if (QLineEdit *next = OpenEditor(window.grdPlot))
                QTest::keyClick(next, Qt::Key_Escape);
            QCOMPARE(plotValue(f.state(), 1, "HerbTonsPerAcre").toDouble(), 0.15);
        } else {
            QTRY_VERIFY(!box->hasFocus());
            QVERIFY(SaveInventory(f.state()));
            Connection saved;
            saved.open(f.state().gInventoryFile);
            QCOMPARE(saved.scalar(QStringLiteral("SELECT Acres FROM InventoryArea")).toDouble(), 0.15);
        }
    }

    // The window goes while a grid cell is being typed and the pick list is open: no
    // event of a half-destroyed grid or list reaches the grids' filters (checked by the
    // sanitizer build).
    void closingWithTheGridsInUse()
    {
        auto f = std::make_unique<MainWindowFixture>();
        f->openNewInventory(InventoryKind::PlanarIntercept);
        QVERIFY(f->showAndActivate());
        MainWindow &window = f->window();
        QTest::mouseClick(window.cmdAddPlot, Qt::LeftButton);
        clickCell(window.grdPlot, 0, plotColumn(window, "TrnsSlope"));
        QTest::keyClicks(window.grdPlot, QStringLiteral("1"));
        QVERIFY(OpenEditor(window.grdPlot));
        clickCellButton(window.grdMaterial, 0, window.pieceGrid()->columnOfField(QStringLiteral("Species")));
        QVERIFY(window.lstSpecies->isVisible());
        f.reset();
    }
};

QTEST_MAIN(TestGridsWindow)
#include "test_grids_window.moc"
