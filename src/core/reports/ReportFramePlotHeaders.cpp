/*
 * Builds the title and caption rows of the plot tables and inserts them into the report's current
 * table as a repeated head. Small builder functions return cells placed relative to the block, and
 * RepeatPlotTableHeader chooses the block by gCurrentPlotTable, shifts it below the given row and
 * writes it. The two loading tables share the builders for their size classes and live loading,
 * each with its own first column. Their 3.1"+ captions come from the frame, so BuildClassCaptions
 * must have run before.
 */
#include "reports/ReportFrame.h"

namespace brn {

namespace {

const QString In = QStringLiteral("\"");
// Starts a new line inside a cell; the text layout splits cell texts at this character.
const QString CR = QStringLiteral("\r");

// One caption, placed within the block: row 1 is the first inserted row, while col is the table's
// own column.
struct HeaderCell {
    int row;      // 1 = R1
    int col;
    int colSpan;
    int rowSpan;
    QString text;
};

QList<HeaderCell> inputBlock()
{
    // Fills 4 rows by 12 columns. Plot spans rows 2 to 4; the other group headings span rows 2 and
    // 3, with numbers or sizes in row 4 under the depth and particle columns only.
    return {
        {1, 1, 12, 1, QStringLiteral("Plot Data")},
        {2, 1, 1, 3, QStringLiteral("Plot")},
        {2, 2, 1, 2, QStringLiteral("Slope")},
        {2, 3, 3, 2, QStringLiteral("Fuel Bed Depth (Inches)")},
        {2, 6, 2, 2, QStringLiteral("Duff Depth (Inches)")},
        {2, 8, 3, 2, QStringLiteral("Particle Count")},
        {2, 11, 1, 2, QStringLiteral("Herb") + CR + QStringLiteral("(t/ac)")},
        {2, 12, 1, 2, QStringLiteral("Shrub") + CR + QStringLiteral("(t/ac)")},
        {4, 3, 1, 1, QStringLiteral("1")},
        {4, 4, 1, 1, QStringLiteral("2")},
        {4, 5, 1, 1, QStringLiteral("3")},
        {4, 6, 1, 1, QStringLiteral("1")},
        {4, 7, 1, 1, QStringLiteral("2")},
        {4, 8, 1, 1, QStringLiteral("0-.25") + In},
        {4, 9, 1, 1, QStringLiteral(".26-1") + In},
        {4, 10, 1, 1, QStringLiteral("1.1-3") + In},
    };
}

QString depthCaption(bool highPart)
{
    return QStringList{QStringLiteral("Avg."), highPart ? QStringLiteral("High Part.") : QStringLiteral("Duff"),
                       QStringLiteral("Depth"), QStringLiteral("(Inches)")}.join(CR);
}

// Size-class captions from the first class column on, the same in both loading tables.
QList<HeaderCell> fineClassCells(int firstCol)
{
    return {
        {4, firstCol, 1, 2, QStringLiteral("0") + In + QStringLiteral("-") + CR + QStringLiteral(".25") + In},
        {4, firstCol + 1, 1, 2, QStringLiteral(".26") + In + QStringLiteral("-") + CR + QStringLiteral("1") + In},
        {4, firstCol + 2, 1, 2, QStringLiteral("1.1") + In + QStringLiteral("-") + CR + QStringLiteral("3") + In},
        {4, firstCol + 3, 1, 2, QStringLiteral("Total") + CR + QStringLiteral("0") + In + QStringLiteral("-3") + In},
    };
}

// The 3.1"+ class captions from the given column on.
QList<HeaderCell> largeClassCells(int firstCol, const QString *head, const QString *tail)
{
    // Both arrays are read at indexes 1 to 4, so they need five elements. A class not in use has
    // empty texts but still gets its cell, which keeps the number of columns fixed.
    QList<HeaderCell> cells;
    for (int n = 1; n <= 4; ++n)
        cells << HeaderCell{4, firstCol + n - 1, 1, 2, head[n] + CR + tail[n]};
    return cells;
}

// Plot total, live loading and depth captions, from the plot-total column on.
QList<HeaderCell> liveCells(int plotTotalCol)
{
    // The block takes six columns from p: plot total, three for live loading, then duff and
    // high-part depth. With p = 11 it ends at column 16, with p = 12 at column 17, the last column
    // of each loading table.
    const int p = plotTotalCol;
    return {
        {2, p + 1, 3, 2, QStringLiteral("Live Loading (Tons per Acre)")},
        {2, p + 4, 1, 4, depthCaption(false)},
        {2, p + 5, 1, 4, depthCaption(true)},
        {4, p, 1, 2, QStringLiteral("Plot") + CR + QStringLiteral("Total")},
        {4, p + 1, 1, 2, QStringLiteral("Herb")},
        {4, p + 2, 1, 2, QStringLiteral("Shrub")},
        {4, p + 3, 1, 2, QStringLiteral("Total")},
    };
}

}

// Any table name other than the three plot tables, NoPlotTable included, returns before the
// document is touched. Each branch must keep blockRows and columns in step with the cells it
// lists, since the formatting below covers just that area.
void ReportFrame::RepeatPlotTableHeader(int lastRow)
{
    QList<HeaderCell> block;
    int blockRows = 0;
    int columns = 0;
    if (gCurrentPlotTable == PIInputPlotTable) {
        blockRows = 4;
        columns = 12;
        block = inputBlock();
    } else if (gCurrentPlotTable == PILoadingPlotTable) {
        blockRows = 5;
        columns = 16;
        block << HeaderCell{1, 1, 16, 1, QStringLiteral("Fuel Loading and Depth Results")}
              << HeaderCell{2, 1, 1, 4, QStringLiteral("Plot")}
              << HeaderCell{2, 2, 10, 2, QStringLiteral("Kavel Fuel Loading (Tons per Acre)")};
        // The four fine classes take columns 2 to 5, the large ones 6 to 9, their total 10 and the
        // live block 11 to 16. The photo-series table has one more column in front, so there each
        // position is one higher.
        block << fineClassCells(2) << largeClassCells(6, gLargeClassHead, gLargeClassTail);
        block << HeaderCell{4, 10, 1, 2, CR + QStringLiteral("3.1") + In + QStringLiteral("+")};
        block << liveCells(11);
    } else if (gCurrentPlotTable == PSLoadingPlotTable) {
        blockRows = 5;
        columns = 17;
        block << HeaderCell{1, 1, 17, 1, QStringLiteral("Fuel Loading and Depth Results")}
              << HeaderCell{2, 1, 1, 4, QStringLiteral("Plot No.")}
              << HeaderCell{2, 2, 1, 4, QStringLiteral("Photo Series") + CR + QStringLiteral("(0") + In + QStringLiteral(" to 3") + In
                                                + QStringLiteral(" / 3.1") + In + QStringLiteral("+ / Live / Depths)")}
              << HeaderCell{2, 3, 10, 2, QStringLiteral("Kavel Fuel Loading (Tons per Acre)")};
        block << fineClassCells(3) << largeClassCells(7, gLargeClassHead, gLargeClassTail);
        block << HeaderCell{4, 11, 1, 2, QStringLiteral("3.1") + In + QStringLiteral("+")};
        block << liveCells(12);
    } else {
        return;
    }

    ReportDocument &doc = vspView();
    const int first = lastRow + 1;
    doc.insertRows(first, blockRows);
    // With lastRow 20 and a block of 5 rows, the head takes rows 21 to 25, and a caption of block
    // row 4 lands in row 24.
    const int last = first + blockRows - 1;
    doc.markRepeatedHead(first, last);
    for (int c = 1; c <= columns; ++c) {
        const CellRange range = CellRange::cells(first, c, last, c);
        doc.setCellAlign(range, AlignCentreCode);
        doc.setHeaderCellFlag(range, false);
        doc.setCellBackColor(range, reportGrey());
    }
    for (const HeaderCell &cell : block) {
        const int row = lastRow + cell.row;
        if (cell.colSpan > 1)
            doc.setColSpan(CellRange::cell(row, cell.col), cell.colSpan);
        if (cell.rowSpan > 1)
            doc.setRowSpan(CellRange::cell(row, cell.col), cell.rowSpan);
        doc.setCellText(row, cell.col, cell.text);
    }
}

}
