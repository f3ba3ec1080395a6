#pragma once
#include <QString>
#include <QVariant>
#include <QVector>

namespace brn {

// One column of the plot grid as first set up; the main window's initialization and the
// layout per inventory type override captions, widths and visibility by field name.
struct PlotGridColumn {
    enum Alignment { Left = 0, Right = 1 };
    QString dataField;        // matched to the recordset's fields in any case
    QString caption;
    Alignment alignment = Left;
    int dataWidth = 0;        // characters; 0 = not set
    int widthTwips = 0;       // 1/1440 inch; 0 = not set
    QString editMask;         // empty = not set
    QString numberFormat;     // "General Number", "Fixed" or empty
    bool hidden = false;      // the ID column stays hidden
    // Every header is centred.
};

struct PlotGridLayout {
    int tabAction = 2;              // Tab moves from cell to cell through the grid
    bool tabAcrossSplits = true;
    bool wrapCellPointer = true;    // right from the last column goes on in the next row
    int headLines = 4;
    QVector<PlotGridColumn> columns;

    // Position of the column showing field (any case), -1 when there is none.
    int columnOf(const QString &field) const;
};

// The plot grid's column layout: 24 columns, ID (hidden) at 0, PlotNumber at 1, the
// planar-intercept entry columns 1 to 10, the photo-series ones 1 and 11 to 23.
// The window builds its grid from it (PlotGridColumns); address columns by field name:
// the window puts a placeholder in between.
PlotGridLayout SetUpPlotGrid();

}
