/*
 * Writes the parts the loading tables share into the document's open table, whose row and column
 * counts have to be set first, because cells outside them are ignored.
 */
#include "reports/LoadingReportLayout.h"
#include "reports/LoadingReportCells.h"
#include "reports/ReportDocument.h"

namespace brn::reports {

void WriteRows(ReportDocument &document, int firstRow, const QList<QStringList> &rows)
{
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < rows[i].size(); ++c)
            document.setCellText(firstRow + i, c + 1, rows[i][c]);
}

void AddTitleRow(ReportDocument &document, const QString &title)
{
    // The new row starts with default cells, so its span, alignment and colour can only be set
    // once it is in.
    document.insertRows(1, 1);
    document.setColSpan(CellRange::cell(1, 1), document.colCount());
    document.setCellAlign(CellRange::cell(1, 1), AlignCentreCode);
    document.setCellBackColor(CellRange::cell(1, 1), reportGrey());
    document.setCellText(1, 1, title);
}

void WriteTotalLine(ReportDocument &document, int row, int valueColumn, const QString &caption, const QString &value)
{
    // With value column 11 the caption spans columns 1 to 10; valueColumn must be at least 2, or
    // the value would overwrite the caption.
    document.setColSpan(CellRange::cell(row, 1), valueColumn - 1);
    document.setCellText(row, 1, caption);
    document.setCellText(row, valueColumn, value);
}

QString ClassCaption(const QString &head, const QString &tail)
{
    return head + u'\r' + tail;
}

QString Inches(const QString &text)
{
    return text + InchMark;
}

}
