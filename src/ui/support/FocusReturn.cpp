#include "support/FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace brn {

namespace {

// The window to give the keyboard to: a modal one still shown, else the closed window's
// parent's, else the first main window shown.
QWidget *windowToActivate(const QPointer<QWidget> &parent)
{
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    if (parent && parent->window()->isVisible())
        return parent->window();
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && !window->parentWidget() && window->windowType() == Qt::Window)
            return window;
    return nullptr;
}

}

FocusReturn::FocusReturn(QObject *parent) : QObject(parent)
{
}

bool FocusReturn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        const Qt::WindowType type = window->windowType();
        // Only a window that held the keyboard, or a modal one the user answered (without a
        // window manager the program may not have seen it take the keyboard): one closing
        // while the user is in another program takes nothing from it.
        QWidget *active = QApplication::activeWindow();
        const bool held = window == active || (!active && window->isModal());
        if (window->isWindow() && type != Qt::Popup && type != Qt::ToolTip && held) {
            const QPointer<QWidget> parent = window->parentWidget();
            QTimer::singleShot(0, this, [parent] {
                if (QApplication::activeWindow())
                    return;
                if (QWidget *next = windowToActivate(parent))
                    next->activateWindow();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

}
