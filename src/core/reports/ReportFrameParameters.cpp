/*
 * Fills the shared captions of the 3.1"+ size classes and writes the block that opens the three
 * inventory reports. WriteParametersBlock first builds the captions for the two loading reports,
 * then prepares the document, sets its page header and fills one table whose cell positions come
 * from a Layout chosen by variant. The table's values are read from the main window's boxes, while
 * the captions take their breaks from the area recordset. The captions stay in the frame, where
 * RepeatPlotTableHeader reads them later.
 */
#include "reports/ReportFrame.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"
#include "charts/SizeClassTexts.h"
#include "support/VbConversions.h"

#include <QLocale>

namespace brn {

namespace {

const QString In = QStringLiteral("\"");

// A box text read as one number; a text that is no number (an empty box) counts as 0.
double wholeNumber(const QString &text)
{
    // The C locale takes a decimal point whatever the user's locale is. The whole trimmed text
    // must be a number: "9.5" gives 9.5, "9 in" gives 0.
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}

struct Layout {
    int cols, rows;
    int ageCell, foliageCell;      // columns of row 1
    int breakCol;                  // first class-break column
    int compositionCol;            // species column
};

}

// Rewrites slots 1 to 4 of both arrays on each call, so captions of an earlier report cannot
// remain; slot 0 is not used. Head and tail are the two lines of one caption: a closed class from
// 3.1 to 9 gets 3.1"- over 9", an open class from 20.1 gets a blank line over 20.1"+.
void ReportFrame::BuildClassCaptions(InventoryKind kind)
{
    // The move to the first row is made on a clone, not on the application state's own recordset.
    // Without a row, the breaks keep their default values.
    Recordset area = m_state.gRsInventoryArea.clone();
    area.moveFirst();
    ClassBreaks stored;
    if (!area.eof())
        stored = {area.value(QStringLiteral("Lrgebrk1")), area.value(QStringLiteral("Lrgebrk2")),
                  area.value(QStringLiteral("Lrgebrk3"))};
    const QList<LargeClassBounds> classes = LargeClassesInUse(ResultClassBreaks(kind, stored));
    for (int n = 1; n <= 4; ++n) {
        if (n > classes.size()) {
            gLargeClassHead[n].clear();
            gLargeClassTail[n].clear();
        } else if (const LargeClassBounds &c = classes[n - 1]; !c.open) {
            gLargeClassHead[n] = c.from + In + QStringLiteral("-");
            gLargeClassTail[n] = c.to + In;
        } else {   // the open class, captioned as the last class always was
            gLargeClassHead[n] = QStringLiteral(" ");
            gLargeClassTail[n] = c.from + In + QStringLiteral("+");
        }
    }
}

void ReportFrame::WriteParametersBlock(ParametersVariant variant)
{
    // Without a main window each box reads as empty text, so the breaks count as 0 and no
    // composition row is written.
    auto box = [this](AreaControl control) {
        return m_state.mainWindow ? m_state.mainWindow->controlText(control) : QString();
    };
    const bool photo = variant == ParametersVariant::PSLoading;
    const QString title = variant == ParametersVariant::PILoading ? PILoadingTitle
                        : photo ? PSLoadingTitle : PIInputTitle;

    // The repeated plot header of the input-data report has no 3.1"+ class columns, so that report
    // leaves the captions as they are.
    if (variant != ParametersVariant::PIInput)
        BuildClassCaptions(photo ? InventoryKind::PhotoSeries : InventoryKind::PlanarIntercept);
    PrepareReportDocument(true);
    SetReportPageHeader(title);
    AddReportLine(QStringLiteral("Inventory Parameters:"));
    AddReportLine(photo ? QString() : QStringLiteral(" "));

    ReportDocument &doc = vspView();
    // The photo-series table has no transects and needs only 6 rows; the other two reports need 7,
    // because the fourth transect length lands in row 7. Their breaks and composition stand five
    // columns further right, after the transect columns.
    const Layout layout = photo ? Layout{8, 6, 1, 5, 1, 5} : Layout{13, 7, 1, 8, 6, 10};
    doc.startTable();
    doc.setTableBorder(0);
    doc.setColCount(layout.cols);
    doc.setRowCount(layout.rows);
    doc.setCellFontSize(CellRange::whole(), variant == ParametersVariant::PIInput ? 8 : 10);

    if (photo) {
        doc.setColSpan(CellRange::cell(1, 1), 3);
        doc.setColSpan(CellRange::cell(1, 5), 4);
        doc.setColSpan(CellRange::cell(3, 1), 3);
        doc.setColSpan(CellRange::cell(3, 5), 4);
        doc.setCellAlign(CellRange::cells(4, 1, 6, 3), AlignRightCode);
        doc.setCellAlign(CellRange::cells(3, 6, 6, 7), AlignRightCode);
        // Column 2 holds the dashes and lies inside the range right-aligned above, so its centring
        // has to come after that call.
        doc.setCellAlign(CellRange::cells(4, 2, 6, 2), AlignCentreCode);
        // Entry c - 1 belongs to column c, so the list needs one entry per column. A 0 means that
        // no width is set for that column.
        const int widths[] = {1800, 250, 550, 0, 2800, 0, 500, 2000};
        for (int c = 1; c <= 8; ++c)
            if (widths[c - 1])
                doc.setColWidth(c, widths[c - 1]);
    } else {
        doc.setColSpan(CellRange::cell(1, 1), 7);
        doc.setColSpan(CellRange::cell(1, 8), 5);
        doc.setColSpan(CellRange::cell(3, 1), 5);
        doc.setColSpan(CellRange::cell(3, 6), 4);
        doc.setColSpan(CellRange::cell(3, 10), 4);
        doc.setCellAlign(CellRange::cells(4, 1, 7, 5), AlignRightCode);
        doc.setCellAlign(CellRange::cells(3, 6, 7, 7), AlignRightCode);
        doc.setCellAlign(CellRange::cells(4, 2, 7, 2), AlignCentreCode);
        doc.setCellAlign(CellRange::cell(3, 6), AlignCentreCode);
        const int widths[] = {0, 250, 550, 200, 550, 1400, 250, 550, 200, 2800, 0, 500, 1700};
        for (int c = 1; c <= 13; ++c)
            if (widths[c - 1])
                doc.setColWidth(c, widths[c - 1]);
    }

    // Row 1: age class and foliage retained.
    doc.setCellText(1, layout.ageCell, QStringLiteral("Age Class: ") + PadText(box(AreaControl::AgeClass), 20));
    doc.setCellText(1, layout.foliageCell,
                    QStringLiteral("Percent Foliage Retained (%): ") + PadText(box(AreaControl::Needles), 5));

    // Row 3: headings.
    if (!photo)
        doc.setCellText(3, 1, variant == ParametersVariant::PIInput ? QStringLiteral("Transect Lengths (Feet)")
                                                                     : QStringLiteral("Transect Lengths (ft)"));
    doc.setCellText(3, layout.breakCol, QStringLiteral("3.1") + In + QStringLiteral("+ Class Breaks"));
    doc.setCellText(3, layout.compositionCol, QStringLiteral("0-3") + In + QStringLiteral(" Fuel Composition"));

    // Class-break rows.
    const QString t[4] = {QString(), box(AreaControl::LrgeWdyBp1), box(AreaControl::LrgeWdyBp2), box(AreaControl::LrgeWdyBp3)};
    const double b[4] = {0, wholeNumber(t[1]), wholeNumber(t[2]), wholeNumber(t[3])};
    const int c0 = layout.breakCol;
    auto closedRow = [&](int row, const QString &start, const QString &end) {
        doc.setCellText(row, c0, start + In);
        doc.setCellText(row, c0 + 1, QStringLiteral("-"));
        doc.setCellText(row, c0 + 2, end + In);
    };
    auto openRow = [&](int row, const QString &start) { doc.setCellText(row, c0, start + In + QStringLiteral("+")); };
    // The photo-series block tests a break for 0 on its leading number; the classes in use
    // are those of every other class caption. The photo-series table has no row for the
    // open class above a third break.
    // The loading report names the classes its numbers were computed for; the input-data
    // report lists the breaks as entered.
    auto zeroTest = [&](int n) { return photo ? vb::Val(t[n]) : b[n]; };
    if (variant == ParametersVariant::PILoading) {
        // The breaks are the box texts here, run through the same two functions as the stored
        // breaks in BuildClassCaptions.
        const QList<LargeClassBounds> classes =
            LargeClassesInUse(ResultClassBreaks(InventoryKind::PlanarIntercept, {t[1], t[2], t[3]}));
        for (int n = 1; n <= classes.size() && 3 + n <= layout.rows; ++n) {
            if (classes[n - 1].open)
                openRow(3 + n, classes[n - 1].from);
            else
                closedRow(3 + n, classes[n - 1].from, classes[n - 1].to);
        }
    } else {
        const int inUse = LargeClassCount(zeroTest(1), zeroTest(2), zeroTest(3));
        for (int n = 1; n <= inUse && 3 + n <= layout.rows; ++n) {
            // Each later class starts 0.1 above the break before it. With breaks 9 and 20 and
            // three classes in use, the rows read 3.1"-9", 9.1"-20" and 20.1"+. The 15 digits of
            // captionNumber keep the binary rounding of the sum out of the text.
            const QString start = n == 1 ? QStringLiteral("3.1") : captionNumber(b[n - 1] + 0.1);
            if (n < inUse)
                closedRow(3 + n, start, t[n]);
            else
                openRow(3 + n, start);
        }
    }

    // Composition rows, one per species slot.
    const AreaControl species[3] = {AreaControl::SpPercent1, AreaControl::SpPercent2, AreaControl::SpPercent3};
    const AreaControl percent[3] = {AreaControl::Percent1, AreaControl::Percent2, AreaControl::Percent3};
    const AreaControl dbh[3] = {AreaControl::DBH1, AreaControl::DBH2, AreaControl::DBH3};
    for (int i = 0; i < 3; ++i) {
        const QString text = box(species[i]);
        if (text.trimmed().isEmpty())
            continue;
        // The row follows the slot, not the number of rows written: when slot 2 is empty, row 5
        // stays blank and slot 3 still prints in row 6.
        const int row = 4 + i;
        const int c = layout.compositionCol;
        doc.setCellText(row, c, QStringLiteral("\t") + text);
        doc.setCellText(row, c + 1, box(percent[i]) + QStringLiteral("%"));
        doc.setCellText(row, c + 2, box(dbh[i]) + In);
        doc.setCellText(row, c + 3, QStringLiteral("Avg. Diameter"));
    }

    // Transect lengths.
    if (!photo) {
        const QString starts[4] = {QStringLiteral("0"), QStringLiteral(".26") + In, QStringLiteral("1.1") + In,
                                   QStringLiteral("3.1") + In + QStringLiteral("+")};
        const QString ends[4] = {QStringLiteral(".25") + In, QStringLiteral("1") + In, QStringLiteral("3") + In, QString()};
        const AreaControl lengths[4] = {AreaControl::TranLen1, AreaControl::TranLen2, AreaControl::TranLen3, AreaControl::TranLen4};
        for (int i = 0; i < 4; ++i) {
            doc.setCellText(4 + i, 1, starts[i]);
            // The last transect class has no upper end: its start already carries the plus sign,
            // so it gets no dash and an empty end cell.
            if (i < 3)
                doc.setCellText(4 + i, 2, QStringLiteral("-"));
            doc.setCellText(4 + i, 3, ends[i]);
            doc.setCellText(4 + i, 5, box(lengths[i]));
        }
    }
    doc.endTable();

    AddReportLine(QStringLiteral(" "));
    if (variant == ParametersVariant::PILoading)
        AddReportLine(QStringLiteral(" "));
}

}
