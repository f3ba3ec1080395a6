#pragma once
// The figures of a benchmark's runs as min/median/max: the median is the figure to quote,
// a wide spread says the machine was busy.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Spread spreadOf(std::vector<double> runs)
{
    if (runs.empty())
        return {};
    std::sort(runs.begin(), runs.end());
    const size_t middle = runs.size() / 2;
    const double median = runs.size() % 2 ? runs[middle] : (runs[middle - 1] + runs[middle]) / 2;
    return {runs.front(), median, runs.back()};
}

// "min/median/max" with `decimals` places.
inline std::string text(const Spread &s, int decimals)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.*f/%.*f/%.*f", decimals, s.min, decimals, s.median, decimals, s.max);
    return buffer;
}

inline std::string text(const std::vector<double> &runs, int decimals)
{
    return text(spreadOf(runs), decimals);
}

// Run by run a[i] / b[i]: the two sides ran in turn, so each pair saw the same machine.
inline std::vector<double> ratios(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> r;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        r.push_back(b[i] > 0 ? a[i] / b[i] : 0);
    return r;
}

}
