#pragma once

class QWidget;

namespace brn {

// Draws the widget's part of its window and puts it on the screen at once, while a long
// task keeps the event loop from doing so. The window's other pending repaints (grids that
// a save or a calculation changed, say) are left to the event loop: repaint() would draw
// them all now, and again once the task has changed them once more.
void PaintAlone(QWidget *widget);

}
