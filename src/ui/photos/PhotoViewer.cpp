/*
 * Shows a photo and its data plate on two tabs of a modal window, each tab taking its picture from
 * a list of candidate paths. loadPane() reads the file into the pane and passes it to
 * showPicture(), or shows a message instead. Switching tabs reads the file again, whereas a change
 * of size mode or a resize redraws from the image the pane holds. Both panes share one size mode.
 */
#include "photos/PhotoViewer.h"
#include "inventory/AppState.h"
#include "photos/PhotoImages.h"
#include "support/WindowHelpers.h"
#include "support/ScreenFit.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brn {

PhotoViewer::PhotoViewer(const AppState &state, const QStringList &photoPaths, const QStringList &dataPaths,
                         QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
    , m_state(state)
{
    KeepWithinScreen(this);
    setObjectName(QStringLiteral("frmView"));
    setWindowTitle(QStringLiteral("View"));
    setModal(true);
    m_panes[PhotoTab].paths = photoPaths;
    m_panes[DataTab].paths = dataPaths;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    menuBar = new QMenuBar(this);
    mnuClose = menuBar->addAction(QStringLiteral("Close"));
    mnuActual = menuBar->addAction(QStringLiteral("Actual Size"));
    mnuFit = menuBar->addAction(QStringLiteral("Fit Window"));
    layout->setMenuBar(menuBar);
    tabView = new QTabWidget(this);
    // PhotoTab and DataTab index the panes as well as the tabs, so the tabs have to be added in
    // that same order.
    tabView->addTab(buildPane(m_panes[PhotoTab], lblNoPic), QStringLiteral("Photo"));
    tabView->addTab(buildPane(m_panes[DataTab], lblNoData), QStringLiteral("Data Plate"));
    layout->addWidget(tabView);
    resize(900, 700);

    connect(mnuClose, &QAction::triggered, this, &PhotoViewer::mnuClose_Click);
    connect(mnuActual, &QAction::triggered, this, &PhotoViewer::mnuActual_Click);
    connect(mnuFit, &QAction::triggered, this, &PhotoViewer::mnuFit_Click);

    // The load reads both images, then the opener selects each tab, which reads its
    // image again.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    loadPane(m_panes[DataTab]);
    loadPane(m_panes[PhotoTab]);
    tabView->setCurrentIndex(PhotoTab);
    QApplication::restoreOverrideCursor();
    m_loaded = true;
    connect(tabView, &QTabWidget::currentChanged, this, &PhotoViewer::tabView_Switch);
    // currentChanged is emitted only when the index really changes, so the photo tab is read again
    // only because the data tab is selected in between.
    tabView->setCurrentIndex(DataTab);
    tabView->setCurrentIndex(PhotoTab);
}

QWidget *PhotoViewer::buildPane(Pane &pane, QLabel *&message)
{
    pane.area = new QScrollArea(this);
    pane.area->setAlignment(Qt::AlignCenter);
    pane.area->setBackgroundRole(QPalette::Dark);
    pane.picture = new QLabel;
    pane.picture->setAlignment(Qt::AlignCenter);
    pane.area->setWidget(pane.picture);
    pane.area->setWidgetResizable(true);
    // The fit follows the room the picture has, which the window's first layout (or a
    // desktop that does not maximise it) sets only after the picture was first read.
    pane.area->viewport()->installEventFilter(this);
    // A child of the scroll area rather than its scrolled widget, so the message floats over the
    // picture and has to be centred by hand.
    message = new QLabel(pane.area);
    message->setAlignment(Qt::AlignCenter);
    // Dark text on its own pale background: under the pane's dark background the label
    // would take the light text that goes with it.
    message->setForegroundRole(QPalette::WindowText);
    message->setStyleSheet(
        QStringLiteral("QLabel { color: #000000; background: #ffffe0; border: 1px solid #a0a0a0; padding: 10px; }"));
    message->hide();
    pane.message = message;
    return pane.area;
}

// The first path that is an existing file wins. With three paths of which the first is missing,
// the second is read; the third is not tried even if the second proves unreadable. An empty list
// ends in the missing-image message.
void PhotoViewer::loadPane(Pane &pane)
{
    QString found;
    for (const QString &path : pane.paths)
        if (QFileInfo(path).isFile()) {
            found = path;
            break;
        }
    if (found.isEmpty()) {
        pane.image = QImage();
        showMessage(pane, ViewerMissingImageMessage(m_state.gPhotoDir, m_state.folder));
        return;
    }
    try {
        pane.image = ReadPicture(found);
        pane.message->hide();
        showPicture(pane);
    } catch (const std::exception &) {
        // Drops the previous picture, which the next resize would otherwise draw again beneath the
        // message.
        pane.image = QImage();
        showMessage(pane, ViewerUnreadableImageMessage());
    }
}

// Scales from the image kept in the pane, not from the pixmap on display, so repeated resizing
// does not degrade the picture.
void PhotoViewer::showPicture(Pane &pane)
{
    if (pane.image.isNull()) {
        pane.picture->clear();
        return;
    }
    if (m_mode == ActualSize) {
        // Must be off here, or the scroll area would size the label to the viewport instead of
        // leaving it at picture size with scroll bars.
        pane.area->setWidgetResizable(false);
        pane.picture->setPixmap(QPixmap::fromImage(pane.image));
        pane.picture->adjustSize();
    } else {
        pane.area->setWidgetResizable(true);
        // A 4000 x 3000 image in an 800 x 700 viewport becomes 800 x 600, the width being the
        // tighter limit. A 400 x 300 image is enlarged to the same size. The 1 x 1 minimum covers
        // a viewport that has no extent yet.
        const QSize room = pane.area->viewport()->size();
        pane.picture->setPixmap(QPixmap::fromImage(
            pane.image.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
}

void PhotoViewer::showMessage(Pane &pane, const QString &text)
{
    pane.picture->clear();
    QString shown = text;
    pane.message->setText(shown.replace(u'\r', u'\n'));
    // Sized before centring, which works from the label's current width and height.
    pane.message->adjustSize();
    centreMessage(pane);
    pane.message->show();
    pane.message->raise();
}

void PhotoViewer::centreMessage(Pane &pane)
{
    // A message 300 wide in an area 900 wide starts at x = 300. One wider than the area gets a
    // negative offset and is cut equally on both sides.
    pane.message->move((pane.area->width() - pane.message->width()) / 2,
                       (pane.area->height() - pane.message->height()) / 2);
}

void PhotoViewer::tabView_Switch(int newTab)
{
    loadPane(m_panes[newTab == PhotoTab ? PhotoTab : DataTab]);
}

void PhotoViewer::mnuActual_Click()
{
    m_mode = ActualSize;
    showPicture(m_panes[DataTab]);
    showPicture(m_panes[PhotoTab]);
    update();
}

void PhotoViewer::mnuFit_Click()
{
    m_mode = FitWindow;
    showPicture(m_panes[DataTab]);
    showPicture(m_panes[PhotoTab]);
    update();
}

void PhotoViewer::mnuClose_Click()
{
    close();
}

int PhotoViewer::exec()
{
    SetTopMost(this);
    // Set before the dialog is shown, so it opens maximised; the other state flags are kept.
    setWindowState(windowState() | Qt::WindowMaximized);
    return QDialog::exec();
}

bool PhotoViewer::eventFilter(QObject *watched, QEvent *event)
{
    // A pane gets its first size only once the window is laid out for showing, after its
    // message was placed; without a window manager no later resize comes to mend that.
    if (event->type() == QEvent::Resize)
        for (Pane &pane : m_panes)
            if (pane.area && watched == pane.area->viewport()) {
                // At actual size the pixmap does not depend on the room, so only the message has
                // to move.
                if (m_mode == FitWindow)
                    showPicture(pane);
                centreMessage(pane);
            }
    // The event is passed on, not consumed, so the viewport still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

void PhotoViewer::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    for (Pane &pane : m_panes) {
        if (m_mode == FitWindow)
            showPicture(pane);
        centreMessage(pane);
    }
}

}
