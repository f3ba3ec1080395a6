#pragma once
#include "inventory/InventoryKind.h"

#include <QString>
#include <QVariant>
#include <QVector>

namespace brn {

// How one grid column shows its field, as the grids carry it after the main window's load.
// Header lines are separated by '\n'.
struct GridColumn {
    QString dataField;          // empty: a placeholder without field
    QString caption;
    QString numberFormat;       // "General Number", "Standard", "Fixed", "#0.0", "##0" or empty
    QString editMask;           // each '#' one digit; empty: no mask
    int dataWidth = 0;          // most characters accepted; 0 no limit
    double widthTwips = 0;      // 0: the view's default width
    bool alignRight = false;
    bool headCentred = true;
    bool visible = true;
    bool locked = false;
    bool cellButton = false;
    QVariant defaultValue;      // value a new row's cell gets (invalid: none)
};

using GridColumns = QVector<GridColumn>;

// The plot grid grdPlot: SetUpPlotGrid's 24 columns with an empty placeholder inserted at 1
// (0 ID hidden, 2 PlotNumber .. 24 FuelBedDepthAvg), and the window's own captions,
// formats, masks, widths and cell buttons set by field name.
GridColumns PlotGridColumns();
// The plot grid's column gate: for each column, whether a cell of it may become current in
// an inventory of this kind (planar intercept: plot number to the particle counts; other
// kinds: plot number and the photo-series columns; both: herb and shrub loadings).
QVector<bool> PlotColumnGate(const GridColumns &columns, InventoryKind kind);
// The piece grid grdMaterial: 54 columns, Dia1..Dia20 at 13, 15 .. 51, Len1..Len20 at 14 .. 52, 53 "SC".
GridColumns PieceGridColumns();

// Index of the column bound to field, letter case ignored; -1 when none.
int ColumnOfField(const GridColumns &columns, const QString &field);

// A cell value as the column's number format shows it; text and Null pass unchanged.
QString FormatGridValue(const QVariant &value, const QString &numberFormat);

// Twips to pixels at the screen's logical resolution (1440 twips an inch).
int TwipsToPixels(double twips, double logicalDpi = 96.0);

}
