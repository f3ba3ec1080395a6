#include "reports/PhotoSeriesReport.h"
#include "inventory/AppState.h"
#include "mainwin/CommandsCalc.h"
#include "reports/LoadingReportCells.h"
#include "reports/LoadingReportLayout.h"
#include "reports/LoadingReportRows.h"
#include "reports/ReportFrame.h"

namespace brn {

using namespace reports;

namespace {

constexpr int PlotColumns = 16;

void writePlotTable(AppState &state, ReportFrame &frame)
{
    ReportDocument &doc = frame.vspView();
    const int n = state.gRsPlot.recordCount();
    const int rows = n + 13;

    frame.gCurrentPlotTable = PSLoadingPlotTable;
    doc.startTable();
    doc.setTableBorder(7);
    doc.setColCount(PlotColumns);
    doc.setRowCount(rows);
    doc.setCellFontSize(CellRange::cells(1, 1, n + 11, PlotColumns), 8);
    doc.setCellAlign(CellRange::cells(1, 1, 4, PlotColumns), AlignCentreCode);
    doc.setHeaderCellFlag(CellRange::cells(1, 1, 4, 15), false);

    for (int c = 2; c <= 11; ++c)
        doc.setColWidth(c, 700);
    doc.setColWidth(11, 750);
    doc.setColWidth(1, 600);
    doc.setColWidth(2, 2500);
    doc.setColWidth(12, 750);
    doc.setColWidth(13, 750);
    doc.setColWidth(6, 750);
    doc.setColWidth(15, 750);
    doc.setColWidth(16, 750);

    doc.setRowSpan(CellRange::cell(1, 1), 4);
    doc.setCellText(1, 1, QStringLiteral("Plot No."));
    doc.setRowSpan(CellRange::cell(1, 2), 4);
    doc.setCellText(1, 2, ClassCaption(QStringLiteral("Photo Series"),
                                       QStringLiteral("(0\" to 3\" / 3.1\"+ / Live / Depths)")));
    doc.setRowSpan(CellRange::cell(1, 3), 2);
    doc.setColSpan(CellRange::cell(1, 3), 9);
    doc.setCellText(1, 3, QStringLiteral("Kavel Fuel Loading (Tons per Acre)"));
    doc.setRowSpan(CellRange::cell(1, 12), 2);
    doc.setColSpan(CellRange::cell(1, 12), 3);
    doc.setCellText(1, 12, QStringLiteral("Live Loading (Tons per Acre)"));
    doc.setRowSpan(CellRange::cell(1, 15), 4);
    doc.setCellText(1, 15, QStringLiteral("Avg.\rDuff\rDepth\r(Inches)"));
    doc.setRowSpan(CellRange::cell(1, 16), 4);
    doc.setCellText(1, 16, QStringLiteral("Avg. High\rPart. Depth\r(Inches)"));

    const QStringList captions{
        ClassCaption(Inches(QStringLiteral("0")) + u'-', Inches(QStringLiteral(".25"))),
        ClassCaption(Inches(QStringLiteral(".26")) + u'-', Inches(QStringLiteral("1"))),
        ClassCaption(Inches(QStringLiteral("1.1")) + u'-', Inches(QStringLiteral("3"))),
        ClassCaption(QStringLiteral("Total"), Inches(QStringLiteral("0")) + QStringLiteral("-3") + InchMark),
        ClassCaption(frame.gLargeClassHead[1], frame.gLargeClassTail[1]),
        ClassCaption(frame.gLargeClassHead[2], frame.gLargeClassTail[2]),
        Inches(QStringLiteral("20.1")) + u'+',
        ClassCaption(QStringLiteral("Total"), Inches(QStringLiteral("3.1")) + u'+'),
        ClassCaption(QStringLiteral("Plot"), QStringLiteral("Total")),
        QStringLiteral("Herb"),
        QStringLiteral("Shrub"),
        QStringLiteral("Total"),
    };
    for (int i = 0; i < captions.size(); ++i) {
        doc.setRowSpan(CellRange::cell(3, 3 + i), 2);
        doc.setCellText(3, 3 + i, captions[i]);
    }

    doc.setCellBackColor(CellRange::cells(1, 1, 4, PlotColumns), reportGrey());
    doc.setHeaderRow(1);
    doc.setCellAlign(CellRange::cells(5, 1, n + 11, PlotColumns), 5);
    doc.setCellAlign(CellRange::cells(5, 2, n + 11, 2), 3);

    // Several books share no class breaks: their class columns are left off the page.
    if (state.gRsInventoryArea.value(QStringLiteral("InventoryType")).toString() == QLatin1String("MB")) {
        for (int c = 7; c <= 9; ++c)
            doc.setColWidth(c, 0);
    }

    WriteRows(doc, 5, AllPlotRows(state.gRsPlot, PSLoadingPlotRow));
    const QList<QStringList> statistics = PSLoadingStatisticRows(state.gRsInventoryArea);
    WriteRows(doc, n + 6, statistics);
    doc.setCellAlign(CellRange::cells(n + 6, 2, n + 9, 2), AlignRightCode);

    const LoadingTotals totals = LoadingTotalLines(state.gRsInventoryArea, true);
    WriteTotalLine(doc, n + 10, QStringLiteral(" Needle Loading (Tons Per Acre):"), totals.needles);
    WriteTotalLine(doc, n + 11, QStringLiteral("  Total Needle and Kavel Loading (Tons Per Acre):"), totals.needleAndKavel);

    AddTitleRow(doc, QStringLiteral("Fuel Loading and Depth Results"));
    frame.beginPlotTable();
    doc.endTable();
    frame.endPlotTable();
}

}

void WriteNotesTable(AppState &state, ReportFrame &frame)
{
    ReportDocument &doc = frame.vspView();
    doc.startTable();
    doc.setColCount(1);
    doc.setRowCount(1);
    doc.setTableBorder(0);
    doc.setCellFontSize(CellRange::cell(1, 1), 8);
    doc.setColWidth(1, 5.5 * 1440);
    const QVariant notes = state.gRsInventoryArea.value(QStringLiteral("Notes"));
    if (!notes.isNull())
        doc.setCellText(1, 1, notes.toString());
    doc.endTable();
}

void WritePSLoadingReport(AppState &state, ReportFrame &frame)
{
    frame.WriteParametersBlock(ParametersVariant::PSLoading);
    writePlotTable(state, frame);
    frame.AddReportLine(QStringLiteral(" "));
    frame.AddReportLine(QStringLiteral("Notes:"));
    frame.AddReportLine(QStringLiteral(" "));
    WriteNotesTable(state, frame);
}

void PrintPSLoadingReport(AppState &state, ReportFrame &frame)
{
    WritePSLoadingReport(state, frame);
    frame.EndReportAndPreview();
}

bool PhotoSeriesReportCommand(AppState &state, CommandWindow &window, ReportFrame &frame)
{
    if (!CalculateIfPending(state, window))
        return false;
    PrintPSLoadingReport(state, frame);
    return true;
}

}
