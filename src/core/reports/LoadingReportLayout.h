#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace brn {
class ReportDocument;
}

namespace brn::reports {

// Writes rows of cell texts into the open table, the first at `firstRow`, from column 1.
void WriteRows(ReportDocument &document, int firstRow, const QList<QStringList> &rows);

// Adds the grey title row above row 1, spanning every column, centred.
void AddTitleRow(ReportDocument &document, const QString &title);

// A loading total below a plot table: the caption across the columns before valueColumn,
// the value in valueColumn.
void WriteTotalLine(ReportDocument &document, int row, int valueColumn, const QString &caption, const QString &value);

// Caption texts shared by the loading tables.
QString ClassCaption(const QString &head, const QString &tail);   // two lines
QString Inches(const QString &text);                              // the text and an inch mark

}
