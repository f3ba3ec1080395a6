/*
 * Drives the photo windows as a user would, through their buttons, lists, keys and window
 * switches, and checks both what the widgets show and what the inventory database holds
 * afterwards. DialogFixture puts a PhotoBrowseDialog over a small ready-made inventory; the tests
 * of the viewer, the creation dialog and the dialog host start from a plain PhotoFixture and add
 * what they need. A modal window blocks the call that opens it, so its handler is registered with
 * whenModalShows before that call and closes the window again. Tests about focus or returning to a
 * window set the active window themselves.
 */
#include "PhotoFixture.h"
#include "photos/CreatePhotoSeriesDialog.h"
#include "photos/PhotoBrowseDialog.h"
#include "photos/PhotoDialogs.h"
#include "photos/PhotoFolderWarning.h"
#include "photos/PhotoImages.h"
#include "photos/PhotoSeriesCreation.h"
#include "photos/PhotoViewer.h"
#include "startup/EntranceDialog.h"
#include "support/FakeMainWindow.h"
#include "support/ModalWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QScrollArea>
#include <QtTest>
#include <cmath>
#include <functional>

using namespace brn;

namespace {

// Makes the parent folders first, because QImage::save does not create them. A failed save is
// recorded as a test failure, but QVERIFY returns only from this helper, so the caller runs on.
void writeImage(const QString &path, const QColor &colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

// A single-book inventory on book B (breaks 6, 9, 20) with photos P1 to P3, one plot.
struct DialogFixture {
    // The members, the dialog among them, are built before this body runs. The dialog therefore
    // has to pick up the book, photos and plot when it is shown, not when it is constructed.
    DialogFixture()
    {
        f.setArea({{"InventoryType", "SB"}, {"BookLabel", "B"}});
        f.addBook(QStringLiteral("B"), 6, 9, 20);
        // The loads grow with the photo number, so a value tells which photo it came from: P2 has
        // 2 for break 1, 20 for break 4 and a duff depth of 1.00, while P3 has a duff depth of
        // 1.50.
        for (int p = 1; p <= 3; ++p)
            f.addPhoto(QStringLiteral("B"), QStringLiteral("P%1").arg(p),
                       {{"TonsPerAcreBreak1", p}, {"TonsPerAcreBreak4", 10 * p}, {"AverageDuffDepth", 0.5 * p}});
        // Only the photo label is given. The plot's book label stays null, and
        // cancelPutsThePlotBack relies on that to see null come back as null.
        f.addPlot({{"TPA1PhotoLabel", "P2"}});
        main.resize(400, 300);
    }
    QString plotCaption() const { return dialog.lblPlot->text(); }
    // Shows the dialog and lets its showing settle, as it has before the user acts.
    bool open()
    {
        const bool shown = dialog.showForCurrentPlot();
        QCoreApplication::processEvents();
        return shown;
    }

    // The order of these members matters. The dialog is given the state, the session and its
    // parent widget, so it comes last and is destroyed first; otherwise main would try to delete a
    // child that is not on the heap.
    PhotoFixture f;
    PhotoSession session;
    QWidget main;
    PhotoBrowseDialog dialog{f.state, session, &main};
};

// WCAG relative luminance of a colour.
double relativeLuminance(const QColor &colour)
{
    // Undoes the sRGB curve for one channel from 0 to 1: linear near black, a power curve above. A
    // channel of 0.5 becomes about 0.21. The weights below add up to 1, so white gives 1 and black
    // 0.
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

}

// Qt Test runs the private slots as tests; a slot ending in _data fills the table of rows for the
// test of the same name, which then runs once per row. Fixtures are locals of the slots, not
// members, so a test sets up its own inventory.
class TestPhotoWindows : public QObject {
    Q_OBJECT
private slots:
    void dialogOpensOnTheCurrentPlot()
    {
        DialogFixture d;
        QVERIFY(d.dialog.showForCurrentPlot());
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.dialog.windowTitle(), QStringLiteral("Photo Series - Single Book: B"));
        // With a single-book inventory there is no book to choose, so the filter is hidden.
        QVERIFY(d.dialog.cboBook->isHidden());
        QCOMPARE(d.dialog.grdPhoto->currentIndex().row(), 1);   // the plot's 0 to 3 inch photo
        QCOMPARE(d.plotCaption(), QStringLiteral("Plot: 1"));
        QCOMPARE(d.dialog.lstData->topLevelItemCount(), 17);
        QCOMPARE(d.dialog.lstData->topLevelItem(0)->text(1), QStringLiteral("1.00"));   // P2's duff depth
        // Book B has all three large breaks set (6, 9 and 20), and labels 4 to 7 are expected to
        // show with it.
        for (int k = 4; k <= 7; ++k)
            QVERIFY(d.dialog.lbl3plus[k]->isVisibleTo(&d.dialog));
        QCOMPARE(d.dialog.grdPhoto->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("PhotoLabel"));
    }

    void choosingARowFollowsThePhoto()
    {
        DialogFixture d;
        // Only P3 gets a picture, stored by book folder and photo label. P1 stays without one for
        // the second half of the test.
        writeImage(d.f.state.folder.photoImagesFolder() + QStringLiteral("/B/P3.png"), Qt::blue);
        QVERIFY(d.open());
        d.dialog.chkPreview->click();
        // Rows count from 0, so row 2 is P3 and the first data line must become 0.5 * 3 = 1.50.
        d.dialog.grdPhoto->setCurrentIndex(d.dialog.grdPhoto->model()->index(2, 0));
        QCOMPARE(d.dialog.lstData->topLevelItem(0)->text(1), QStringLiteral("1.50"));
        QVERIFY(!d.dialog.picPreviewPhoto->pixmap().isNull());
        QVERIFY(d.dialog.lblNoPic->isHidden());
        QCOMPARE(int(d.session.gPhotoSource), int(PhotoSource::PhotoFoundLocal));

        // P1 has no image file, so the message must take the place of the picture left from P3.
        d.dialog.grdPhoto->setCurrentIndex(d.dialog.grdPhoto->model()->index(0, 0));
        QVERIFY(d.dialog.lblNoPic->isVisibleTo(&d.dialog));
        QCOMPARE(d.dialog.lblNoPic->text(), QStringLiteral("No Picture Available\nClick here for more information"));
    }

    void acceptWritesThePlotAndHides()
    {
        DialogFixture d;
        QVERIFY(d.dialog.showForCurrentPlot());
        // The dialog opened on P2, so selecting all classes takes P2's loads: 2.00 in the first
        // class and 20.00 in the fourth.
        d.dialog.cmdSelectAll->click();
        QCOMPARE(d.dialog.lblPL0to3->text(), QStringLiteral("B/P2"));
        QCOMPARE(d.dialog.lblLoad[1]->text(), QStringLiteral("2.00"));
        QCOMPARE(d.dialog.lblLoad[4]->text(), QStringLiteral("20.00"));
        // Choosing alone does not ask for a recalculation; the flag goes up only once the choice
        // is accepted.
        QVERIFY(!d.f.state.gNeedsCalc);
        d.dialog.cmdAccept->click();
        QVERIFY(d.dialog.isHidden());
        QVERIFY(d.f.state.gNeedsCalc);
        QCOMPARE(d.f.stored("PhotoLabel").toString(), QStringLiteral("P2"));
        QCOMPARE(d.f.stored("TPABrk4").toDouble(), 20.0);
    }

    void cancelPutsThePlotBack_data()
    {
        QTest::addColumn<bool>("closeWindow");
        // Both ways out must undo the choice alike, so one test body runs for each.
        QTest::newRow("Cancel") << false;
        QTest::newRow("closing the window") << true;   // also what ending the program does
    }
    void cancelPutsThePlotBack()
    {
        QFETCH(bool, closeWindow);
        DialogFixture d;
        QVERIFY(d.dialog.showForCurrentPlot());
        const QString captionBefore = d.dialog.lblPL0to3->text();
        d.dialog.cmdSelect0to3->click();
        // The choice is already in the database before it is accepted. Cancelling therefore has to
        // write the old values back, not just drop what the dialog holds.
        QCOMPARE(d.f.stored("TPABrk1").toDouble(), 2.0);
        if (closeWindow)
            QVERIFY(d.dialog.close());
        else
            d.dialog.cmdClose->click();
        QVERIFY(d.dialog.isHidden());
        // The fields return to exactly what they were: the load to 0, the label to P2, the book
        // label to null rather than an empty text, and the overall label to its single blank.
        QCOMPARE(d.f.stored("TPABrk1").toDouble(), 0.0);
        QCOMPARE(d.f.stored("TPA1PhotoLabel").toString(), QStringLiteral("P2"));
        QVERIFY(d.f.stored("tpa1booklabel").isNull());
        QCOMPARE(d.f.stored("PhotoLabel").toString(), QStringLiteral(" "));
        QVERIFY(!d.f.state.gNeedsCalc);

        // Shown again, the dialog starts from the plot as it is now.
        QVERIFY(d.dialog.showForCurrentPlot());
        QCOMPARE(d.dialog.lblPL0to3->text(), captionBefore);
    }

    void returningFromAnotherWindowSetsUpAgain()
    {
        DialogFixture d;
        // The added plot becomes the current one, so the dialog opens on plot 2 and a later change
        // to plot 1 shows in the caption.
        d.f.addPlot();   // plot 2 is current
        d.main.show();
        QApplication::setActiveWindow(&d.main);
        QVERIFY(d.dialog.showForCurrentPlot());
        QApplication::setActiveWindow(&d.dialog);
        QCOMPARE(d.plotCaption(), QStringLiteral("Plot: 2"));

        d.f.state.gRsPlot.moveFirst();   // the user picks plot 1 in the main window
        // Going through the main window is what makes the dialog read the current plot again; the
        // moved recordset by itself does not change the caption.
        QApplication::setActiveWindow(&d.main);
        QApplication::setActiveWindow(&d.dialog);
        QCOMPARE(d.plotCaption(), QStringLiteral("Plot: 1"));

        // Back from the book list's drop-down, or from another program: nothing is set up again.
        d.f.state.gRsPlot.moveLast();
        // A popup that belongs to the dialog. Activation passes from the dialog to it and back,
        // which must not count as a return from the main window even though the current plot has
        // changed to plot 2.
        QWidget dropDown(&d.dialog, Qt::Popup);
        dropDown.show();
        QApplication::setActiveWindow(&dropDown);
        QApplication::setActiveWindow(&d.dialog);
        dropDown.hide();
        QCOMPARE(d.plotCaption(), QStringLiteral("Plot: 1"));
        // Plot 1 is made current again so that the choice is written to the plot the caption
        // names. The recordset then moves to plot 2, so an unwanted new set-up would show in the
        // caption.
        d.f.state.gRsPlot.moveFirst();
        d.dialog.cmdSelect0to3->click();
        d.f.state.gRsPlot.moveLast();
        // No window of this program is active now, as when the user turns to another program.
        // Coming back must keep both plot 1 and the choice already made for it.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&d.dialog);
        QCOMPARE(d.plotCaption(), QStringLiteral("Plot: 1"));
        QCOMPARE(d.dialog.lblPL0to3->text(), QStringLiteral("B/P2"));
    }

    void returningFromTheViewerKeepsTheDialog()
    {
        DialogFixture d;
        writeImage(d.f.state.folder.photoImagesFolder() + QStringLiteral("/B/P2.png"), Qt::red);
        d.main.show();
        QApplication::setActiveWindow(&d.main);
        QVERIFY(d.dialog.showForCurrentPlot());
        QApplication::setActiveWindow(&d.dialog);
        bool sawPicture = false;
        // The handler runs inside the click on cmdView below, while the viewer is open. Its result
        // is therefore in sawPicture by the time the click returns.
        whenModalShows<PhotoViewer>([&](PhotoViewer *viewer) {
            QApplication::setActiveWindow(viewer);
            sawPicture = !viewer->paneImage(0).isNull();
            // Plot 2 is now current. If closing the viewer set the dialog up again, the caption
            // would change from plot 1.
            d.f.addPlot();   // another plot became current meanwhile
            viewer->mnuClose_Click();
        });
        d.dialog.cmdView->click();
        QVERIFY(sawPicture);
        QApplication::setActiveWindow(&d.dialog);
        QCOMPARE(d.plotCaption(), QStringLiteral("Plot: 1"));
        // The mark for a return from the viewer must be cleared once that return is handled, or it
        // would still stand at a later activation.
        QVERIFY(!d.dialog.browser().mFromViewer);
    }

    void viewerTakesDemoImagesWhereverTheyAre()
    {
        DialogFixture d;
        // Replaces the fixture's single-book setting, so that the book filter can be used to pick
        // the second book.
        d.f.setArea({{"InventoryType", "MB"}});
        d.f.addBook(QStringLiteral("Demo"));
        d.f.addPhoto(QStringLiteral("Demo"), QStringLiteral("D1"));
        // Only the data plate exists, with _data added to the photo's name. The scene photo is
        // missing on purpose, so the two panes must come out differently.
        writeImage(d.f.state.folder.photoImagesFolder() + QStringLiteral("/Demo/D1_data.png"), Qt::green);
        QVERIFY(d.dialog.showForCurrentPlot());
        d.dialog.cboBook->setCurrentIndex(2);
        // Setting the index in code does not emit QComboBox::activated as a user's pick does, so
        // the handler is called directly. Entry 0 is not a single book, which puts Demo, after B,
        // at entry 2.
        d.dialog.cboBook_Click(2);   // "Demo"
        QCOMPARE(d.dialog.grdPhoto->currentIndex().row(), 0);
        QImage photo, plate;
        whenModalShows<PhotoViewer>([&](PhotoViewer *viewer) {
            // The images are copied out here because the viewer is closed before the checks are
            // made.
            photo = viewer->paneImage(0);
            plate = viewer->paneImage(1);
            viewer->mnuClose_Click();
        });
        d.dialog.cmdView_Click();
        QCOMPARE(int(d.session.gPhotoSource), int(PhotoSource::PhotoFoundInPhotoDir));
        QVERIFY(photo.isNull());
        QVERIFY(!plate.isNull());   // found under PhotoImages although the photo folder was named first
    }

    // Shown at the size it opens with (no desktop maximises it), the first picture fills
    // the room it has, not the few pixels the window had before its first layout.
    void viewerFitsTheFirstPictureToTheWindow()
    {
        PhotoFixture f;
        const QString scene = f.folder.file(QStringLiteral("wide.png"));
        QImage image(1200, 800, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(scene));
        PhotoViewer viewer(f.state, {scene}, {scene});
        viewer.show();
        // The sizes are compared only after the window is exposed, when the scroll area has been
        // laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        auto *area = qobject_cast<QScrollArea *>(viewer.tabView->currentWidget());
        QVERIFY(area);
        auto *picture = qobject_cast<QLabel *>(area->widget());
        QVERIFY(picture);
        const QSize room = area->viewport()->size();
        const QSize shown = picture->pixmap().size();
        // Scaling keeps the 3:2 shape, so it is enough that one side fills the room. In a room of
        // 600 by 500 the picture would be 600 by 400: the width fits and the height falls 100
        // short. Two pixels are allowed for rounding and frames.
        QVERIFY2(qAbs(shown.width() - room.width()) <= 2 || qAbs(shown.height() - room.height()) <= 2,
                 qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(shown.width()).arg(shown.height())
                                .arg(room.width()).arg(room.height())));
    }

    void viewerTellsWhatIsMissing()
    {
        PhotoFixture f;
        const QString scene = f.folder.file(QStringLiteral("scene.png"));
        writeImage(scene, Qt::red);
        const QString broken = f.folder.file(QStringLiteral("broken.png"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file exists but holds no image, which sets this case apart from a missing file and
        // leads to a different message further down.
        file.write("no picture");
        file.close();

        // Each list holds the candidate files for one pane, in the order they are tried. The first
        // scene file does not exist, so the pane must go on to scene.png; the data pane has no
        // file that exists.
        PhotoViewer viewer(f.state, {f.folder.file(QStringLiteral("nothing.png")), scene},
                           {f.folder.file(QStringLiteral("missing.png"))});
        QCOMPARE(viewer.tabView->currentIndex(), 0);
        QVERIFY(!viewer.paneImage(0).isNull());
        QVERIFY(viewer.paneImage(1).isNull());
        viewer.tabView->setCurrentIndex(1);
        QVERIFY(viewer.lblNoData->isVisibleTo(&viewer));
        // The message text breaks its lines with carriage returns and the label with newlines, so
        // they are converted before comparing.
        QCOMPARE(viewer.lblNoData->text(), ViewerMissingImageMessage(f.state.gPhotoDir, f.state.folder).replace(u'\r', u'\n'));
        viewer.mnuActual_Click();
        QCOMPARE(viewer.pictureMode(), PhotoViewer::ActualSize);
        viewer.mnuFit_Click();
        QCOMPARE(viewer.pictureMode(), PhotoViewer::FitWindow);

        PhotoViewer unreadable(f.state, {broken}, {broken});
        QVERIFY(unreadable.lblNoPic->isVisibleTo(&unreadable));
        QCOMPARE(unreadable.lblNoPic->text(), QStringLiteral("Can't load image\nCheck disk drive"));
    }

    void closingUnloadsTheDialog()
    {
        PhotoFixture f;
        f.addBook(QStringLiteral("B"));
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P1"));
        f.addPlot();
        QWidget main;
        PhotoDialogHost host(f.state, &main);
        host.closePhotoWindows();   // harmless with none loaded
        host.showPhotoDialog();
        // A QPointer turns null when its object is destroyed, so it can show below that the dialog
        // is really gone and not just hidden.
        QPointer<PhotoBrowseDialog> dialog = host.photoDialog();
        QVERIFY(dialog && dialog->isVisible());
        host.closePhotoWindows();
        // Deferred deletions wait for an event loop, which this slot does not return to, so they
        // are carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        QVERIFY(!host.photoDialog());
    }

    // The folder is named as it is set: in capitals it would name another folder here.
    void folderWarningNamesTheFolderAsSet()
    {
        const QString folder = QStringLiteral("/media/cdrom0/PhotoImages/");
        PhotoFolderWarning warning(folder);
        // The comparison ends at the closing bracket, which leaves the rest of the wording free to
        // change.
        QVERIFY2(warning.lblWarn->text().startsWith(QStringLiteral("The default drive/folder (") + folder + u')'),
                 qPrintable(warning.lblWarn->text()));
    }

    void noPlotToChooseFor()
    {
        PhotoFixture f;
        f.addBook(QStringLiteral("B"));
        f.addPhoto(QStringLiteral("B"), QStringLiteral("P1"));
        QWidget main;
        PhotoDialogHost host(f.state, &main);
        host.showPhotoDialog();
        QCOMPARE(f.dialogs.messages(), QStringList{"There is no plot to choose photos for. Add a plot first."});
        // The host may or may not have built the dialog by then; what counts is that none is on
        // screen.
        QVERIFY(!host.photoDialog() || !host.photoDialog()->isVisible());
    }

    void creationDialogWritesTheBookChoice_data()
    {
        QTest::addColumn<bool>("singleBook");
        QTest::addColumn<int>("clickedRow");   // -1: no click
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("book");
        QTest::addColumn<QList<double>>("breaks");
        // The book list is sorted by label, so row 0 is A and row 1 is B although B is added
        // first. A click must leave no trace once several books are chosen: the label stays blank
        // and the breaks 0.
        QTest::newRow("several books, a book clicked") << false << 1 << "MB" << " " << QList<double>{0, 0, 0};
        // Without a click the first row counts as chosen, which is A with the breaks 6, 0 and 0.
        QTest::newRow("one book, none clicked") << true << -1 << "SB" << "A" << QList<double>{6, 0, 0};
        QTest::newRow("one book clicked") << true << 1 << "SB" << "B" << QList<double>{6, 9, 20};
        // The values equal those of the row above; the test body recognises this row by its name
        // and switches to several books and back, which must not lose the clicked book.
        QTest::newRow("clicked, then several, then one") << true << 1 << "SB" << "B" << QList<double>{6, 9, 20};
    }
    void creationDialogWritesTheBookChoice()
    {
        QFETCH(bool, singleBook);
        QFETCH(int, clickedRow);
        QFETCH(QString, mode);
        QFETCH(QString, book);
        QFETCH(QList<double>, breaks);
        PhotoFixture f;
        f.addBook(QStringLiteral("B"), 6, 9, 20);
        f.addBook(QStringLiteral("A"), 6, 0, 0);
        // The last argument keeps C out of the list, hence the two rows expected below.
        f.addBook(QStringLiteral("C"), 1, 2, 3, false);
        CreatePhotoSeriesDialog dialog(f.state);
        QVERIFY(dialog.optMultiBook->isChecked());
        QVERIFY(dialog.grdBook->isHidden());
        QCOMPARE(dialog.grdBook->model()->rowCount(), 2);
        if (clickedRow >= 0) {
            // The list is hidden until a single book is asked for, so this has to come before the
            // click into it.
            dialog.optSingleBook->click();
            // Item views take mouse events on their viewport, and visualRect gives coordinates
            // within it.
            QTest::mouseClick(dialog.grdBook->viewport(), Qt::LeftButton, {},
                              dialog.grdBook->visualRect(dialog.grdBook->model()->index(clickedRow, 1)).center());
        }
        if (QTest::currentDataTag() == QLatin1String("clicked, then several, then one"))
            dialog.optMultiBook->click();
        (singleBook ? dialog.optSingleBook : dialog.optMultiBook)->click();
        QCOMPARE(dialog.grdBook->isVisibleTo(&dialog), singleBook);
        dialog.cmdOK->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QVariantMap stored{
            {"mode", f.state.gConnInventory.scalar(QStringLiteral("SELECT InventoryType FROM InventoryArea"))},
            {"book", f.state.gConnInventory.scalar(QStringLiteral("SELECT BookLabel FROM InventoryArea"))}};
        QCOMPARE(stored.value("mode").toString(), mode);
        QCOMPARE(stored.value("book").toString(), book);
        for (int b = 1; b <= 3; ++b)
            QCOMPARE(f.state.gConnInventory.scalar(QStringLiteral("SELECT Lrgebrk%1 FROM InventoryArea").arg(b)).toDouble(),
                     breaks[b - 1]);
    }

    void creationWithoutBooksKeepsTheDialog()
    {
        PhotoFixture f;
        CreatePhotoSeriesDialog dialog(f.state);
        dialog.optSingleBook->click();
        dialog.cmdOK->click();
        QCOMPARE(f.dialogs.messages(), QStringList{NoBookToChooseMessage()});
        // A new QDialog already has the result Rejected, so this shows that OK was refused and did
        // not accept the dialog.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The same dialog must still be usable after the message: with several books no choice is
        // needed and OK goes through.
        dialog.optMultiBook->click();
        dialog.cmdOK->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void creationCancelWritesNothingAndOffersTheEntrance()
    {
        PhotoFixture f;
        f.addBook(QStringLiteral("B"), 6, 9, 20);
        whenModalShows<CreatePhotoSeriesDialog>([](CreatePhotoSeriesDialog *dialog) {
            dialog->optSingleBook->click();
            dialog->cmdCancel->click();
        });
        QVERIFY(!RunCreatePhotoSeriesDialog(f.state, nullptr));
        // The single blank and the 0 below are the values of an untouched inventory; a choice made
        // before Cancel must not reach the table.
        QCOMPARE(f.state.gConnInventory.scalar(QStringLiteral("SELECT InventoryType FROM InventoryArea")).toString(),
                 QStringLiteral(" "));
        QCOMPARE(f.state.gConnInventory.scalar(QStringLiteral("SELECT Lrgebrk1 FROM InventoryArea")).toDouble(), 0.0);
        // The entrance is offered without blocking, so it is still open after the call and has to
        // be found among the shown windows. It is hidden and deleted here so that it does not
        // linger into later tests.
        EntranceDialog *entrance = shownWindow<EntranceDialog>();
        QVERIFY(entrance);
        entrance->hide();
        entrance->deleteLater();
    }

    // The keys go to the photo list when the dialog opens: Down moves to the next photo
    // and leaves the book filter, and so the plot's own photo, where they were.
    void photoDialogOpensInThePhotoList()
    {
        DialogFixture d;
        d.f.setArea({{"InventoryType", "MB"}});
        d.f.addBook(QStringLiteral("A"));
        d.f.addPhoto(QStringLiteral("A"), QStringLiteral("A1"));
        QVERIFY(d.dialog.showForCurrentPlot());
        QApplication::setActiveWindow(&d.dialog);
        QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
        QCOMPARE(QApplication::focusWidget(), d.dialog.grdPhoto);
        const int photos = d.dialog.grdPhoto->model()->rowCount();
        QCOMPARE(photos, 4);
        QCOMPARE(d.dialog.grdPhoto->currentIndex().row(), 2);   // B/P2, after A/A1 and B/P1

        // The key goes to whatever has the focus, as a real key press would. In the book filter,
        // Down would choose a book and shorten the list of 4 photos; in the list it moves from
        // B/P2 to B/P3.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(d.dialog.cboBook->currentIndex(), 0);
        QCOMPARE(d.dialog.grdPhoto->model()->rowCount(), photos);
        QCOMPARE(d.dialog.grdPhoto->currentIndex().row(), 3);

        // Opened again after a Cancel that had the focus on a button, it starts in the list.
        d.dialog.cmdAccept->setFocus();
        d.dialog.cmdClose->click();
        QVERIFY(d.dialog.showForCurrentPlot());
        QApplication::setActiveWindow(&d.dialog);
        QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
        QCOMPARE(QApplication::focusWidget(), d.dialog.grdPhoto);
    }

    // The viewer's message is dark on its pale background, not light on it.
    void viewerMessageCanBeRead()
    {
        PhotoFixture f;
        PhotoViewer viewer(f.state, {f.folder.file(QStringLiteral("none.png"))}, {});
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.lblNoPic->isVisible());
        // Whole, in the middle of its pane.
        const QWidget *pane = viewer.lblNoPic->parentWidget();
        QVERIFY2(pane->rect().contains(viewer.lblNoPic->geometry()),
                 qPrintable(QStringLiteral("at %1,%2").arg(viewer.lblNoPic->x()).arg(viewer.lblNoPic->y())));
        const QImage shown = viewer.lblNoPic->grab().toImage();
        // Inside the frame: the background and the letters on it.
        const QRect inside = viewer.lblNoPic->rect().adjusted(3, 3, -3, -3);
        const QColor background = shown.pixelColor(inside.topLeft());
        // Starts at the luminance of white, the highest possible, and falls to that of the darkest
        // pixel, which belongs to the letters if they are darker than the background.
        double darkest = 1.0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                darkest = std::min(darkest, relativeLuminance(shown.pixelColor(x, y)));
        // Contrast ratio from 1 to 21: black on white gives 1.05 / 0.05 = 21. Light letters on a
        // darker background would make the background itself the darkest pixel and the ratio close
        // to 1, so the test also fails for those.
        const double contrast = (relativeLuminance(background) + 0.05) / (darkest + 0.05);
        QVERIFY2(contrast >= 7.0, qPrintable(QStringLiteral("contrast %1 on %2").arg(contrast).arg(background.name())));
    }

    // Enter confirms the choice from anywhere in the dialog; Tab leaves the book list
    // without choosing another book.
    void creationDialogByKeyboard_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::newRow("Enter in the book list") << 0;
        QTest::newRow("three Tabs, then Enter") << 3;
    }
    void creationDialogByKeyboard()
    {
        QFETCH(int, tabs);
        PhotoFixture f;
        f.addBook(QStringLiteral("B"), 6, 9, 20);
        f.addBook(QStringLiteral("A"), 6, 0, 0);
        CreatePhotoSeriesDialog dialog(f.state);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.optSingleBook->click();
        dialog.grdBook->setFocus();
        QCOMPARE(QApplication::focusWidget(), dialog.grdBook);
        // A sorts before B, so the list starts on A although B was added first.
        QCOMPARE(dialog.grdBook->currentIndex().row(), 0);
        for (int i = 0; i < tabs; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Holds after each press: Tab must not step through the cells of the list, nor come
            // back to it within three presses.
            QVERIFY(QApplication::focusWidget() != dialog.grdBook);
        }
        QCOMPARE(dialog.grdBook->currentIndex().row(), 0);
        // Sent to the focused widget, which is the list itself with no Tab and another control
        // after three.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.state.gConnInventory.scalar(QStringLiteral("SELECT BookLabel FROM InventoryArea")).toString(),
                 QStringLiteral("A"));
    }

    // A fixed dialog with a title and no buttons of a window manager's: nothing to
    // minimize or maximize, with the book list shown or not.
    void creationDialogIsFixed()
    {
        PhotoFixture f;
        f.addBook(QStringLiteral("B"), 6, 9, 20);
        CreatePhotoSeriesDialog dialog(f.state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const Qt::WindowFlags flags = dialog.windowHandle()->flags();
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)));
        // The size with several books chosen, the state a new dialog starts in, kept to compare
        // with after switching back.
        const QSize withoutList = dialog.size();
        // The order matters: the first pass shows the list and must make the dialog taller, the
        // second hides it and must give back the starting size.
        for (QRadioButton *option : {dialog.optSingleBook, dialog.optMultiBook}) {
            option->click();
            QCoreApplication::processEvents();
            // Equal minimum and maximum sizes are what keep the user from resizing the window, so
            // both have to move together when the list appears or goes.
            QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
            QCOMPARE(dialog.size(), dialog.minimumSize());
            QVERIFY(dialog.grdBook->isVisible() == (option == dialog.optSingleBook));
            if (option == dialog.optSingleBook)
                QVERIFY(dialog.height() > withoutList.height());
            else
                QCOMPARE(dialog.size(), withoutList);
        }
    }
};

// QTEST_MAIN creates the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestPhotoWindows)
#include "test_photo_windows.moc"
