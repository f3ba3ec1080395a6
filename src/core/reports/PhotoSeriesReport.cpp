/*
 * Puts together the photo-series loading report and its menu command: the command passes the print
 * function on to run after any pending calculation, and the writing step it leads to closes with
 * the notes of the current inventory-area row.
 */
#include "reports/PhotoSeriesReport.h"
#include "inventory/AppState.h"
#include "reports/LoadingPlotTable.h"
#include "reports/ReportFrame.h"

namespace brn {

using namespace reports;

void WriteNotesSection(AppState &state, ReportFrame &frame)
{
    frame.AddReportLine(QStringLiteral(" "));
    frame.AddReportLine(QStringLiteral("Notes:"), true);
    frame.AddReportLine(QStringLiteral(" "), true);
    ReportDocument &doc = frame.vspView();
    doc.startTable();
    doc.setColCount(1);
    doc.setRowCount(1);
    doc.setTableBorder(0);
    doc.setCellFontSize(CellRange::cell(1, 1), 8);
    doc.setColWidth(1, 5.5 * 1440);
    const QVariant notes = state.gRsInventoryArea.value(QStringLiteral("Notes"));
    // Null notes leave the cell empty, but the table is still written.
    if (!notes.isNull())
        doc.setCellText(1, 1, notes.toString());
    // Lays the cell out; notes too long for what is left of the page are split by lines and
    // continue on the next.
    doc.endTable();
}

void WritePSLoadingReport(AppState &state, ReportFrame &frame)
{
    frame.WriteParametersBlock(ParametersVariant::PSLoading);
    WriteLoadingPlotTable(state, frame, LoadingTable::PhotoSeries);
    WriteNotesSection(state, frame);
}

void PrintPSLoadingReport(AppState &state, ReportFrame &frame)
{
    frame.PrintReport([&] { WritePSLoadingReport(state, frame); });
}

bool PhotoSeriesReportCommand(AppState &state, CommandWindow &window, ReportFrame &frame)
{
    return PrintCalculatedReport(state, window, frame, PrintPSLoadingReport);
}

}
