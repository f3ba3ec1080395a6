#pragma once
#include "UserRecord.h"

#include <QList>
#include <QStringList>

namespace brn {
class ReportDocument;
}

namespace seq {

// A report as its text: each paragraph, and each table as its rows (cells joined by "|").
struct ReportText {
    QStringList paragraphs;
    QList<QList<QStringList>> tables;   // [table][row][cell]
    QString dump() const;
};
ReportText ReadReportText(const brn::ReportDocument &document);

enum class ReportKind { InterceptLoading, InterceptInput, PhotoLoading };

// What a report prints against the open inventory as the record holds it: the class breaks
// of its parameter block, and one row per species in its species tables, for exactly the
// species of the pieces entered.
QList<Finding> CheckReport(ReportKind kind, const ReportText &report, const InventoryRecord &record,
                           const QSet<QString> &known);

}
