#include "../mainwin/MainWindowFixture.h"
#include "inventory/CreateInventory.h"
#include "mainwin/MainWindow.h"
#include "photos/CreatePhotoSeriesDialog.h"
#include "photos/PhotoBrowseDialog.h"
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
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<PhotoBrowseDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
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
