#pragma once
#include "mainwin/GridColumns.h"
#include "mainwin/GridDelegate.h"

#include <QStringList>

class QAbstractItemView;
class QKeyEvent;
class QLineEdit;
class QObject;
class QTableView;

namespace brn {

class GridColumnProxy;
class GridDelegate;
class RecordsetModel;

// The bound field of every column, in order (a placeholder binds the empty name).
QStringList GridFields(const GridColumns &columns);

// The models a grid shows its recordset through: the rows and, over them, the columns'
// headers, formats, colours and locks.
struct GridModels {
    RecordsetModel *records = nullptr;
    GridColumnProxy *columns = nullptr;
};
// The grid's own models when the window gave it a column proxy over a recordset model;
// otherwise new ones (owned by owner), set on the view with the columns' widths.
GridModels AdoptGridModels(QTableView *view, const GridColumns &columns, QObject *owner);

// The grid's editing behaviour: the delegate, one current cell at a time (no row sets),
// typing or F2 or a double click to edit, Tab from cell to cell (Ctrl+Tab and Ctrl+Shift+Tab
// on to the next and previous control), fixed row heights.
void SetUpGridBehaviour(QTableView *view, GridDelegate *delegate);

// A grid controller's set-up: its models (as AdoptGridModels), the delegate given the
// columns and the controller's hooks, and the editing behaviour.
GridModels SetUpGrid(QTableView *view, const GridColumns &columns, GridDelegate *delegate,
                     GridDelegate::Hooks hooks, QObject *owner);

// The cell editor open in a grid, or nullptr.
QLineEdit *OpenEditor(const QAbstractItemView *view);
// Stores and closes the cell editor that is open in a grid, if any.
void CommitOpenEditor(QAbstractItemView *view);
// Whether a character typed on the grid (no editor open) is one the current cell cannot
// take: such a key opens no cell, and the delegate says why (GridDelegate::keyRefused).
// Every key on the closed grid goes through here, so that the delegate knows what came last.
bool RefusesKeyOutsideEditor(const QAbstractItemView *view, GridDelegate *delegate, const QKeyEvent *key);

// Ctrl+Tab (1) and Ctrl+Shift+Tab (-1): the keys that leave a grid, whose Tab moves from
// cell to cell; 0 for any other key.
int ControlTabDirection(const QKeyEvent *key);
// Moves the focus from a grid to the next or previous control of its window, as Tab does
// between other controls.
void FocusNextControl(QAbstractItemView *grid, bool forward);

}
