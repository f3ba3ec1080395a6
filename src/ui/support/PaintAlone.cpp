#include "support/PaintAlone.h"

#include <QBackingStore>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <QWindow>

namespace brn {

void PaintAlone(QWidget *widget)
{
    if (!widget || !widget->isVisible())
        return;
    QWidget *window = widget->window();
    QBackingStore *store = window->backingStore();
    QWindow *handle = window->windowHandle();
    // Before the window's first drawing there is nothing on the screen to bring up to date.
    if (!store || !handle || !handle->isExposed() || store->size() != window->size()) {
        widget->update();
        return;
    }
    // Drawn from the window down, so backgrounds and frames under the widget are its own.
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    const QRegion area(QRect(at, widget->size()));
    store->beginPaint(area);
    {
        QPainter painter(store->paintDevice());
        window->render(&painter, at, area, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    store->endPaint();
    store->flush(area, handle);
}

}
