#include "support/ScreenFit.h"

#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace brn {

namespace {

// The frame the window manager gave the last window it framed: the best guess for a window
// it has not framed yet (no window manager: none).
QMargins lastKnownFrame;

QMargins frameOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

class ScreenFit : public QObject {
public:
    ScreenFit(QWidget *window, ScreenPlacement placement) : QObject(window), m_window(window), m_placement(placement)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || m_fitting)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            fit(true);
            // A window manager frames the window after it is shown, and the frame's size
            // may come with no move of the window: look again for a while.
            for (int ms : {100, 400, 1500})
                QTimer::singleShot(ms, this, [this] { refitForFrame(); });
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // The window manager framed the window after it was fitted: fit it again with
            // the real frame. Other moves are the user's own.
            refitForFrame();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void refitForFrame()
    {
        if (!m_fitting && m_window->isVisible() && frameOf(m_window) != m_fittedFrame)
            fit(false);
    }

    void fit(bool showing)
    {
        const QScreen *screen = m_window->screen();
        if (!screen || m_window->isFullScreen())
            return;
        QMargins frame = frameOf(m_window);
        if (frame.isNull() && !m_window->windowFlags().testFlag(Qt::FramelessWindowHint))
            frame = lastKnownFrame;
        else if (!m_window->isMaximized())   // a maximised window's frame may be its own
            lastKnownFrame = frame;
        const QRect available = screen->availableGeometry();
        // A maximised window is the window manager's to size; where none maximised it, it
        // stands as shown and is bounded as any other.
        const QRect outerNow(m_window->geometry().topLeft() - QPoint(frame.left(), frame.top()),
                             m_window->size().grownBy(frame));
        if (m_window->isMaximized() && available.contains(outerNow))
            return;
        m_fitting = true;
        m_fittedFrame = frameOf(m_window);

        const QSize room = available.size().shrunkBy(frame).expandedTo(QSize(1, 1));
        // A window whose layout asks for more than the screen has is squeezed rather than
        // cut off by the screen's edge.
        if (m_window->minimumWidth() > room.width() || m_window->minimumHeight() > room.height())
            m_window->setMinimumSize(m_window->minimumSize().boundedTo(room));
        if (m_window->width() > room.width() || m_window->height() > room.height())
            m_window->resize(m_window->size().boundedTo(room));

        const QSize outer = m_window->size().grownBy(frame);
        QPoint corner = m_window->geometry().topLeft() - QPoint(frame.left(), frame.top());
        if (m_placement == ScreenPlacement::Centred && (showing ? !m_centred : m_centring)) {
            corner = available.center() - QPoint(outer.width() / 2, outer.height() / 2);
            m_centred = true;
            m_centring = showing;
        }
        corner.setX(qMax(available.left(), qMin(corner.x(), available.right() + 1 - outer.width())));
        corner.setY(qMax(available.top(), qMin(corner.y(), available.bottom() + 1 - outer.height())));
        if (corner != m_window->geometry().topLeft() - QPoint(frame.left(), frame.top())) {
            // A framed window's frame is placed by its window; before that the window
            // manager puts the frame where the window asks to be.
            QWindow *handle = m_window->windowHandle();
            if (handle && m_window->isVisible())
                handle->setFramePosition(corner);
            else
                m_window->move(corner);
        }
        m_fitting = false;
    }

    QWidget *m_window;
    ScreenPlacement m_placement;
    QMargins m_fittedFrame;
    bool m_fitting = false;
    bool m_centred = false;    // a centred window is centred on its first showing only
    bool m_centring = false;   // ...and again when that showing's frame becomes known
};

}

void KeepWithinScreen(QWidget *window, ScreenPlacement placement)
{
    if (window)
        new ScreenFit(window, placement);
}

namespace {

// Asks for room for its whole content, so a window sized from its hint needs no scrolling
// where the screen has that room; it can still be made smaller than that.
class BodyScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return widget() ? widget()->minimumSizeHint() : QScrollArea::sizeHint(); }
};

}

QScrollArea *ScrollingBody(QWidget *content, QWidget *parent)
{
    auto *area = new BodyScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

}
