#include "../mainwin/MainWindowFixture.h"
#include "inventory/CreateInventory.h"
#include "mainwin/GridColumnProxy.h"
#include "mainwin/MainWindow.h"
#include "photos/CreatePhotoSeriesDialog.h"
#include "photos/PhotoBrowseDialog.h"
#include "startup/EntranceDialog.h"
#include "support/ModalWindows.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace brn;

namespace {

PhotoBrowseDialog *shownPhotoDialog()
{
    return shownWindow<PhotoBrowseDialog>();
}

// A single-book inventory on the demonstration book with one new plot, in the real window.
struct PhotoWindowFixture {
    PhotoWindowFixture()
    {
        f.openNewInventory(InventoryKind::PhotoSeries, QStringLiteral("SB"), 6, 9, 20);
        f.state().gRsInventoryArea.setValue(QStringLiteral("BookLabel"), QStringLiteral("Demo"));
        f.state().gRsInventoryArea.update();
        f.window().cmdAddPlot->click();
        f.state().gNeedsCalc = false;
        f.window().setCalcEnabled(false);
    }
    mutable MainWindowFixture f;
};

}

// The photo dialogs in the main window.
class TestPhotoMainWindow : public QObject {
    Q_OBJECT
private slots:
    void doubleClickOnAPlotChoosesItsPhotos()
    {
        PhotoWindowFixture p;
        MainWindow &window = p.f.window();
        QVERIFY(p.f.showAndActivate());
        QTableView *grid = window.grdPlot;
        const QRect cell = grid->visualRect(grid->model()->index(0, grid->model()->columnCount() - 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        PhotoBrowseDialog *dialog = shownPhotoDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Photo Series - Single Book: Demo"));
        QCOMPARE(dialog->lblPlot->text(), QStringLiteral("Plot: 1"));

        dialog->cmdSelectAll->click();
        dialog->cmdAccept->click();
        QVERIFY(!dialog->isVisible());
        QVERIFY(p.f.state().gNeedsCalc);
        QVERIFY(window.calcEnabled());
        QCOMPARE(p.f.state().gRsPlot.value(QStringLiteral("PhotoLabel")).toString(), QStringLiteral("D01"));
        QVERIFY(p.f.state().gRsPlot.value(QStringLiteral("TPABrk1")).toDouble() > 0);
    }

    void cancelPutsThePlotBackInTheWindow_data()
    {
        QTest::addColumn<bool>("calculateMeanwhile");
        QTest::newRow("cancel after choosing") << false;
        QTest::newRow("cancel after a calculation on the choices") << true;
    }
    void cancelPutsThePlotBackInTheWindow()
    {
        QFETCH(bool, calculateMeanwhile);
        PhotoWindowFixture p;
        MainWindow &window = p.f.window();
        AppState &state = p.f.state();
        QVERIFY(p.f.showAndActivate());
        QTableView *grid = window.grdPlot;
        auto cellText = [grid](const char *field) {
            const int column = qobject_cast<GridColumnProxy *>(grid->model())->columnOfField(QString::fromLatin1(field));
            return grid->model()->index(0, column).data(Qt::DisplayRole).toString();
        };
        const QString photoBefore = state.gRsPlot.value(QStringLiteral("PhotoLabel")).toString();
        const QString loadingBefore = cellText("TPABrk1");
        if (calculateMeanwhile) {
            state.gNeedsCalc = true;   // an earlier edit left the calculation pending
            window.setCalcEnabled(true);
        }

        const QRect cell = grid->visualRect(grid->model()->index(0, grid->model()->columnCount() - 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        PhotoBrowseDialog *dialog = shownPhotoDialog();
        QVERIFY(dialog);
        dialog->cmdSelectAll->click();
        QVERIFY(cellText("TPABrk1") != loadingBefore);   // the grid shows the choice at once
        if (calculateMeanwhile) {
            QApplication::setActiveWindow(&window);
            QTest::qWait(20);
            QVERIFY(window.mnuCalc->isEnabled());
            window.mnuCalc->trigger();
            QVERIFY(!state.gNeedsCalc);
            dialog = shownPhotoDialog();
            QVERIFY(dialog);
            QApplication::setActiveWindow(dialog);
        }
        QTest::mouseClick(dialog->cmdClose, Qt::LeftButton);

        QVERIFY(!shownPhotoDialog());
        QCOMPARE(cellText("TPABrk1"), loadingBefore);
        QCOMPARE(state.gRsPlot.value(QStringLiteral("PhotoLabel")).toString(), photoBefore);
        QCOMPARE(state.gConnInventory.scalar(QStringLiteral("SELECT TPABrk1 FROM Plot")).toDouble(), 0.0);
        // Results drawn from the choices are no longer current: Calculate says so.
        QCOMPARE(state.gNeedsCalc, calculateMeanwhile);
        QCOMPARE(window.calcEnabled(), calculateMeanwhile);
    }

    void cancelledNewPhotoSeriesKeepsTheOpenInventory()
    {
        MainWindowFixture f;
        AppState &state = f.state();
        QVERIFY(f.showAndActivate());
        state.gInventoryType = InventoryKind::PlanarIntercept;
        state.gInventoryFile = f.folder.file(QStringLiteral("Data/First.ki3"));
        QVERIFY(CreateNewInventory(state));
        f.window().cmdAddPlot->click();
        QCOMPARE(state.gRsPlot.recordCount(), 1);
        const QString caption = f.window().windowTitle();
        const QString fileType = f.window().lblFileType->text();

        f.folder.dialogs.queueAnswer(MsgAnswer::No);   // "Save Changes?"
        f.folder.dialogs.queueFile(f.folder.file(QStringLiteral("Data/Second.ks3")));
        whenModalShows<CreatePhotoSeriesDialog>([](CreatePhotoSeriesDialog *create) { create->cmdCancel->click(); });
        f.window().mnuNewPhoto->trigger();

        QCOMPARE(int(state.gInventoryType), int(InventoryKind::PlanarIntercept));
        QCOMPARE(state.gInventoryFile, f.folder.file(QStringLiteral("Data/First.ki3")));
        QVERIFY(state.gConnInventory.isOpen());
        QCOMPARE(state.gRsPlot.recordCount(), 1);   // the unsaved plot is still there
        QCOMPARE(f.window().windowTitle(), caption);
        QCOMPARE(f.window().lblFileType->text(), fileType);
        // The user can choose again what to do.
        EntranceDialog *entrance = shownWindow<EntranceDialog>();
        QVERIFY(entrance);
        entrance->hide();
        entrance->deleteLater();
    }

    void creatingAnInventoryClosesThePhotoDialog()
    {
        PhotoWindowFixture p;
        MainWindow &window = p.f.window();
        QVERIFY(p.f.showAndActivate());
        window.showPhotoDialogHandler();
        QPointer<PhotoBrowseDialog> dialog = shownPhotoDialog();
        QVERIFY(dialog);

        p.f.state().gInventoryFile = p.f.folder.file(QStringLiteral("Data/Second.ks3"));
        whenModalShows<CreatePhotoSeriesDialog>([](CreatePhotoSeriesDialog *create) {
            create->optSingleBook->click();
            create->cmdOK->click();
        });
        QVERIFY(CreateNewInventory(p.f.state()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        QCOMPARE(p.f.state().gRsInventoryArea.value(QStringLiteral("InventoryType")).toString(), QStringLiteral("SB"));
        QCOMPARE(p.f.state().gRsInventoryArea.value(QStringLiteral("BookLabel")).toString(), QStringLiteral("Demo"));
        QCOMPARE(p.f.state().gLargeClassCount, 4);
    }
};

QTEST_MAIN(TestPhotoMainWindow)
#include "test_photo_mainwindow.moc"
