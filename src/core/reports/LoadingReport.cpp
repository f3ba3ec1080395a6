/*
 * Lays out the planar-intercept loading report in the frame's document and runs its menu command.
 * The command passes the print function to PrintCalculatedReport, the print function passes the
 * writing step to PrintReport, and the writing step puts down parameters, plot table, species
 * table and piece-count tables in page order. The species and piece tables share one pattern: size
 * the open table, format and fill it by row numbers that leave the title out, insert the title
 * row, then end the table, which lays it out on the pages.
 */
#include "reports/LoadingReport.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"
#include "reports/LoadingReportCells.h"
#include "reports/LoadingPlotTable.h"
#include "reports/LoadingReportLayout.h"
#include "reports/LoadingReportRows.h"
#include "reports/ReportFrame.h"
#include "reports/SpeciesTables.h"

namespace brn {

using namespace reports;

namespace {

// A bordered 8-point table of six columns: a name or plot, then the four 3.1"+ classes
// and their total (the plot table's borders stay in force).
void startClassTable(ReportDocument &doc, int rows)
{
    doc.startTable();
    doc.setTableBorder(7);
    doc.setColCount(6);
    doc.setRowCount(rows);
    // Comes after the column and row counts: a cell range is clipped to the table's present size,
    // so set earlier the font size would reach no cell.
    doc.setCellFontSize(CellRange::cells(1, 1, rows, 6), 8);
}

// The two caption rows over the classes of a species table.
void writeSpeciesCaptions(ReportDocument &doc, const ReportFrame &frame, const QString &overClasses)
{
    doc.setRowSpan(CellRange::cell(1, 1), 2);
    doc.setCellText(1, 1, QStringLiteral("Species"));
    doc.setColSpan(CellRange::cell(1, 2), 5);
    doc.setCellText(1, 2, overClasses);
    for (int k = 1; k <= 4; ++k)
        doc.setCellText(2, 1 + k, frame.gLargeClassHead[k] + frame.gLargeClassTail[k]);
    doc.setCellText(2, 6, QStringLiteral("Total"));
}

void writeSpeciesTable(ReportFrame &frame, const SpeciesTableBody &body, const QString &overClasses,
                       int classWidth, const QString &title)
{
    ReportDocument &doc = frame.vspView();
    const int s = int(body.speciesRows.size());
    // Two caption rows, the species, an empty row and the Total row: 3 species give 7 rows, with
    // the species in 3 to 5 and the total in 7.
    const int rows = s + 4;
    startClassTable(doc, rows);
    doc.setCellAlign(CellRange::cells(1, 1, 2, 6), AlignCentreCode);
    doc.setCellAlign(CellRange::cells(3, 2, rows, 6), 5);
    doc.setHeaderCellFlag(CellRange::cells(1, 1, 2, 6), false);
    doc.setColWidth(1, 4000);
    for (int c = 2; c <= 6; ++c)
        doc.setColWidth(c, classWidth);
    doc.setCellBackColor(CellRange::cells(1, 1, 2, 6), reportGrey());
    writeSpeciesCaptions(doc, frame, overClasses);
    WriteRows(doc, 3, body.speciesRows);
    WriteRows(doc, s + 4, {body.totalRow});   // one empty row above the Total row
    // Has to follow the cell writes above, because the inserted row moves all the others down by
    // one.
    AddTitleRow(doc, title);
    doc.endTable();
}

void writePieceCountTable(AppState &state, ReportFrame &frame)
{
    ReportDocument &doc = frame.vspView();
    const int p = state.gRsPlot.recordCount();
    // Three caption rows, the plots, an empty row and four rows for the statistics: 10 plots give
    // 18 rows, with the plots in 4 to 13 and the statistics from 15.
    const int rows = p + 8;
    startClassTable(doc, rows);
    doc.setCellAlign(CellRange::cells(1, 1, 3, 6), AlignCentreCode);
    doc.setCellAlign(CellRange::cells(4, 1, rows, 6), AlignRightCode);
    doc.setHeaderCellFlag(CellRange::cells(1, 1, 4, 6), false);
    for (int c = 2; c <= 6; ++c)
        doc.setColWidth(c, 800);
    doc.setRowSpan(CellRange::cell(1, 1), 3);
    doc.setCellText(1, 1, QStringLiteral("Plot"));
    doc.setColSpan(CellRange::cell(1, 2), 5);
    doc.setCellText(1, 2, QStringLiteral("Pieces per Acre"));
    for (int k = 1; k <= 4; ++k) {
        doc.setRowSpan(CellRange::cell(2, 1 + k), 2);
        doc.setCellText(2, 1 + k, ClassCaption(frame.gLargeClassHead[k], frame.gLargeClassTail[k]));
    }
    doc.setRowSpan(CellRange::cell(2, 6), 2);
    doc.setCellText(2, 6, ClassCaption(QStringLiteral("Total"), Inches(QStringLiteral("3.1")) + u'+'));
    // Two rows are enough to grey all three caption rows: the cells that start in row 1 or 2 reach
    // down to row 3 by their row spans.
    doc.setCellBackColor(CellRange::cells(1, 1, 2, 6), reportGrey());
    doc.setHeaderRow(2);

    WriteRows(doc, 4, PieceCountPlotRows(state.gRsPlot));
    WriteRows(doc, p + 5, PieceCountStatisticRows(state.gRsInventoryArea));
    AddTitleRow(doc, QStringLiteral("Piece Count"));
    doc.endTable();
}

void writeSpeciesAndPieceTables(AppState &state, ReportFrame &frame)
{
    ReportDocument &doc = frame.vspView();
    // Read before the page is broken, since queryHadRows decides on the break; the species table
    // is written either way.
    const SpeciesTableBody loadings = SpeciesDelineationBody(state.gConnInventory);
    if (loadings.queryHadRows)
        doc.pageBreak();
    writeSpeciesTable(frame, loadings, QStringLiteral("Kavel Fuel Loading (Tons per Acre)"), 850,
                      QStringLiteral("Species Delineation"));

    // The piece-count tables need this control to read exactly 1; any other text, a blank one
    // included, ends the report after the species table.
    if (state.mainWindow->controlText(AreaControl::ThreePlusLens) != QLatin1String("1"))
        return;
    doc.pageBreak();
    frame.AddReportLine(QString());
    writePieceCountTable(state, frame);
    frame.AddReportLine(QString());
    writeSpeciesTable(frame, PieceCountSpeciesBody(state.gConnInventory),
                      QStringLiteral("Pieces Per Acre"), 900, QStringLiteral("Piece Count Species Delineation"));
}

}

void WritePILoadingReport(AppState &state, ReportFrame &frame)
{
    frame.WriteParametersBlock(ParametersVariant::PILoading);
    WriteLoadingPlotTable(state, frame, LoadingTable::PlanarIntercept);
    frame.AddReportLine(QStringLiteral(" "));
    writeSpeciesAndPieceTables(state, frame);
}

void PrintPILoadingReport(AppState &state, ReportFrame &frame)
{
    frame.PrintReport([&] { WritePILoadingReport(state, frame); });
}

bool LoadingReportCommand(AppState &state, CommandWindow &window, ReportFrame &frame)
{
    return PrintCalculatedReport(state, window, frame, PrintPILoadingReport);
}

}
