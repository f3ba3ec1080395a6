/*
 * Builds the overflow errors a calculation throws in place of storing an infinite or NaN result.
 * RequireFinitePlotResults checks one plot at once; for area results, LargestPlot remembers while
 * the plots are walked which plot the message should name.
 */
#include "calc/FiniteResults.h"

#include <cmath>

namespace brn::calc {

namespace {

QString plotText(const QVariant &plotNumber)
{
    // A plot number held as double prints with up to 15 significant digits, so 12.0 reads "12".
    if (plotNumber.typeId() == QMetaType::Double)
        return QString::number(plotNumber.toDouble(), 'g', 15);
    const QString text = plotNumber.toString();
    return text.isEmpty() ? QStringLiteral("(no number)") : text;
}

}

QString FirstNonFinite(const QStringList &fields, const QList<double> &values)
{
    // Fields and values pair up by index; the shorter list ends the check.
    for (qsizetype i = 0; i < values.size() && i < fields.size(); ++i)
        if (!std::isfinite(values[i]))
            return fields[i];
    return QString();
}

Error NonFinitePlotResult(const QString &field, const QVariant &plotNumber)
{
    return Error(ErrorNumber::Overflow,
                 QStringLiteral("%1 of plot %2 is not a finite number: no result was stored. Check the plot's values.")
                     .arg(field, plotText(plotNumber)));
}

Error NonFiniteAreaResult(const QString &field, const QVariant &largestPlotNumber)
{
    return Error(ErrorNumber::Overflow,
                 QStringLiteral("%1 of the area is not a finite number: no result was stored. "
                                "Check the values of plot %2, whose results are largest.")
                     .arg(field, plotText(largestPlotNumber)));
}

void RequireFinitePlotResults(const QStringList &fields, const QList<double> &values, const QVariant &plotNumber)
{
    const QString field = FirstNonFinite(fields, values);
    if (!field.isEmpty())
        throw NonFinitePlotResult(field, plotNumber);
}

void LargestPlot::offer(const QVariant &plotNumber, const QList<double> &values)
{
    double largest = 0;
    for (double v : values)
        largest = std::max(largest, std::abs(v));
    // The magnitude starts at -1, so a first plot of zeros is still taken. A tie keeps the earlier
    // plot, and std::max passes over a NaN.
    if (largest > m_magnitude) {
        m_magnitude = largest;
        m_plotNumber = plotNumber;
    }
}

}
