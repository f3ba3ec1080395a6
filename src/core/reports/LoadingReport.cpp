#include "reports/LoadingReport.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"
#include "mainwin/CommandsCalc.h"
#include "reports/LoadingReportCells.h"
#include "reports/LoadingReportLayout.h"
#include "reports/LoadingReportRows.h"
#include "reports/ReportFrame.h"
#include "reports/SpeciesTables.h"

namespace brn {

using namespace reports;

namespace {

constexpr int PlotColumns = 16;

void writePlotTable(AppState &state, ReportFrame &frame)
{
    ReportDocument &doc = frame.vspView();
    const int n = state.gRsPlot.recordCount();
    const int rows = n + 12;

    frame.gCurrentPlotTable = PILoadingPlotTable;
    doc.startTable();
    doc.setTableBorder(7);
    doc.setColCount(PlotColumns);
    doc.setRowCount(rows);
    doc.setCellFontSize(CellRange::cells(1, 1, rows, PlotColumns), 8);
    doc.setCellAlign(CellRange::cells(1, 1, 4, PlotColumns), AlignCentreCode);
    doc.setHeaderCellFlag(CellRange::cells(1, 1, 4, PlotColumns), false);

    for (int c = 2; c <= 12; ++c)
        doc.setColWidth(c, 700);
    doc.setColWidth(1, 800);
    for (int c = 12; c <= 16; ++c)
        doc.setColWidth(c, 850);
    doc.setColWidth(5, 800);

    doc.setRowSpan(CellRange::cell(1, 1), 4);
    doc.setCellText(1, 1, QStringLiteral("Plot"));
    doc.setRowSpan(CellRange::cell(1, 2), 2);
    doc.setColSpan(CellRange::cell(1, 2), 10);
    doc.setCellText(1, 2, QStringLiteral("Kavel Fuel Loading (Tons per Acre)"));
    doc.setRowSpan(CellRange::cell(1, 12), 2);
    doc.setColSpan(CellRange::cell(1, 12), 3);
    doc.setCellText(1, 12, QStringLiteral("Live Loading (Tons per Acre)"));
    doc.setRowSpan(CellRange::cell(1, 15), 4);
    doc.setCellText(1, 15, QStringLiteral("Avg.\rDuff\rDepth\r(Inches)"));
    doc.setRowSpan(CellRange::cell(1, 16), 4);
    doc.setCellText(1, 16, QStringLiteral("Avg.\rHigh Part.\rDepth\r(Inches)"));

    const QString *head = frame.gLargeClassHead;
    const QString *tail = frame.gLargeClassTail;
    const QStringList captions{
        ClassCaption(Inches(QStringLiteral("0")) + u'-', Inches(QStringLiteral(".25"))),
        ClassCaption(Inches(QStringLiteral(".26")) + u'-', Inches(QStringLiteral("1"))),
        ClassCaption(Inches(QStringLiteral("1.1")) + u'-', Inches(QStringLiteral("3"))),
        ClassCaption(QStringLiteral("Total"), Inches(QStringLiteral("0")) + QStringLiteral("-3") + InchMark),
        ClassCaption(head[1], tail[1]),
        ClassCaption(head[2], tail[2]),
        ClassCaption(head[3], tail[3]),
        ClassCaption(head[4], tail[4]),
        ClassCaption(QString(), Inches(QStringLiteral("3.1")) + u'+'),
        ClassCaption(QStringLiteral("Plot"), QStringLiteral("Total")),
        QStringLiteral("Herb"),
        QStringLiteral("Shrub"),
        QStringLiteral("Total"),
    };
    for (int i = 0; i < captions.size(); ++i) {
        doc.setRowSpan(CellRange::cell(3, 2 + i), 2);
        doc.setCellText(3, 2 + i, captions[i]);
    }

    doc.setCellBackColor(CellRange::cells(1, 1, 4, PlotColumns), reportGrey());
    doc.setHeaderRow(1);
    doc.setCellAlign(CellRange::cells(5, 1, rows, PlotColumns), 5);

    WriteRows(doc, 5, AllPlotRows(state.gRsPlot, PILoadingPlotRow));
    WriteRows(doc, n + 6, PILoadingStatisticRows(state.gRsInventoryArea));

    const LoadingTotals totals = LoadingTotalLines(state.gRsInventoryArea, false);
    WriteTotalLine(doc, n + 10, QStringLiteral(" Needle Loading (Tons Per Acre)"), totals.needles);
    WriteTotalLine(doc, n + 11, QStringLiteral("  Total Needle and Kavel Loading (Tons Per Acre)"), totals.needleAndKavel);
    WriteTotalLine(doc, n + 12, QStringLiteral("  Total Needle, Kavel, Herb and Shrub Loading (Tons Per Acre)"),
                   totals.needleKavelAndLive);

    AddTitleRow(doc, QStringLiteral("Fuel Loading and Depth Results"));
    frame.beginPlotTable();
    doc.endTable();
    frame.endPlotTable();
}

// The two caption rows over the classes of a species table.
void writeSpeciesCaptions(ReportDocument &doc, const ReportFrame &frame, const QString &overClasses)
{
    doc.setRowSpan(CellRange::cell(1, 1), 2);
    doc.setCellText(1, 1, QStringLiteral("Species"));
    doc.setColSpan(CellRange::cell(1, 2), 5);
    doc.setCellText(1, 2, overClasses);
    doc.setCellText(2, 2, Inches(QStringLiteral("3.1")) + u'-' + frame.gLargeClassTail[1]);
    for (int k = 2; k <= 4; ++k)
        doc.setCellText(2, 1 + k, frame.gLargeClassHead[k] + frame.gLargeClassTail[k]);
    doc.setCellText(2, 6, QStringLiteral("Total"));
}

void writeSpeciesTable(ReportFrame &frame, const SpeciesTableBody &body, const QString &overClasses,
                       int classWidth, const QString &title)
{
    ReportDocument &doc = frame.vspView();
    const int s = int(body.speciesRows.size());
    const int rows = s + 4;
    doc.startTable();
    doc.setTableBorder(7);   // the plot table's borders stay in force
    doc.setColCount(6);
    doc.setRowCount(rows);
    doc.setCellFontSize(CellRange::cells(1, 1, rows, 6), 8);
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
    AddTitleRow(doc, title);
    doc.endTable();
}

void writePieceCountTable(AppState &state, ReportFrame &frame)
{
    ReportDocument &doc = frame.vspView();
    const int p = state.gRsPlot.recordCount();
    const int rows = p + 8;
    doc.startTable();
    doc.setTableBorder(7);   // the plot table's borders stay in force
    doc.setColCount(6);
    doc.setRowCount(rows);
    doc.setCellFontSize(CellRange::cells(1, 1, rows, 6), 8);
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
    const SpeciesTableBody loadings = SpeciesDelineationBody(state.gConnInventory);
    if (loadings.queryHadRows)
        doc.pageBreak();
    writeSpeciesTable(frame, loadings, QStringLiteral("Kavel Fuel Loading (Tons per Acre)"), 850,
                      QStringLiteral("Species Delineation"));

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
    writePlotTable(state, frame);
    frame.AddReportLine(QStringLiteral(" "));
    writeSpeciesAndPieceTables(state, frame);
}

void PrintPILoadingReport(AppState &state, ReportFrame &frame)
{
    WritePILoadingReport(state, frame);
    frame.EndReportAndPreview();
}

bool LoadingReportCommand(AppState &state, CommandWindow &window, ReportFrame &frame)
{
    if (!CalculateIfPending(state, window))
        return false;
    PrintPILoadingReport(state, frame);
    return true;
}

}
