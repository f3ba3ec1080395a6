/*
 * Accumulates a sample deviation value by value, then turns it with the plot count's root and the
 * mean into the three stored statistics fields.
 */
#include "calc/AreaStatistics.h"

#include <cmath>

namespace brn::calc {

void SampleDeviation::add(double value)
{
    ++m_count;
    // The old mean gives delta and the new mean the second factor: adding 2 then 4 gives delta 2,
    // mean 3 and sum 2 * (4 - 3) = 2.
    const double delta = value - m_mean;
    m_mean += delta / double(m_count);
    m_sumSquares += delta * (value - m_mean);
}

std::optional<double> SampleDeviation::value() const
{
    if (m_count < 2)
        return std::nullopt;
    return std::sqrt(std::max(0.0, m_sumSquares) / double(m_count - 1));
}

QString PercentErrorText(double percent)
{
    return QString::number(percent, 'f', 2);
}

StatisticFields MakeStatisticFields(const std::optional<double> &deviation, double sqrtPlotCount, double mean)
{
    StatisticFields fields;
    fields.deviation = deviation ? QVariant(*deviation) : QVariant();
    if (!deviation || *deviation == 0 || sqrtPlotCount == 0) {
        fields.standardError = 0.0;
        fields.percentError = 0.0;
        return fields;
    }
    // Deviation 2, root 4 and mean 10 give 0.5 and the text "5.00".
    const double standardError = *deviation / sqrtPlotCount;
    fields.standardError = standardError;
    fields.percentError = mean != 0 ? QVariant(PercentErrorText(standardError / mean * 100)) : QVariant(0.0);
    return fields;
}

}
