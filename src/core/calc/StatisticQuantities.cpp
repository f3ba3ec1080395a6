/*
 * Connects the per-quantity arrays of deviations and means with the area fields that store their
 * statistics. The position in the Quantity enum is the shared key: MeansOfLoadings puts each mean
 * at its quantity's index, and SetAreaStatistics uses that same index for the deviation, the mean
 * and the row of field names. Results go into the AreaWrites object handed in.
 */
#include "calc/StatisticQuantities.h"
#include "calc/AreaWrites.h"

namespace brn::calc {

namespace {

// The field names for one quantity. A row's place in the table below is its only link to the enum,
// so both must change together: Totpc is 7, and row 7 holds the stdpctot names.
struct QuantityFields {
    const char *deviation;
    const char *standardError;
    const char *percentError;
    bool pieceCount;
};

// The spellings are those of the InventoryArea table.
constexpr std::array<QuantityFields, QuantityCount> Fields = {{
    {"StdTPABrk1", "SerrTPABrk1", "PerrTPABrk1", false},
    {"StdTPABrk2", "SerrTPABrk2", "PerrTPABrk2", false},
    {"StdTPABrk3", "SerrTPABrk3", "PerrTPABrk3", false},
    {"StdTPABrk4", "SerrTPABrk4", "PerrTPABrk4", false},
    {"StdTPABrk5", "SerrTPABrk5", "PerrTPABrk5", false},
    {"StdTPABrk6", "SerrTPABrk6", "PerrTPABrk6", false},
    {"StdTPABrk7", "SerrTPABrk7", "PerrTPABrk7", false},
    {"stdpctot", "serrpctot", "Perrpctot", true},
    {"stdpc4", "serrpc4", "Perrpc4", true},
    {"stdpc5", "serrpc5", "Perrpc5", true},
    {"stdpc6", "serrpc6", "Perrpc6", true},
    {"stdpc7", "serrpc7", "Perrpc7", true},
    {"stdherbTPA", "serrherbTPA", "perrherbTPA", false},
    {"stdwoodyTPA", "serrwoodyTPA", "perrwoodyTPA", false},
    {"stdtotlive", "serrtotlive", "perrtotlive", false},
    {"stdtottpa0to3", "serrtottpa0to3", "Perrtottpa0to3", false},
    {"stdtottpa3plus", "Serrtottpa3plus", "Perrtottpa3plus", false},
    {"stdtottpaplot", "serrtottpaplot", "Perrtottpaplot", false},
    {"StdDuffDepth", "SerrDuffDepth", "PerrDuffDepth", false},
    {"StdFuelBedDepth", "SerrFuelBedDepth", "PerrFuelBedDepth", false},
}};

}

void SetAreaStatistics(AreaWrites &writes, const QuantityDeviations &deviations, const QuantityMeans &means,
                       double sqrtPlotCount, bool withPieceCounts)
{
    for (int q = 0; q < QuantityCount; ++q) {
        const QuantityFields &f = Fields[q];
        // Skipping before any set call is what leaves the stored piece-count fields untouched.
        if (f.pieceCount && !withPieceCounts)
            continue;
        // The three values come from one call, so they share the same deviation, plot count root
        // and mean.
        const StatisticFields values = MakeStatisticFields(deviations[q].value(), sqrtPlotCount, means[q]);
        writes.set(QLatin1String(f.deviation), values.deviation);
        writes.set(QLatin1String(f.standardError), values.standardError);
        writes.set(QLatin1String(f.percentError), values.percentError);
    }
}

QuantityMeans MeansOfLoadings(const LoadingMeans &loadings)
{
    // Value-initialized, so the piece-count places hold 0 until a caller that has those means
    // fills them in.
    QuantityMeans means{};
    // Loadings count from 1 but places from 0: tpa[1] goes to index 0 and tpa[7] to index 6, just
    // before Totpc. This relies on the seven TPABrk enumerators being consecutive.
    for (int k = 1; k <= 7; ++k)
        means[size_t(Quantity::TPABrk1) + k - 1] = loadings.tpa[k];
    at(means, Quantity::Herb) = loadings.herb;
    at(means, Quantity::Woody) = loadings.woody;
    at(means, Quantity::TotLive) = loadings.totLive;
    at(means, Quantity::TotTPA0to3) = loadings.tot0to3;
    at(means, Quantity::TotTPA3Plus) = loadings.tot3Plus;
    at(means, Quantity::TotTPAPlot) = loadings.loadingTotal;
    at(means, Quantity::DuffDepth) = loadings.duffDepth;
    at(means, Quantity::FuelBedDepth) = loadings.fuelBedDepth;
    return means;
}

}
