#pragma once

class QWidget;
class QScrollArea;

namespace brn {

enum class ScreenPlacement { AsPlaced, Centred };

// Keeps a top-level window, its frame included, within the available area of its screen
// each time it is shown: its size is bounded and it is moved inside (centred, if asked, on
// its first showing). A window shown maximised is left to the window manager that
// maximised it, and bounded where nothing did. Until a window manager has framed it the frame of the last framed
// window stands in; once the frame is known the window is fitted again.
void KeepWithinScreen(QWidget *window, ScreenPlacement placement = ScreenPlacement::AsPlaced);

// A frameless scroll area holding `content`: it scrolls only when its window is too small
// for the content, so what lies outside it (a dialog's buttons) stays in view.
QScrollArea *ScrollingBody(QWidget *content, QWidget *parent);

}
