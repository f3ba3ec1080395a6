#pragma once
#include "support/Error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace brn::calc {

// A result that is no finite number (a huge input overflowed, or 0 was divided by 0) is
// never stored: the run stops before its transaction commits and names the plot it came from.

// The first field whose value is infinite or not a number; empty when every one is finite.
QString FirstNonFinite(const QStringList &fields, const QList<double> &values);

// "<field> of plot <n> is not a finite number ..." (the run-time's overflow number).
Error NonFinitePlotResult(const QString &field, const QVariant &plotNumber);
// An area mean or statistic: names the plot whose results are largest, where the overflow began.
Error NonFiniteAreaResult(const QString &field, const QVariant &largestPlotNumber);

// Throws NonFinitePlotResult for the first field that is not finite.
void RequireFinitePlotResults(const QStringList &fields, const QList<double> &values, const QVariant &plotNumber);

// The plot whose results are largest in magnitude, offered plot by plot.
class LargestPlot {
public:
    void offer(const QVariant &plotNumber, const QList<double> &values);
    const QVariant &plotNumber() const { return m_plotNumber; }

private:
    QVariant m_plotNumber;
    double m_magnitude = -1;
};

}
