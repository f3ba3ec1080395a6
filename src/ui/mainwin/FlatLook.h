#pragma once

class QAbstractButton;
class QWidget;

namespace brn {

// Gives the program its flat look: text boxes and combo boxes with a thin frame that
// darkens under the pointer and turns blue with the focus, flat light-blue buttons.
// It is one application style sheet, installed by the first call; every later call, for
// this form or another, changes nothing.
void ApplyFlatLook(QWidget *form);

// Makes a flat push button: light blue; with hoverColours it turns light yellow with
// orange edges while the pointer is over it and light blue with black edges once it leaves.
void MakeFlatButton(QAbstractButton *button, bool hoverColours = true);

// The application style sheet of the flat look.
const char *FlatLookStyleSheet();

}
