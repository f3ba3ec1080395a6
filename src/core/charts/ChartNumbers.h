#pragma once
#include <QString>
#include <QVariant>
#include <optional>

namespace brn {

// A stored value as a chart number: Null, empty or non-numeric text give no number.
std::optional<double> ChartNumber(const QVariant &value);

// The point label of a plot: its number as a whole number ("####0"); empty when missing.
QString PlotNumberLabel(const QVariant &plotNumber);

// A class break as plain number text (6 -> "6", 6.5 -> "6.5"); empty when missing.
QString BreakText(const QVariant &classBreak);
// The lower bound of the class above a break: the break plus 0.1 (6 -> "6.1"); empty when missing.
QString NextBoundText(const QVariant &classBreak);

// A number rounded to `decimals` with at least one integer digit, no grouping ("###0.00").
QString DecimalText(double value, int decimals);

}
