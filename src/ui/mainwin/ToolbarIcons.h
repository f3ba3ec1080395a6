#pragma once
#include <QHash>
#include <QIcon>
#include <QString>

class QStyle;

namespace brn {

// The toolbar's pictures by key ("Calc", "Help", "Save", "Exit", "Open Photo",
// "Open Intercept", "Props", "New Photo", "New Intercept", "Validate", "Notes", "lt"),
// drawn from the style's standard icons with a small mark for the inventory kind.
QHash<QString, QIcon> ToolbarIcons(QStyle *style);

}
