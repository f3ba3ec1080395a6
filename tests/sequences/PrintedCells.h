#pragma once
#include "ReportChecks.h"
#include "UserRecord.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// What a report cell is to print, and the printed cells held against it at the printed
// precision (C locale).
namespace seq {

// How a report prints one value: rounded to fixed decimals, as stored (the fixed decimals
// at least, every decimal the value holds), in its plain text form (a piece, a box's text),
// as a text, blank, or not looked at.
struct Expect {
    enum Kind { Any, Blank, Rounded, AsStored, Plain, Text } kind = Any;
    double value = 0;
    int decimals = 0;
    std::optional<double> second;   // Plain: the length printed after "/"
    bool withSecond = false;
    QString text;
};

using ExpectedRow = QList<Expect>;

Expect BlankCell();
Expect NumberCell(Expect::Kind kind, double value, int decimals);
Expect TextCell(const QString &text);
// A stored value: a number, blank where there is none, a text that is no number as it is.
Expect RoundedCell(const QVariant &value, int decimals);
Expect AsStoredCell(const QVariant &value, int decimals);
Expect PlainCell(const QVariant &value);
Expect PlainPairCell(const QVariant &first, const QVariant &second);
// A sum of stored values, blank when one is missing.
Expect RoundedSumCell(const QVariantList &values, int decimals);
// S.D., S.E. and percent error: blank while the quantity has no deviation.
Expect StatisticTermCell(const QVariant &value, const QVariant &deviation, int decimals);

std::optional<double> NumberOf(const QVariant &value);
bool IsBlankValue(const QVariant &value);
QString OptionalNumberText(const std::optional<double> &value);

bool Matches(const QString &printed, const Expect &expected);
QString DescribeExpected(const Expect &expected);

const QList<QStringList> *TableTitled(const ReportText &report, const QString &title);
QString CellOf(const QStringList &row, int column);
// The rows of a table after its caption rows, up to the first empty row or "Total".
QList<QStringList> BodyRows(const QList<QStringList> &table, int captionRows);
// The first row of a table whose cell in labelColumn is the label.
const QStringList *RowLabelled(const QList<QStringList> &table, int labelColumn, const QString &label);

// Findings of one report under one check name, a few per table: one wrong source shows in
// many cells.
class Findings {
public:
    Findings(QString check, QString report) : m_check(std::move(check)), m_report(std::move(report)) {}
    void add(const QString &where, const QString &what);
    QList<Finding> take();

private:
    QString m_check, m_report;
    QMap<QString, int> m_counts;
    QList<Finding> m_found;
};

// Rows printed against rows expected, matched by their first cell (plot number, species):
// rows of one key are matched in any order, as the report leaves their order open.
void CompareRows(Findings &found, const QString &where, const QStringList &columns, const QList<QStringList> &printed,
                 const QList<ExpectedRow> &expected, const QString &source);

}
