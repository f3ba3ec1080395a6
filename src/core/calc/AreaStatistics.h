#pragma once
#include <QVariant>
#include <cstdint>
#include <optional>

namespace brn::calc {

// Sample standard deviation (divisor n − 1) of the values added, by Welford's method so
// that large means do not swamp small spreads. Empty values are not added.
class SampleDeviation {
public:
    void add(double value);
    void add(const std::optional<double> &value)
    {
        if (value)
            add(*value);
    }
    int64_t count() const { return m_count; }
    // Nothing with fewer than two values.
    std::optional<double> value() const;

private:
    int64_t m_count = 0;
    double m_mean = 0;
    double m_sumSquares = 0;
};

// The three statistics fields of one quantity as they are stored: the deviation (a number
// or empty), the standard error (a number) and the percent error (a text with two decimals,
// or the number 0).
struct StatisticFields {
    QVariant deviation;
    QVariant standardError;
    QVariant percentError;
};

// Error terms of a deviation over sqrtPlotCount plots around mean. A deviation of 0 or none
// gives 0 and 0; a mean of 0 (possible only with negative plot values) gives a percent
// error of 0 rather than a division by zero.
StatisticFields MakeStatisticFields(const std::optional<double> &deviation, double sqrtPlotCount, double mean);

// The percent-error text: at least one integer digit, exactly two decimals, no grouping.
QString PercentErrorText(double percent);

}
