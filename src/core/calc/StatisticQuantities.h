#pragma once
#include "calc/AreaStatistics.h"

#include <array>

namespace brn::calc {

class AreaWrites;

// The plot results whose spread across plots is stored, in the order of their fields.
enum class Quantity {
    TPABrk1, TPABrk2, TPABrk3, TPABrk4, TPABrk5, TPABrk6, TPABrk7,
    Totpc, PcBrk4, PcBrk5, PcBrk6, PcBrk7,
    Herb, Woody, TotLive, TotTPA0to3, TotTPA3Plus, TotTPAPlot, DuffDepth, FuelBedDepth,
};
constexpr int QuantityCount = int(Quantity::FuelBedDepth) + 1;

using QuantityDeviations = std::array<SampleDeviation, QuantityCount>;
using QuantityMeans = std::array<double, QuantityCount>;

inline SampleDeviation &at(QuantityDeviations &d, Quantity q) { return d[size_t(q)]; }
inline double &at(QuantityMeans &m, Quantity q) { return m[size_t(q)]; }

// The area means both inventory kinds have: loadings by size class (1..7), live
// loadings, class totals, the plot total and the depths.
struct LoadingMeans {
    std::array<double, 8> tpa{};
    double herb = 0, woody = 0, totLive = 0, tot0to3 = 0, tot3Plus = 0;
    double loadingTotal = 0, duffDepth = 0, fuelBedDepth = 0;
};
// Those means in their quantities' places; the piece counts stay 0.
QuantityMeans MeansOfLoadings(const LoadingMeans &loadings);

// Sets the deviation, standard-error and percent-error fields of every quantity; the piece
// counts only when withPieceCounts (planar intercept), else their fields stay as they are.
void SetAreaStatistics(AreaWrites &writes, const QuantityDeviations &deviations, const QuantityMeans &means,
                       double sqrtPlotCount, bool withPieceCounts);

}
