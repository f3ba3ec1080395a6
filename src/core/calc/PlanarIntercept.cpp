/*
 * Computes loadings, volumes, depths and piece counts from transect tallies, for pieces, plots and
 * the whole area. CalcPlanarIntercept loads the shared parameters, then walks the plots: fine
 * loadings come from the particle counts, each piece row adds its share to the plot's sums in
 * CalcState, and the finished plot is checked, written and added to the area sums and deviations.
 * After the last plot, setAreaResults turns the sums into means and statistics. The state is
 * shared by all steps, so per-plot fields must be reset for each plot, and fine loadings must be
 * set before pieces are processed.
 */
#include "calc/PlanarIntercept.h"
#include "calc/AreaRecord.h"
#include "calc/AreaWrites.h"
#include "calc/CalcInputs.h"
#include "calc/CalcState.h"
#include "calc/FieldReads.h"
#include "calc/FiniteResults.h"
#include "calc/InventoryParameters.h"
#include "calc/LargePieces.h"
#include "calc/NeedleLoading.h"
#include "calc/NoPlots.h"
#include "inventory/PiecePlots.h"
#include "inventory/SqlStatement.h"
#include "calc/StatisticQuantities.h"
#include "inventory/AppState.h"
#include "support/StoredNumber.h"

#include <cmath>
#include <vector>

namespace brn {

using namespace calc;

namespace {

// Gives "a = ?, b = ?", so the placeholders follow the order of the list and values have to be
// bound in that order.
QString assignments(const QStringList &fields)
{
    QStringList parts;
    for (const QString &field : fields)
        parts << field + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(", "));
}

// Both ends are included: first 4 and last 7 give four names.
QStringList numbered(const QString &pattern, int first, int last)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << pattern.arg(i);
    return names;
}

// Plot columns read by the pass, in this order.
enum PlotColumn {
    // These are column indexes into the plots SELECT of PlanarInterceptTables; a column added
    // there has to be added here at the same place.
    PlotRowId, PlotId, Slope, FuelBed1, FuelBed2, FuelBed3, Duff1, Duff2,
    Count0_25, Count25_1, Count1_3, Herb, Woody, PlotNeedles, PlotNumberColumn,
};

// The order is shared three ways: it builds the UPDATE, it names the field in an error, and
// plotValues must list its 25 values the same way (7 + 7 + 5 + 4 + 2). A mismatch would store
// numbers in the wrong columns without any error.
const QStringList PlotResultFields = numbered(QStringLiteral("TPABrk%1"), 1, 7)
    + numbered(QStringLiteral("CFPABrk%1"), 1, 7)
    + QStringList{QStringLiteral("DuffDepthAvg"), QStringLiteral("FuelBedDepthAvg"), QStringLiteral("TotTPA0to3"),
                  QStringLiteral("TotTPA3Plus"), QStringLiteral("TotTPAPlot")}
    + numbered(QStringLiteral("pcBrk%1"), 4, 7)
    + QStringList{QStringLiteral("Totpc"), QStringLiteral("TotLive")};

// Matches the 13 values that writePiece collects. The loading columns of the piece table are
// spelled TPABkr, unlike the TPABrk of the plot table.
const QStringList PieceResultFields = numbered(QStringLiteral("TPABkr%1"), 4, 7)
    + numbered(QStringLiteral("CFPABrk%1"), 4, 7)
    + numbered(QStringLiteral("pcBrk%1"), 4, 7)
    + QStringList{QStringLiteral("Totpc")};

// One piece row copied out of the query. Slot 0 of both arrays is unused, so slots carry the same
// numbers as the Dia and Len columns.
struct PieceRow {
    qint64 rowId = 0;
    QString species;
    std::array<double, PieceSlots + 1> diameters{};
    std::array<double, PieceSlots + 1> lengths{};
};

// The statements of one run, prepared once.
class PlanarInterceptTables {
public:
    // The pieces query lists rowid, species, all diameters and then all lengths; readPieces
    // computes its column indexes from that layout. The UPDATE statements are built from the field
    // lists, with the rowid as their last placeholder.
    explicit PlanarInterceptTables(const Connection &inventory)
        : plots(inventory, QStringLiteral(
              "SELECT rowid, ID, TrnsSlope, FuelBedDepth1, FuelBedDepth2, FuelBedDepth3, DuffDepth1, DuffDepth2, "
              "ParticleCount0_25, ParticleCount25_1, ParticleCount1_3, HerbTonsPerAcre, woodyTonsPerAcre, tpaneedles, PlotNumber "
              "FROM Plot ORDER BY PlotNumber"))
        , pieces(inventory, QStringLiteral("SELECT rowid, species, %1, %2 FROM Material3Plus WHERE %3 ORDER BY rowid")
                                .arg(numbered(QStringLiteral("Dia%1"), 1, PieceSlots).join(u','),
                                     numbered(QStringLiteral("Len%1"), 1, PieceSlots).join(u','), PiecesOfPlotCondition()))
        , plotUpdate(inventory, QStringLiteral("UPDATE Plot SET %1 WHERE rowid = ?").arg(assignments(PlotResultFields)))
        , pieceUpdate(inventory, QStringLiteral("UPDATE Material3Plus SET %1 WHERE rowid = ?").arg(assignments(PieceResultFields)))
        , pieceCountsCleared(inventory, QStringLiteral(
              "UPDATE Material3Plus SET pcBrk4 = 0, pcBrk5 = 0, pcBrk6 = 0, pcBrk7 = 0, Totpc = 0 WHERE rowid = ?"))
    {
    }

    // Reads the plot's rows to the end before returning, so writePiece does not update
    // Material3Plus in the middle of this query. The caller's vector is cleared and reused from
    // plot to plot.
    void readPieces(const QVariant &plotId, std::vector<PieceRow> &rows)
    {
        rows.clear();
        pieces.bind(0, plotId);
        pieces.query();
        while (pieces.next()) {
            PieceRow row;
            row.rowId = pieces.integer(0);
            row.species = pieces.text(1);
            for (int slot = 1; slot <= PieceSlots; ++slot) {
                // Columns 0 and 1 are rowid and species, so diameter 1 is column 2, and length 1
                // follows the last diameter at column 2 + PieceSlots. An empty value becomes 0,
                // which marks an unused slot.
                row.diameters[slot] = NumberAt(pieces, 1 + slot).value_or(0);
                row.lengths[slot] = NumberAt(pieces, 1 + PieceSlots + slot).value_or(0);
            }
            rows.push_back(std::move(row));
        }
    }

    void writePiece(qint64 rowId, const PieceRowResults &r, const QVariant &plotNumber)
    {
        // A row without a species gets zero piece counts; its loading and volume columns are left
        // as they are.
        if (!r.hasSpecies) {
            pieceCountsCleared.bind(0, rowId);
            pieceCountsCleared.run();
            return;
        }
        QList<double> values;
        for (int j = 1; j <= LargeClasses; ++j)
            values << r.tpa[j];
        for (int j = 1; j <= LargeClasses; ++j)
            values << r.cfpa[j];
        for (int j = 1; j <= LargeClasses; ++j)
            values << r.pieces[j];
        values << r.totalPieces;
        // Throws before anything is bound, so the row is not written with an infinite or NaN
        // value.
        RequireFinitePlotResults(PieceResultFields, values, plotNumber);
        int i = 0;
        for (double v : values)
            pieceUpdate.bind(i++, v);
        // After the loop, i is one past the last value, which is the placeholder of the WHERE
        // clause.
        pieceUpdate.bind(i, rowId);
        pieceUpdate.run();
    }

    SqlStatement plots;
    SqlStatement pieces;
    SqlStatement plotUpdate;
    SqlStatement pieceUpdate;
    SqlStatement pieceCountsCleared;
};

// Every field is assigned on each call, with 0 for an empty value, so no reading of the previous
// plot survives in the state.
void readPlotFields(CalcState &s, const SqlStatement &plots)
{
    s.gTrnsSlope = NumberAt(plots, Slope).value_or(0);
    s.gFuelBedDepth[1] = NumberAt(plots, FuelBed1).value_or(0);
    s.gFuelBedDepth[2] = NumberAt(plots, FuelBed2).value_or(0);
    s.gFuelBedDepth[3] = NumberAt(plots, FuelBed3).value_or(0);
    s.gDuffDepth[1] = NumberAt(plots, Duff1).value_or(0);
    s.gDuffDepth[2] = NumberAt(plots, Duff2).value_or(0);
    s.gParticleCount[1] = Int16OrZero(plots.value(Count0_25));
    s.gParticleCount[2] = Int16OrZero(plots.value(Count25_1));
    s.gParticleCount[3] = Int16OrZero(plots.value(Count1_3));
}

// Sets the fine loadings of one plot along with the slope factor and the transect lengths that
// ProcessPieceRow uses afterwards.
void setFineLoadings(CalcState &s)
{
    const double slope = s.gTrnsSlope / 100;
    // The slope is a percent and the factor is the ratio of slope length to horizontal length: 75
    // gives sqrt(0.5625 + 1) = 1.25, and 0 gives 1.
    s.gSlopeFactor = std::sqrt(slope * slope + 1);
    for (int i = 1; i <= 4; ++i)
        s.gTransectLengthV[i] = s.gTransectLength[i];
    // With 20 particles, an angle factor of 1.13, a coefficient of 0.5, a slope factor of 1.25 and
    // a transect of 10, the loading is 20 × 1.13 × 0.5 × 1.25 / 10 = 1.4125. A transect of 0 gives
    // 0 instead of a division by zero.
    for (int k = 1; k <= FineClasses; ++k) {
        s.gFineTPA[k] = s.gTransectLengthV[k] > 0
            ? double(s.gParticleCount[k]) * s.gAngleFactor[k] * s.gMeanDiamSq[k] * s.gSlopeFactor / s.gTransectLengthV[k]
            : 0.0;
    }
}

// The values a plot row gets, in the order of PlotResultFields.
struct PlotResults {
    // Indexes 1 to 3 are the fine classes and 4 to 7 the large ones; index 0 is unused.
    std::array<double, 8> tpa{};
    std::array<double, 8> cfpa{};
    double duffDepth = 0, fuelBedDepth = 0, tot0to3 = 0, tot3Plus = 0, totPlot = 0;
    std::array<double, 5> pieces{};
    double totalPieces = 0, totLive = 0;
};

double cubicFeet(double tonsPerAcre, double gravity)
{
    // No gravity (a species row past the loaded ones) gives no volume.
    return tonsPerAcre != 0 && gravity != 0 ? tonsPerAcre * CubicFeetFactor / gravity : 0.0;
}

// Assembles the plot from the state, so it may run only after setFineLoadings and after the last
// piece row has been added.
PlotResults makePlotResults(const CalcState &s, double herb, double woody)
{
    PlotResults r;
    for (int k = 1; k <= 3; ++k)
        r.tpa[k] = s.gFineTPA[k];
    // Large class j is size class j + 3, so class 1 goes to TPABrk4.
    for (int j = 1; j <= 4; ++j)
        r.tpa[j + 3] = s.gPlotLargeTPA[j];
    // Fine volumes use the gravities of the chinkapin row, whatever the area's species composition
    // is.
    for (int k = 1; k <= 3; ++k)
        r.cfpa[k] = cubicFeet(s.gFineTPA[k], s.species.gSpGravity[k][ChinkapinSpeciesRow]);
    // One gravity for the plot: that of the species of its last piece row with a species.
    const double pieceGravity = s.gPieceSpeciesRow > 0 ? s.species.gSpGravity[4][s.gPieceSpeciesRow] : 0.0;
    // The loadings of all species are divided by this one gravity, so the result need not agree
    // with volumes worked out row by row.
    for (int j = 1; j <= 4; ++j)
        r.cfpa[j + 3] = cubicFeet(s.gPlotLargeTPA[j], pieceGravity);
    // The divisors are fixed, so an empty reading counts as 0: duff depths of 2 and empty average
    // to 1.
    r.duffDepth = (s.gDuffDepth[1] + s.gDuffDepth[2]) / 2;
    r.fuelBedDepth = (s.gFuelBedDepth[1] + s.gFuelBedDepth[2] + s.gFuelBedDepth[3]) / 3;
    r.tot0to3 = r.tpa[1] + r.tpa[2] + r.tpa[3];
    r.tot3Plus = r.tpa[4] + r.tpa[5] + r.tpa[6] + r.tpa[7];
    r.totPlot = r.tot0to3 + r.tot3Plus;
    for (int j = 1; j <= 4; ++j)
        r.pieces[j] = s.gPlotPieceSums[j];
    r.totalPieces = s.gPlotPieceSums[1] + s.gPlotPieceSums[2] + s.gPlotPieceSums[3] + s.gPlotPieceSums[4];
    r.totLive = herb + woody;
    return r;
}

// The plot's values in the order of PlotResultFields.
QList<double> plotValues(const PlotResults &r)
{
    QList<double> values;
    for (int k = 1; k <= 7; ++k)
        values << r.tpa[k];
    for (int k = 1; k <= 7; ++k)
        values << r.cfpa[k];
    // These five sit between the volumes and the piece counts, as in PlotResultFields.
    values << r.duffDepth << r.fuelBedDepth << r.tot0to3 << r.tot3Plus << r.totPlot;
    for (int j = 1; j <= 4; ++j)
        values << r.pieces[j];
    values << r.totalPieces << r.totLive;
    return values;
}

// Expects the values in the order of PlotResultFields; the rowid goes to the placeholder after the
// last of them.
void writePlot(SqlStatement &update, qint64 rowId, const QList<double> &values)
{
    int i = 0;
    for (double v : values)
        update.bind(i++, v);
    update.bind(i, rowId);
    update.run();
}

// Collects undivided sums over the plots; setAreaResults divides them by the plot count.
void addToAreaSums(CalcState &s, const PlotResults &r, double herb, double woody, double plotNeedles)
{
    AreaSums &sums = s.gAreaSums;
    for (int k = 1; k <= 7; ++k)
        sums.tpa[k] += r.tpa[k];
    sums.herb += herb;
    sums.woody += woody;
    for (int k = 1; k <= 7; ++k)
        sums.cfpa[k] += r.cfpa[k];
    sums.duffDepth += r.duffDepth;
    sums.fuelBedDepth += r.fuelBedDepth;
    for (int j = 1; j <= 4; ++j)
        sums.pieces[j] += s.gPlotPieceSums[j];
    for (int k = 1; k <= 7; ++k)
        sums.loadingTotal += r.tpa[k];
    // The plot's needle value is part of the area's total loading, although TotTPAPlot of the plot
    // leaves it out. The area's tpatotal can therefore exceed the sum of its class means.
    sums.loadingTotal += plotNeedles;
    for (int k = 1; k <= 7; ++k)
        sums.cubicFeetTotal += r.cfpa[k];
}

// Herb and woody arrive as optionals so that an empty value stays out of their deviations; the
// other quantities are computed numbers and count for every plot.
void addToDeviations(QuantityDeviations &d, const PlotResults &r, const std::optional<double> &herb,
                     const std::optional<double> &woody)
{
    // Offsets from TPABrk1, and from PcBrk4 below, rely on those quantities being consecutive in
    // the enum.
    for (int k = 1; k <= 7; ++k)
        d[size_t(Quantity::TPABrk1) + k - 1].add(r.tpa[k]);
    at(d, Quantity::Totpc).add(r.totalPieces);
    for (int j = 1; j <= 4; ++j)
        d[size_t(Quantity::PcBrk4) + j - 1].add(r.pieces[j]);
    at(d, Quantity::Herb).add(herb);
    at(d, Quantity::Woody).add(woody);
    at(d, Quantity::TotLive).add(r.totLive);
    at(d, Quantity::TotTPA0to3).add(r.tot0to3);
    at(d, Quantity::TotTPA3Plus).add(r.tot3Plus);
    at(d, Quantity::TotTPAPlot).add(r.totPlot);
    at(d, Quantity::DuffDepth).add(r.duffDepth);
    at(d, Quantity::FuelBedDepth).add(r.fuelBedDepth);
}

// Runs once, after the last plot. It collects the area's fields in writes without storing them, so
// the caller can still refuse the whole set.
void setAreaResults(CalcState &s, const AreaRecord &area, const QuantityDeviations &deviations, AreaWrites &writes)
{
    // Held as double, so the means are not cut to whole numbers. It cannot be 0, because the
    // caller throws when there are no plots.
    const double n = s.gPlotCount;
    const AreaSums &sums = s.gAreaSums;
    std::array<double, 8> tpa{};
    for (int k = 1; k <= 7; ++k) {
        tpa[k] = sums.tpa[k] / n;
        writes.set(QStringLiteral("TPABrk%1").arg(k), tpa[k]);
    }
    for (int k = 1; k <= 7; ++k)
        writes.set(QStringLiteral("CFPABrk%1").arg(k), sums.cfpa[k] / n);
    const double loadingTotal = sums.loadingTotal / n;
    const double herb = sums.herb / n;
    const double woody = sums.woody / n;
    const double duffDepth = sums.duffDepth / n;
    const double fuelBedDepth = sums.fuelBedDepth / n;
    writes.set(QStringLiteral("tpatotal"), loadingTotal);
    writes.set(QStringLiteral("CFPATotal"), sums.cubicFeetTotal / n);
    writes.set(QStringLiteral("DuffDepthAvg"), duffDepth);
    writes.set(QStringLiteral("FuelBedDepthAvg"), fuelBedDepth);
    writes.set(QStringLiteral("HerbTonsPerAcre"), herb);
    writes.set(QStringLiteral("woodyTonsPerAcre"), woody);
    const double totLive = herb + woody;
    writes.set(QStringLiteral("TotLive"), totLive);
    std::array<double, 5> pieces{};
    for (int j = 1; j <= 4; ++j) {
        pieces[j] = sums.pieces[j] / n;
        writes.set(QStringLiteral("pcBrk%1").arg(j + 3), pieces[j]);
    }
    const double totalPieces = (sums.pieces[1] + sums.pieces[2] + sums.pieces[3] + sums.pieces[4]) / n;
    writes.set(QStringLiteral("Totpc"), totalPieces);
    s.gSqrtPlotCount = std::sqrt(n);

    // Sums of means already divided by the plot count; they must not be divided again.
    const double tot0to3 = tpa[1] + tpa[2] + tpa[3];
    const double tot3Plus = tpa[4] + tpa[5] + tpa[6] + tpa[7];
    writes.set(QStringLiteral("TotTPA0to3"), tot0to3);
    writes.set(QStringLiteral("TotTPA3Plus"), tot3Plus);

    QuantityMeans means = MeansOfLoadings({
        .tpa = tpa, .herb = herb, .woody = woody, .totLive = totLive, .tot0to3 = tot0to3,
        .tot3Plus = tot3Plus, .loadingTotal = loadingTotal, .duffDepth = duffDepth, .fuelBedDepth = fuelBedDepth,
    });
    // MeansOfLoadings receives no piece counts, so their means are put in here, before the
    // statistics are derived from them.
    at(means, Quantity::Totpc) = totalPieces;
    for (int j = 1; j <= 4; ++j)
        means[size_t(Quantity::PcBrk4) + j - 1] = pieces[j];
    SetAreaStatistics(writes, deviations, means, s.gSqrtPlotCount, true);

    // The needle loading is computed from the area's 0-3" mean, not from the needle values stored
    // on the plots.
    s.gFine0to3Mean = tpa[1] + tpa[2] + tpa[3];
    writes.set(QStringLiteral("tpaneedles"), NeedleLoading(s.species, area, s.gFine0to3Mean));
}

}

CalcResult CalcPlanarIntercept(AppState &app, const CalcInputs &inputs)
{
    CalcState s;
    // SetInventoryParameters looks up species codes and coefficients in these rows, so loading
    // them comes first.
    LoadSpeciesParameterRows(s.species, app.gConnLookup);

    const Connection &inventory = app.gConnInventory;
    const AreaRecord area = AreaRecord::read(inventory);
    // Leaves before any row is written; an age class outside the range is reported as a result and
    // not thrown.
    if (!SetInventoryParameters(s, area, inputs))
        return CalcResult::ageClassOutOfRange();

    // Needed before the loop, because ProcessPieceRow divides each row's values by it.
    s.gPlotCount = inventory.scalar(QStringLiteral("SELECT COUNT(*) FROM Plot")).toInt();
    if (s.gPlotCount == 0)
        throw NoPlotsError();

    const bool countPieces = inputs.logLengthsTicked();
    // Piece counts use this transect length from the inputs, while piece loadings use the area's
    // stored TrnsLen3.
    const double countTransectFeet = BoxNumber(inputs.threePlusTransectText);

    PlanarInterceptTables tables(inventory);
    QuantityDeviations deviations;
    std::vector<PieceRow> pieceRows;
    LargestPlot largestPlot;
    tables.plots.query();
    while (tables.plots.next()) {
        const SqlStatement &plot = tables.plots;
        // ProcessPieceRow adds to the piece and loading sums, so without these resets a plot would
        // carry the pieces of the plots before it.
        s.gPlotPieceSums = {};
        s.gFineTPA = {};
        s.gPlotLargeTPA = {};
        s.gRowLargeTPA = {};
        // 0 means no piece row with a species has been met yet; makePlotResults then uses a
        // gravity of 0, which gives no large-piece volume.
        s.gPieceSpeciesRow = 0;
        const QVariant plotId = plot.value(PlotId);
        const QVariant plotNumber = plot.value(PlotNumberColumn);
        s.gPlotID = plotId.toLongLong();
        readPlotFields(s, plot);
        // Has to precede the piece loop, which reads the slope factor and the fourth transect
        // length from the state.
        setFineLoadings(s);

        tables.readPieces(plotId, pieceRows);
        for (const PieceRow &row : pieceRows) {
            // ProcessPieceRow takes its diameters and lengths from the state and not as arguments.
            s.gPieceDia = row.diameters;
            s.gPieceLen = row.lengths;
            // The call does two jobs: it returns the row's own values for writing and adds the row
            // to the plot's sums in the state.
            tables.writePiece(row.rowId, ProcessPieceRow(s, row.species, countPieces, countTransectFeet), plotNumber);
        }

        // An empty herb, shrub or plot needle value counts as 0 in the totals and means,
        // and is left out of its deviation.
        const std::optional<double> herb = NumberAt(plot, Herb);
        const std::optional<double> woody = NumberAt(plot, Woody);
        const double plotNeedles = NumberAt(plot, PlotNeedles).value_or(0);
        const PlotResults results = makePlotResults(s, herb.value_or(0), woody.value_or(0));
        const QList<double> values = plotValues(results);
        // Throws before the plot is written or added to the area sums.
        RequireFinitePlotResults(PlotResultFields, values, plotNumber);
        // The needle value is offered too, since it enters the area's total loading and could be
        // what makes it overflow.
        largestPlot.offer(plotNumber, values + QList<double>{plotNeedles});
        writePlot(tables.plotUpdate, plot.integer(PlotRowId), values);
        addToAreaSums(s, results, herb.value_or(0), woody.value_or(0), plotNeedles);
        addToDeviations(deviations, results, herb, woody);
    }

    AreaWrites writes;
    setAreaResults(s, area, deviations, writes);
    // Covers sums that overflow although every single plot was finite. Nothing of the area record
    // has been stored at this point.
    if (const QString field = writes.firstNonFinite(); !field.isEmpty())
        throw NonFiniteAreaResult(field, largestPlot.plotNumber());
    writes.store(inventory, area.rowId());
    return {};
}

}
