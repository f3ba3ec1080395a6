/*
 * Turns the stored plot and piece records into the tables of the planar-intercept input report.
 * WritePIInputReport sets the order: parameters, plot table, pieces, notes. Plot rows come from
 * the recordset held in the state; piece rows are read through a join into a list of texts first,
 * because the pieces table sets its row count before its cells are written. Both tables address
 * cells by row and column counted from 1, and the document must be inside startTable and endTable
 * while they do.
 */
#include "reports/InputDataReport.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"
#include "inventory/PiecePlots.h"
#include "inventory/SpeciesKey.h"
#include "reports/LoadingReportCells.h"
#include "reports/LoadingReportLayout.h"
#include "reports/LoadingReportRows.h"
#include "reports/PhotoSeriesReport.h"
#include "reports/ReportFrame.h"
#include "reports/ReportProgress.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace brn {

using namespace reports;

namespace {

// Has to match the number of cells PIInputPlotRow returns and the captions written above them.
constexpr int PlotColumns = 12;
// Pieces are stored side by side in one record, as Dia1 to Dia20 and Len1 to Len20; the pieces
// table adds two columns in front, for plot and species.
constexpr int PieceSlots = 20;

}

// The comparison with '' drops null species too, since SQL does not count null as different. Rows
// are sorted by plot number only, so the order of pieces within a plot is not fixed.
QString InputPiecesQuery()
{
    return QStringLiteral("Select * FROM Plot  INNER JOIN Material3Plus ON %1 "
                          "where material3plus.species <> ''  order by Plot.PlotNumber asc")
        .arg(PieceOfPlotCondition(QStringLiteral("Plot"), QStringLiteral("Material3Plus")));
}

// Keep the join and the condition the same as in InputPiecesQuery, or the progress total will not
// agree with the rows read.
QString InputPiecesCountQuery()
{
    return QStringLiteral("Select count(*) FROM Plot  INNER JOIN Material3Plus ON %1 where material3plus.species <> ''")
        .arg(PieceOfPlotCondition(QStringLiteral("Plot"), QStringLiteral("Material3Plus")));
}

void WritePIInputPlotTable(AppState &state, ReportFrame &frame)
{
    ReportDocument &doc = frame.vspView();
    const int n = state.gRsPlot.recordCount();
    // Two caption rows come before the plots: 5 plots give 7 rows, with the plots in rows 3 to 7.
    // The title row is not counted here.
    const int rows = n + 2;

    doc.startTable();
    doc.setTableBorder(7);
    frame.gCurrentPlotTable = PIInputPlotTable;
    doc.setColCount(PlotColumns);
    doc.setRowCount(rows);
    doc.setColWidth(11, 900);
    doc.setColWidth(12, 900);

    doc.setCellAlign(CellRange::cells(1, 1, 2, PlotColumns), AlignCentreCode);
    doc.setCellBackColor(CellRange::cells(1, 1, 2, PlotColumns), reportGrey());
    doc.setHeaderCellFlag(CellRange::cells(1, 1, 2, PlotColumns), false);
    // Plot and Slope span both caption rows; the grouped captions span columns instead (3 to 5, 6
    // to 7, 8 to 10) and leave row 2 for their parts.
    doc.setRowSpan(CellRange::cell(1, 1), 2);
    doc.setCellText(1, 1, QStringLiteral("Plot"));
    doc.setRowSpan(CellRange::cell(1, 2), 2);
    doc.setCellText(1, 2, QStringLiteral("Slope"));
    doc.setColSpan(CellRange::cell(1, 3), 3);
    doc.setCellText(1, 3, QStringLiteral("Fuel Bed Depth (Inches)"));
    doc.setColSpan(CellRange::cell(1, 6), 2);
    doc.setCellText(1, 6, QStringLiteral("Duff Depth (Inches)"));
    doc.setColSpan(CellRange::cell(1, 8), 3);
    doc.setCellText(1, 8, QStringLiteral("Particle Count"));
    doc.setCellText(1, 11, ClassCaption(QStringLiteral("Herb"), QStringLiteral("(t/ac)")));
    doc.setCellText(1, 12, ClassCaption(QStringLiteral("Shrub"), QStringLiteral("(t/ac)")));
    const QStringList subCaptions{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                  QStringLiteral("1"), QStringLiteral("2"),
                                  Inches(QStringLiteral("0-.25")), Inches(QStringLiteral(".26-1")),
                                  Inches(QStringLiteral("1.1-3"))};
    // The eight captions fill columns 3 to 10: three fuel bed depths, two duff depths and three
    // particle classes.
    for (int i = 0; i < subCaptions.size(); ++i)
        doc.setCellText(2, 3 + i, subCaptions[i]);
    doc.setHeaderRow(2);
    doc.setCellFontSize(CellRange::cells(1, 1, rows, PlotColumns), 8);

    doc.setCellAlign(CellRange::cells(3, 1, rows, PlotColumns), AlignRightCode);
    WriteRows(doc, 3, AllPlotRows(state.gRsPlot, PIInputPlotRow));

    // Added only after the cells are filled, because the row numbers above count without it. The
    // title and two caption rows then make the 3 head rows set next.
    AddTitleRow(doc, QStringLiteral("Plot Data"));
    doc.setTableHeadRows(3);
    frame.beginPlotTable();
    doc.endTable();
    frame.endPlotTable();
}

namespace {

// Takes the list by value so that the caller can move it in and the texts can be released before
// the layout.
void writePiecesTable(ReportFrame &frame, QList<QStringList> pieces, bool withLengths)
{
    ReportDocument &doc = frame.vspView();
    const int columns = 2 + PieceSlots;
    const int rows = int(pieces.size()) + 2;
    doc.startTable();
    doc.setTableBorder(7);   // the plot table's borders stay in force
    doc.setColCount(columns);
    doc.setRowCount(rows);
    doc.setColWidth(1, 550);
    doc.setColWidth(2, 1500);
    // Twenty slots of 480 twips take 9600; with 550 and 1500 for plot and species the table is
    // 11650 twips wide.
    for (int c = 3; c <= columns; ++c)
        doc.setColWidth(c, 480);
    doc.setColSpan(CellRange::cell(1, 1), columns);
    doc.setCellText(1, 1, Inches(QStringLiteral("3.1")) + QStringLiteral("+ Material"));
    doc.setCellText(2, 1, QStringLiteral("Plot"));
    doc.setCellText(2, 2, QStringLiteral("Species"));
    doc.setColSpan(CellRange::cell(2, 3), PieceSlots);
    doc.setCellText(2, 3, withLengths ? QStringLiteral("Diameters and Lengths (in/ft)") : QStringLiteral("Diameters (in)"));
    doc.setCellAlign(CellRange::cells(1, 1, 2, columns), AlignCentreCode);
    doc.setCellBackColor(CellRange::cells(1, 1, 2, columns), reportGrey());
    doc.setHeaderCellFlag(CellRange::cells(1, 1, 2, columns), false);
    doc.setCellFontSize(CellRange::cells(1, 1, rows, columns), 6);
    // Without pieces the ranges would start at row 3 and end at row 2.
    if (rows > 2) {
        doc.setCellAlign(CellRange::cells(3, 1, rows, 1), AlignRightCode);
        doc.setCellAlign(CellRange::cells(3, 2, rows, 2), AlignLeftCode);
        doc.setCellAlign(CellRange::cells(3, 3, rows, columns), AlignRightCode);
    }
    WriteRows(doc, 3, pieces);
    pieces = {};   // the cells hold the texts now: not kept twice while the table is laid out
    doc.endTable();
}

}

QStringList PIInputPlotRow(const Recordset &plot)
{
    // The report shows the input as stored: a depth of 2.5 is not rounded to 3.
    auto f = [&plot](const char *field, int digits, int decimals) {
        return StoredCell(plot.value(QString::fromLatin1(field)), digits, decimals);
    };
    // The cells go into the table by position, so their order must follow the captions;
    // WoodyTonsPerAcre is what stands under Shrub.
    return {f("PlotNumber", 3, 0),        f("TrnsSlope", 3, 0),
            f("FuelBedDepth1", 3, 0),     f("FuelBedDepth2", 3, 0),     f("FuelBedDepth3", 3, 0),
            f("DuffDepth1", 3, 1),        f("DuffDepth2", 3, 1),
            f("ParticleCount0_25", 3, 0), f("ParticleCount25_1", 3, 0), f("ParticleCount1_3", 3, 0),
            f("HerbTonsPerAcre", 5, 2),   f("WoodyTonsPerAcre", 5, 2)};
}

QList<QStringList> PIInputPieceRows(const Connection &inventory, bool withLengths,
                                    const std::function<void(qint64 done, qint64 total)> &progress)
{
    // What is to read, for the progress: the pieces of the plots, with or without a species.
    const qint64 total = progress ? inventory.scalar(InputPiecesCountQuery()).toLongLong() : 0;
    // Read-only rows of a join: read straight from the query, not as an updatable recordset.
    QSqlQuery pieces = inventory.exec(InputPiecesQuery());
    // The columns looked up once: by name for every value, they took most of the time.
    const QSqlRecord fields = pieces.record();
    // The lookup ignores case and takes the first column of that name; the join lists the columns
    // of Plot before those of Material3Plus.
    const int plotColumn = fields.indexOf(QStringLiteral("PlotNumber"));
    const int speciesColumn = fields.indexOf(QStringLiteral("species"));
    int diameterColumns[PieceSlots], lengthColumns[PieceSlots];
    // Column names count from 1 and the arrays from 0: Dia1 is at index 0, Dia20 at index 19.
    for (int slot = 1; slot <= PieceSlots; ++slot) {
        diameterColumns[slot - 1] = fields.indexOf(QStringLiteral("Dia%1").arg(slot));
        lengthColumns[slot - 1] = fields.indexOf(QStringLiteral("Len%1").arg(slot));
    }
    QList<QStringList> rows;
    // Progress is told how many rows came before the current one, so three rows report 0, 1 and 2
    // of 3. Rows skipped below still count, as they do in the total.
    for (qint64 read = 0; pieces.next(); ++read) {
        if (progress)
            progress(read, total);
        const QString species = SpeciesKey(pieces.value(speciesColumn));
        // The query has removed null and empty species, but the key made from a stored name can
        // still be empty.
        if (species.isEmpty())
            continue;
        QStringList cells{PlainNumberText(pieces.value(plotColumn)), species};
        cells.reserve(2 + PieceSlots);
        for (int slot = 0; slot < PieceSlots; ++slot) {
            QString text = PlainNumberText(pieces.value(diameterColumns[slot]));
            // The slash is added whatever the slot holds; a diameter of 4 with a length of 10
            // reads 4/10.
            if (withLengths)
                text += u'/' + PlainNumberText(pieces.value(lengthColumns[slot]));
            cells << text;
        }
        rows << cells;
    }
    return rows;
}

void WritePIInputReport(AppState &state, ReportFrame &frame)
{
    frame.WriteParametersBlock(ParametersVariant::PIInput);
    WritePIInputPlotTable(state, frame);

    frame.AddReportLine(QStringLiteral(" "));
    // Whether lengths are shown follows the main window's control at the time of writing, not the
    // piece records.
    const bool withLengths = state.mainWindow->controlText(AreaControl::ThreePlusLens) == QLatin1String("1");
    QList<QStringList> pieces;
    {
        // The inner block ends the reading phase before the table is written; the list is declared
        // outside it to outlive the phase.
        ReportProgressPhase reading(frame.vspView(), QStringLiteral("Reading the pieces"), 1);
        pieces = PIInputPieceRows(state.gConnInventory, withLengths,
                                  [&reading](qint64 done, qint64 total) { reading.step(done, total); });
    }
    if (pieces.isEmpty())
        frame.AddReportLine(QStringLiteral("   No 3 inch plus material"));
    else
        writePiecesTable(frame, std::move(pieces), withLengths);
    WriteNotesSection(state, frame);
}

void PrintPIInputReport(AppState &state, ReportFrame &frame)
{
    // The lambda holds references to state and frame, so both must live until the report body has
    // been written.
    frame.PrintReport([&] { WritePIInputReport(state, frame); });
}

}
