/*
 * Paints a small forest scene with QPainter, in fractions of the widget's width and height so that
 * it scales. paintEvent works from back to front, from sky and ridge through trees and floor to
 * logs and litter; each layer covers part of the one before, so the order matters.
 */
#include "startup/ForestPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace brn {

ForestPicture::ForestPicture(QWidget *parent) : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent must cover the whole widget; the sky's
    // fillRect does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Draws a trunk and three overlapping triangles, with base at the trunk's foot. For a height of
// 100 the tiers start 10, 35 and 60 above the base and are 45 high each, so the top one ends at
// 105, slightly over the nominal height.
static void drawConifer(QPainter &p, QPointF base, qreal height, const QColor &colour)
{
    const qreal width = height * 0.42;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(92, 64, 40));
    p.drawRect(QRectF(base.x() - width * 0.05, base.y() - height * 0.12, width * 0.1, height * 0.12));
    p.setBrush(colour);
    for (int tier = 0; tier < 3; ++tier) {
        const qreal bottom = base.y() - height * (0.1 + 0.25 * tier);
        const qreal half = width * (0.5 - 0.12 * tier);
        QPainterPath path;
        path.moveTo(base.x() - half, bottom);
        path.lineTo(base.x() + half, bottom);
        path.lineTo(base.x(), bottom - height * 0.45);
        path.closeSubpath();
        p.drawPath(path);
    }
}

static void drawLog(QPainter &p, QPointF from, qreal length, qreal thickness, qreal angle)
{
    p.save();
    // With the origin at the log's start, the log is drawn along the x axis. Positive angles turn
    // clockwise, so -6 lifts the far end and 4 lowers it.
    p.translate(from);
    p.rotate(angle);
    p.setPen(QPen(QColor(70, 45, 25), 1));
    p.setBrush(QColor(139, 94, 60));
    p.drawRoundedRect(QRectF(0, -thickness / 2, length, thickness), thickness / 2, thickness / 2);
    p.setBrush(QColor(222, 184, 135));
    p.drawEllipse(QRectF(length - thickness * 0.4, -thickness / 2, thickness * 0.8, thickness));
    p.restore();
}

void ForestPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    const qreal h = height();

    QLinearGradient sky(0, 0, 0, h * 0.7);
    sky.setColorAt(0, QColor(120, 170, 220));
    sky.setColorAt(1, QColor(236, 228, 200));
    p.fillRect(rect(), sky);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 140, 110));
    QPainterPath ridge;
    ridge.moveTo(0, h * 0.55);
    ridge.cubicTo(w * 0.3, h * 0.42, w * 0.6, h * 0.6, w, h * 0.48);
    ridge.lineTo(w, h);
    ridge.lineTo(0, h);
    p.drawPath(ridge);

    drawConifer(p, {w * 0.22, h * 0.74}, h * 0.42, QColor(34, 85, 51));
    drawConifer(p, {w * 0.62, h * 0.72}, h * 0.5, QColor(26, 72, 44));
    drawConifer(p, {w * 0.88, h * 0.75}, h * 0.34, QColor(40, 95, 58));

    QLinearGradient floor(0, h * 0.72, 0, h);
    floor.setColorAt(0, QColor(150, 118, 72));
    floor.setColorAt(1, QColor(101, 74, 44));
    p.setBrush(floor);
    // Drawn after the trees, the floor hides the foot of the third one, which stands at 0.75 of
    // the height while the floor starts at 0.74.
    p.drawRect(QRectF(0, h * 0.74, w, h * 0.26));

    drawLog(p, {w * 0.05, h * 0.84}, w * 0.55, h * 0.045, -6);
    drawLog(p, {w * 0.35, h * 0.92}, w * 0.6, h * 0.055, 4);

    p.setPen(QPen(QColor(80, 55, 30), 1.2));
    // The strokes start from 0.04 to 0.95 of the width, and the last runs just past the edge. Five
    // heights and three slopes alternate; as that pattern repeats only after 15 strokes, no two of
    // the 14 share both.
    for (int i = 0; i < 14; ++i) {
        const qreal x = w * (0.04 + 0.07 * i);
        const qreal y = h * (0.8 + 0.012 * (i % 5));
        p.drawLine(QPointF(x, y), QPointF(x + w * 0.06, y - h * 0.012 * ((i % 3) - 1)));
    }
}

}
