/*
 * Shows a frameless start-up window that gives way to the next step after a timeout, a key press
 * or a mouse click. All three end in handOver, which hides the window, schedules its deletion and
 * emits one signal: dispatchRequested for the timer or a key, entranceRequested for a click.
 * m_handedOver lets this happen only once.
 */
#include "startup/SplashWindow.h"
#include "startup/ForestPicture.h"
#include "support/ScreenFit.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace brn {

static QLabel *label(const QString &text, int points, bool bold, const QColor &colour, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont font = l->font();
    font.setPointSize(points);
    font.setBold(bold);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    return l;
}

SplashWindow::SplashWindow(QWidget *parent)
    : QFrame(parent, Qt::Window | Qt::FramelessWindowHint)
{
    KeepWithinScreen(this);
    setObjectName(QStringLiteral("frmSplash"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    // Lets the window take the keyboard focus that showEvent requests; its child labels do not
    // handle the keys.
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(QStringLiteral("Brandolin 3"));

    const QColor darkBlue(0, 0, 128);
    Image1 = new ForestPicture(this);
    Image1->setFixedWidth(170);

    lblTitle = label(QStringLiteral("KavelryPC"), 24, true, darkBlue, this);
    lblRegMark = label(QString(), 12, false, darkBlue, this);
    lblRegMark->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    Label2 = label(QString(), 12, false, Qt::black, this);
    lblApp = label(QString(), 12, true, QColor(128, 0, 0), this);

    Label4 = new QFrame(this);
    Label4->setAutoFillBackground(true);
    QPalette band = Label4->palette();
    band.setColor(QPalette::Window, darkBlue);
    Label4->setPalette(band);
    lblNotice = label(QString(), 9, false, Qt::white, Label4);
    lblNotice->setWordWrap(true);
    auto *bandLayout = new QHBoxLayout(Label4);
    bandLayout->setContentsMargins(12, 6, 12, 6);
    bandLayout->addWidget(lblNotice);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(2);
    titleRow->addWidget(lblTitle);
    titleRow->addWidget(lblRegMark);
    titleRow->addStretch();

    auto *text = new QVBoxLayout;
    text->setContentsMargins(20, 24, 20, 16);
    text->setSpacing(12);
    text->addLayout(titleRow);
    text->addWidget(Label2);
    text->addStretch();
    text->addWidget(lblApp);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(Image1);
    body->addLayout(text, 1);

    auto *outer = new QVBoxLayout(this);
    // One pixel is left free on each side so that the children do not cover the frame line.
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    outer->addLayout(body, 1);
    outer->addWidget(Label4);
    setFixedSize(560, 300);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(WaitMilliseconds);
    connect(Timer1, &QTimer::timeout, this, [this] { handOver(true); });
}

void SplashWindow::setRelease(const QString &text)
{
    lblApp->setText(text);
}

// Relies on the fixed size set in the constructor, so it can be called before the window is shown.
// On an available area of 1920 by 1080 at the origin, the centres (959, 539) and (279, 149) put
// the window at (680, 390). Without a screen it stays where it is.
void SplashWindow::centreOnScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashWindow::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // The wait counts from the first showing. A further show event neither restarts a running
    // timer nor starts one after the hand-over.
    if (!m_handedOver && !Timer1->isActive())
        Timer1->start();
    activateWindow();
    setFocus();
}

void SplashWindow::keyPressEvent(QKeyEvent *event)
{
    // Only keys that type a character count, as a key press on the window does.
    if (event->text().isEmpty()) {
        QFrame::keyPressEvent(event);
        return;
    }
    handOver(true);
}

// A click asks for the entrance dialog, unlike a key or the timeout, which ask for the dispatch.
void SplashWindow::mousePressEvent(QMouseEvent *)
{
    handOver(false);
}

void SplashWindow::handOver(bool toDispatch)
{
    if (m_handedOver)
        return;
    // Set before anything else, so a late key, click or timeout cannot emit a second signal.
    m_handedOver = true;
    Timer1->stop();
    hide();
    // Deletion waits for the event loop, so the object still exists while the signal below is
    // emitted. It also means the window must be created with new.
    deleteLater();
    if (toDispatch)
        emit dispatchRequested();
    else
        emit entranceRequested();
}

}
