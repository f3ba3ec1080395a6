/*
 * Totals the loadings already stored on each plot, then derives the area's means, statistics and
 * needle loading from them. One pass over the plots writes each plot's totals and feeds three
 * collectors: the sums for the means, the deviations for the statistics, and the largest plot for
 * a possible error message. Area values are gathered in an AreaWrites and stored only after all of
 * them prove finite. Plot rows are updated along the way, so a later failure relies on the caller
 * to roll back.
 */
#include "calc/PhotoSeriesTotals.h"
#include "calc/AreaRecord.h"
#include "calc/AreaWrites.h"
#include "calc/CalcState.h"
#include "calc/FieldReads.h"
#include "calc/FiniteResults.h"
#include "calc/NeedleLoading.h"
#include "calc/NoPlots.h"
#include "calc/SpeciesParameterRows.h"
#include "inventory/SqlStatement.h"
#include "calc/StatisticQuantities.h"
#include "inventory/AppState.h"

#include <cmath>

namespace brn {

using namespace calc;

namespace {

// Column indexes of the SELECT below, in the same order. Tpa1 + 7 skips the seven loading columns,
// so Herb is 8 and PlotNumberColumn is 12.
enum PlotColumn { PlotRowId, Tpa1, Herb = Tpa1 + 7, Woody, DuffDepth, FuelBedDepth, PlotNumberColumn };

// Same order as the placeholders of the UPDATE and as the totals list built per plot; the error
// message takes its field name from here by index.
const QStringList PlotTotalFields = {QStringLiteral("TotTPA0to3"), QStringLiteral("TotTPA3Plus"),
                                     QStringLiteral("TotTPAPlot"), QStringLiteral("TotLive")};

}

CalcResult CalcPhotoSeriesTotals(AppState &app)
{
    CalcState s;
    const Connection &inventory = app.gConnInventory;
    const AreaRecord area = AreaRecord::read(inventory);
    s.gPlotCount = inventory.scalar(QStringLiteral("SELECT COUNT(*) FROM Plot")).toInt();
    // Must come before the division by the plot count further down.
    if (s.gPlotCount == 0)
        throw NoPlotsError();

    SqlStatement plots(inventory, QStringLiteral(
        "SELECT rowid, TPABrk1, TPABrk2, TPABrk3, TPABrk4, TPABrk5, TPABrk6, TPABrk7, "
        "HerbTonsPerAcre, woodyTonsPerAcre, DuffDepthAvg, FuelBedDepthAvg, PlotNumber FROM Plot ORDER BY PlotNumber"));
    // Writes only columns that the open SELECT neither reads nor sorts by.
    SqlStatement update(inventory, QStringLiteral(
        "UPDATE Plot SET TotTPA0to3 = ?, TotTPA3Plus = ?, TotTPAPlot = ?, TotLive = ? WHERE rowid = ?"));

    AreaSums &sums = s.gAreaSums;
    QuantityDeviations deviations;
    LargestPlot largestPlot;
    plots.query();
    while (plots.next()) {
        // An empty value counts as 0 in the totals and means, and is left out of its deviation.
        std::array<std::optional<double>, 8> tpa{};
        std::array<double, 8> t{};
        for (int k = 1; k <= 7; ++k) {
            // Index 0 stays unused, so k matches the number in the field name.
            tpa[k] = NumberAt(plots, Tpa1 + k - 1);
            t[k] = tpa[k].value_or(0);
        }
        const std::optional<double> herb = NumberAt(plots, Herb);
        const std::optional<double> woody = NumberAt(plots, Woody);
        const std::optional<double> duffDepth = NumberAt(plots, DuffDepth);
        const std::optional<double> fuelBedDepth = NumberAt(plots, FuelBedDepth);

        const double tot0to3 = t[1] + t[2] + t[3];
        const double tot3Plus = t[4] + t[5] + t[6] + t[7];
        const double totPlot = tot3Plus + tot0to3;
        const double totLive = herb.value_or(0) + woody.value_or(0);
        const QVariant plotNumber = plots.value(PlotNumberColumn);
        const QList<double> totals = {tot0to3, tot3Plus, totPlot, totLive};
        // Checked before the UPDATE is bound, so a plot with an infinite total is not written.
        RequireFinitePlotResults(PlotTotalFields, totals, plotNumber);
        // The two depths are offered as well because their area means can overflow too, although
        // they are not among the plot's totals.
        largestPlot.offer(plotNumber, totals + QList<double>{duffDepth.value_or(0), fuelBedDepth.value_or(0)});
        for (int i = 0; i < totals.size(); ++i)
            update.bind(i, totals[i]);
        // The fifth placeholder, index 4, is the rowid of the WHERE clause.
        update.bind(4, plots.integer(PlotRowId));
        update.run();

        for (int k = 1; k <= 7; ++k)
            sums.tpa[k] += t[k];
        sums.herb += herb.value_or(0);
        sums.woody += woody.value_or(0);
        sums.duffDepth += duffDepth.value_or(0);
        sums.fuelBedDepth += fuelBedDepth.value_or(0);
        // Only the size-class loadings enter here; no needle value is added per plot.
        sums.loadingTotal += totPlot;

        // Stepping from TPABrk1 by k - 1 needs the seven quantities to be consecutive in the enum.
        for (int k = 1; k <= 7; ++k)
            deviations[size_t(Quantity::TPABrk1) + k - 1].add(tpa[k]);
        at(deviations, Quantity::Herb).add(herb);
        at(deviations, Quantity::Woody).add(woody);
        // The totals are plain numbers, so every plot counts in their deviations, even one whose
        // herb and woody values are both empty.
        at(deviations, Quantity::TotLive).add(totLive);
        at(deviations, Quantity::TotTPA0to3).add(tot0to3);
        at(deviations, Quantity::TotTPA3Plus).add(tot3Plus);
        at(deviations, Quantity::TotTPAPlot).add(totPlot);
        at(deviations, Quantity::DuffDepth).add(duffDepth);
        at(deviations, Quantity::FuelBedDepth).add(fuelBedDepth);
    }

    const double n = s.gPlotCount;
    AreaWrites writes;
    std::array<double, 8> tpa{};
    for (int k = 1; k <= 7; ++k) {
        // Divides by all plots, including those with an empty value: 3, empty and 6 give a mean of
        // 3.
        tpa[k] = sums.tpa[k] / n;
        writes.set(QStringLiteral("TPABrk%1").arg(k), tpa[k]);
    }
    const double herb = sums.herb / n;
    const double woody = sums.woody / n;
    writes.set(QStringLiteral("HerbTonsPerAcre"), herb);
    writes.set(QStringLiteral("woodyTonsPerAcre"), woody);
    const double tot0to3 = tpa[1] + tpa[2] + tpa[3];
    const double tot3Plus = tpa[4] + tpa[5] + tpa[6] + tpa[7];
    const double totLive = herb + woody;
    writes.set(QStringLiteral("TotTPA0to3"), tot0to3);
    writes.set(QStringLiteral("TotTPA3Plus"), tot3Plus);
    writes.set(QStringLiteral("TotLive"), totLive);
    // Photo series carry no volumes.
    for (int k = 1; k <= 7; ++k)
        writes.set(QStringLiteral("CFPABrk%1").arg(k), 0.0);
    const double loadingTotal = sums.loadingTotal / n;
    const double duffDepth = sums.duffDepth / n;
    const double fuelBedDepth = sums.fuelBedDepth / n;
    writes.set(QStringLiteral("tpatotal"), loadingTotal);
    writes.set(QStringLiteral("CFPATotal"), 0.0);
    writes.set(QStringLiteral("DuffDepthAvg"), duffDepth);
    writes.set(QStringLiteral("FuelBedDepthAvg"), fuelBedDepth);

    // NeedleLoading below looks up its foliage factors in these rows, so they have to be loaded
    // first.
    LoadFoliageRows(s.species, app.gRsSpecies);
    s.gSqrtPlotCount = std::sqrt(n);

    const QuantityMeans means = MeansOfLoadings({
        .tpa = tpa, .herb = herb, .woody = woody, .totLive = totLive, .tot0to3 = tot0to3,
        .tot3Plus = tot3Plus, .loadingTotal = loadingTotal, .duffDepth = duffDepth, .fuelBedDepth = fuelBedDepth,
    });
    // No piece-count means are filled in here; the last argument is false where the
    // planar-intercept run, which sets them, passes true.
    SetAreaStatistics(writes, deviations, means, s.gSqrtPlotCount, false);

    s.gFine0to3Mean = tpa[1] + tpa[2] + tpa[3];
    writes.set(QStringLiteral("tpaneedles"), NeedleLoading(s.species, area, s.gFine0to3Mean));
    // Finite plots can still give an infinite sum: 1e308 + 1e308 overflows. The message then names
    // the plot with the largest values.
    if (const QString field = writes.firstNonFinite(); !field.isEmpty())
        throw NonFiniteAreaResult(field, largestPlot.plotNumber());
    writes.store(inventory, area.rowId());
    return {};
}

}
