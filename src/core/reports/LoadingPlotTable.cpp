/*
 * Lays out the fuel loading table, one row per plot followed by statistics and total lines, for
 * either the planar-intercept or the photo-series form. shapeOf gives the measures in which the
 * two forms differ, and WriteLoadingPlotTable then fills captions, plots, statistics and totals at
 * row numbers derived from the plot count. Those numbers count without the title row, which is
 * therefore added last, just before the layout. PrintCalculatedReport brings pending calculations
 * up to date before it lets a report print.
 */
#include "reports/LoadingPlotTable.h"
#include "inventory/AppState.h"
#include "mainwin/CommandsCalc.h"
#include "reports/LoadingReportCells.h"
#include "reports/LoadingReportLayout.h"
#include "reports/ReportFrame.h"

namespace brn {

using namespace reports;

namespace {

// The measures that differ between the two forms of the table. shapeOf fills it by position, so a
// field added or moved here must be added or moved in both of its lists.
struct TableShape {
    QString id;
    int lead;                // columns before the first size class
    int columns;
    int rows;                // as created, before the title row
    int fontRows;            // rows written in 8 point
    int unflaggedColumns;    // caption columns whose header-cell flag is cleared
    QList<int> widths;       // twips per column, 0 = not set
    QString highPartCaption;
    QString largeTotalHead;  // first line over "3.1"+"
};

// With 3 plots the captions take rows 1 to 4, the plots 5 to 7, the statistics start at row 9 and
// the totals at row 13. Planar intercept has three total lines and so ends at row 15; photo series
// has two, so its 8 point rows end at 14 although 16 rows are created.
TableShape shapeOf(LoadingTable table, int plots)
{
    const int columns = LoadingColumns(table);
    if (table == LoadingTable::PlanarIntercept)
        return {PILoadingPlotTable, LeadColumns(table), columns, plots + 12, plots + 12, columns,
                {800, 700, 700, 700, 800, 700, 700, 700, 700, 700, 700, 850, 850, 850, 850, 850},
                QStringLiteral("Avg.\rHigh Part.\rDepth\r(Inches)"), QString()};
    return {PSLoadingPlotTable, LeadColumns(table), columns, plots + 13, plots + 11, columns - 1,
            {600, 2200, 700, 700, 700, 750, 700, 700, 700, 700, 700, 750, 750, 750, 0, 750, 750},
            QStringLiteral("Avg. High\rPart. Depth\r(Inches)"), QStringLiteral("Total")};
}

void writeCaptions(ReportDocument &doc, const ReportFrame &frame, LoadingTable table, const TableShape &shape)
{
    // Columns are counted from the lead, so one set of offsets serves both forms: ten for the
    // kavel loading, three for the live loading, then the two depths.
    const int l = shape.lead;
    doc.setRowSpan(CellRange::cell(1, 1), 4);
    if (table == LoadingTable::PlanarIntercept) {
        doc.setCellText(1, 1, QStringLiteral("Plot"));
    } else {
        doc.setCellText(1, 1, QStringLiteral("Plot No."));
        doc.setRowSpan(CellRange::cell(1, 2), 4);
        doc.setCellText(1, 2, ClassCaption(QStringLiteral("Photo Series"),
                                           QStringLiteral("(0\" to 3\" / 3.1\"+ / Live / Depths)")));
    }
    // Group captions cover rows 1 and 2; the captions of the single columns cover rows 3 and 4
    // below them.
    doc.setRowSpan(CellRange::cell(1, l + 1), 2);
    doc.setColSpan(CellRange::cell(1, l + 1), 10);
    doc.setCellText(1, l + 1, QStringLiteral("Kavel Fuel Loading (Tons per Acre)"));
    doc.setRowSpan(CellRange::cell(1, l + 11), 2);
    doc.setColSpan(CellRange::cell(1, l + 11), 3);
    doc.setCellText(1, l + 11, QStringLiteral("Live Loading (Tons per Acre)"));
    doc.setRowSpan(CellRange::cell(1, l + 14), 4);
    doc.setCellText(1, l + 14, QStringLiteral("Avg.\rDuff\rDepth\r(Inches)"));
    doc.setRowSpan(CellRange::cell(1, l + 15), 4);
    doc.setCellText(1, l + 15, shape.highPartCaption);

    // Entries 1 to 4 are used, one per large size class, so the frame must hold these captions
    // before the table is written.
    const QString *head = frame.gLargeClassHead;
    const QString *tail = frame.gLargeClassTail;
    // One caption for each column from lead + 1 to lead + 13, in the order of the columns.
    const QStringList captions{
        ClassCaption(Inches(QStringLiteral("0")) + u'-', Inches(QStringLiteral(".25"))),
        ClassCaption(Inches(QStringLiteral(".26")) + u'-', Inches(QStringLiteral("1"))),
        ClassCaption(Inches(QStringLiteral("1.1")) + u'-', Inches(QStringLiteral("3"))),
        ClassCaption(QStringLiteral("Total"), Inches(QStringLiteral("0")) + QStringLiteral("-3") + InchMark),
        ClassCaption(head[1], tail[1]),
        ClassCaption(head[2], tail[2]),
        ClassCaption(head[3], tail[3]),
        ClassCaption(head[4], tail[4]),
        ClassCaption(shape.largeTotalHead, Inches(QStringLiteral("3.1")) + u'+'),
        ClassCaption(QStringLiteral("Plot"), QStringLiteral("Total")),
        QStringLiteral("Herb"),
        QStringLiteral("Shrub"),
        QStringLiteral("Total"),
    };
    for (int i = 0; i < captions.size(); ++i) {
        doc.setRowSpan(CellRange::cell(3, l + 1 + i), 2);
        doc.setCellText(3, l + 1 + i, captions[i]);
    }
}

void writeTotals(ReportDocument &doc, const Recordset &area, LoadingTable table, int plots, int lead)
{
    // The caption runs up to the plot-total column, which holds the value.
    const int valueColumn = lead + 10;
    // Only this form has a third line, with herb and shrub included, and only its shape keeps row
    // plots + 12 within the 8 point rows.
    if (table == LoadingTable::PlanarIntercept) {
        const LoadingTotals totals = LoadingTotalLines(area, false);
        WriteTotalLine(doc, plots + 10, valueColumn, QStringLiteral(" Needle Loading (Tons Per Acre)"), totals.needles);
        WriteTotalLine(doc, plots + 11, valueColumn, QStringLiteral("  Total Needle and Kavel Loading (Tons Per Acre)"),
                       totals.needleAndKavel);
        WriteTotalLine(doc, plots + 12, valueColumn,
                       QStringLiteral("  Total Needle, Kavel, Herb and Shrub Loading (Tons Per Acre)"),
                       totals.needleKavelAndLive);
        return;
    }
    const LoadingTotals totals = LoadingTotalLines(area, true);
    WriteTotalLine(doc, plots + 10, valueColumn, QStringLiteral(" Needle Loading (Tons Per Acre):"), totals.needles);
    WriteTotalLine(doc, plots + 11, valueColumn, QStringLiteral("  Total Needle and Kavel Loading (Tons Per Acre):"),
                   totals.needleAndKavel);
}

}

void WriteLoadingPlotTable(AppState &state, ReportFrame &frame, LoadingTable table)
{
    ReportDocument &doc = frame.vspView();
    // Every row number below the captions depends on this count, so it must agree with the plot
    // rows written from the same recordset.
    const int n = state.gRsPlot.recordCount();
    const TableShape shape = shapeOf(table, n);
    const int c = shape.columns;

    frame.gCurrentPlotTable = shape.id;
    doc.startTable();
    doc.setTableBorder(7);
    doc.setColCount(c);
    doc.setRowCount(shape.rows);
    doc.setCellFontSize(CellRange::cells(1, 1, shape.fontRows, c), 8);
    doc.setCellAlign(CellRange::cells(1, 1, 4, c), AlignCentreCode);
    doc.setHeaderCellFlag(CellRange::cells(1, 1, 4, shape.unflaggedColumns), false);
    // A width of 0, or a column past the end of the list, leaves the document's own width in
    // place. The 0 must not be passed on, since setting it takes a column off the page.
    for (int col = 1; col <= c; ++col)
        if (shape.widths.value(col - 1) > 0)
            doc.setColWidth(col, shape.widths[col - 1]);

    writeCaptions(doc, frame, table, shape);
    doc.setCellBackColor(CellRange::cells(1, 1, 4, c), reportGrey());
    doc.setHeaderRow(1);
    doc.setCellAlign(CellRange::cells(5, 1, shape.fontRows, c), 5);
    if (table == LoadingTable::PhotoSeries) {
        // Column 2 holds the photo series here, so it gets its own alignment after the one for the
        // whole range, which would otherwise replace it.
        doc.setCellAlign(CellRange::cells(5, 2, n + 11, 2), 3);
        // Several books share no class breaks: their class columns are left off the page.
        if (state.gRsInventoryArea.value(QStringLiteral("InventoryType")).toString() == QLatin1String("MB")) {
            // These are the four large size classes, columns 7 to 10 with two lead columns. It has
            // to follow the loop that sets the widths, or they would get their width back.
            for (int col = shape.lead + 5; col <= shape.lead + 8; ++col)
                doc.setColWidth(col, 0);
        }
    }

    WriteRows(doc, 5, AllPlotRows(state.gRsPlot, [table](const Recordset &plot) { return LoadingPlotRow(table, plot); }));
    // The plots end at row n + 4 and row n + 5 is left between; the four rows up to n + 9 are free
    // before the totals begin.
    WriteRows(doc, n + 6, LoadingStatisticRows(table, state.gRsInventoryArea));
    if (table == LoadingTable::PhotoSeries)
        doc.setCellAlign(CellRange::cells(n + 6, 2, n + 9, 2), AlignRightCode);
    writeTotals(doc, state.gRsInventoryArea, table, n, shape.lead);

    // The new title row and the four caption rows make up the 5 head rows set next.
    AddTitleRow(doc, QStringLiteral("Fuel Loading and Depth Results"));
    doc.setTableHeadRows(5);
    frame.beginPlotTable();
    doc.endTable();
    frame.endPlotTable();
}

// False means the pending calculation did not go through and nothing was written. True says only
// that print was called, as it returns no result of its own.
bool PrintCalculatedReport(AppState &state, CommandWindow &window, ReportFrame &frame,
                           void (*print)(AppState &, ReportFrame &))
{
    if (!CalculateIfPending(state, window))
        return false;
    print(state, frame);
    return true;
}

}
