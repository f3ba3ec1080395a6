#pragma once
#include "mainwin/GridCellRules.h"

class QModelIndex;

namespace brn {

struct AppState;
class GridColumnProxy;
class GridDelegate;

// Says in red on the status line why the delegate refused a key or a paste, and holds it
// while that cell's edit lasts; and why it kept a cell's value at the edit's commit, held
// until another cell is edited.
void ReportRefusedKeys(AppState &state, GridDelegate *delegate);

// Stores a committed cell as the grid's rule judged it, into a working copy of this run's
// own where the working copy can no longer be written where it is. A refusal is said in red
// on the status line with its cause and held until another cell is edited or a good value
// is stored in this one; the cell keeps its value. Returns whether the value was stored.
bool StoreCellVerdict(AppState &state, GridDelegate *delegate, GridColumnProxy *columns, const QModelIndex &index,
                      const CellVerdict &verdict);

}
