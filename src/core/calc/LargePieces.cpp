/*
 * Sorts the pieces of one row into four diameter classes and turns them into loadings, volumes and
 * pieces per acre. ProcessPieceRow adds undivided values to the plot's sums in the state, but
 * returns values divided by the plot count for the row itself. It relies on the slope factor, the
 * transect lengths and the plot count being set beforehand.
 */
#include "calc/LargePieces.h"
#include "calc/CalcState.h"
#include "inventory/SpeciesKey.h"

namespace brn::calc {

// With breaks 6, 9 and 20, a diameter of 6 is class 1, 6.5 is class 2 and 25 is class 4. There is
// no lower bound, so small pieces also land in class 1.
int LoadingClassOf(const CalcState &s, double d)
{
    for (int j = 1; j <= 3; ++j) {
        const int bound = s.gLargeBreaks[j + 1];
        if (bound == 0 || d <= bound)
            return j;
    }
    return 4;
}

// Unlike the loading classes, classes 2 and 3 start one CountClassStep above the break before
// them, so a diameter inside that gap is not counted. Class 4 starts directly above the third
// break.
int CountClassOf(const CalcState &s, double d)
{
    const double b1 = s.gLargeBreaks[2];
    const double b2 = s.gLargeBreaks[3];
    const double b3 = s.gLargeBreaks[4];
    if (d >= double(s.gLargeBreaks[1]) && d <= b1)
        return 1;
    if (d >= b1 + CountClassStep && d <= b2)
        return 2;
    if (d >= b2 + CountClassStep && d <= b3)
        return 3;
    if (d > b3)
        return 4;
    return 0;
}

namespace {

// Each piece counts by the inverse of its length: lengths 10 and 20 in one class give 0.1 + 0.05 =
// 0.15, which is then scaled by the transect. A piece without a length is skipped.
void countPieces(CalcState &s, double transectFeet, PieceRowResults &out)
{
    std::array<double, 5> inverseLengths{};
    for (int slot = 1; slot <= PieceSlots; ++slot) {
        const double d = s.gPieceDia[slot];
        if (d == 0)
            continue;
        const int j = CountClassOf(s, d);
        const double length = s.gPieceLen[slot];
        if (j != 0 && length > 0)
            inverseLengths[j] += 1 / length;
    }
    std::array<double, 5> perAcre{};
    for (int j = 1; j <= LargeClasses; ++j) {
        if (transectFeet > 0 && inverseLengths[j] > 0) {
            perAcre[j] = (PiecesPerAcreFactor / transectFeet) * inverseLengths[j];
            out.pieces[j] = perAcre[j] / s.gPlotCount;
        }
    }
    out.totalPieces = out.pieces[1] + out.pieces[2] + out.pieces[3] + out.pieces[4];
    for (int j = 1; j <= LargeClasses; ++j)
        s.gPlotPieceSums[j] += perAcre[j];
}

}

PieceRowResults ProcessPieceRow(CalcState &s, const QString &speciesText, bool countPieces_, double countTransectFeet)
{
    PieceRowResults out;
    // Returns before the state is touched, so the species row of an earlier piece row stays in
    // force for the plot.
    if (speciesText.isEmpty())
        return out;
    out.hasSpecies = true;

    const int found = s.species.rowOfSpeciesKey(SpeciesKey(speciesText));
    // Row 0 means the species was not found; row 1 then stands in.
    s.gPieceSpeciesRow = found ? found : 1;
    const double gravity = s.species.gSpGravity[4][s.gPieceSpeciesRow];

    // Holds this row's squares only; without the reset, the pieces of earlier rows would be loaded
    // again.
    s.gSumDiamSq = {};
    for (int slot = 1; slot <= PieceSlots; ++slot) {
        const double d = s.gPieceDia[slot];
        if (d != 0)
            s.gSumDiamSq[LoadingClassOf(s, d)] += d * d;
    }

    const double transectFeet = s.gTransectLengthV[4];
    for (int j = 1; j <= LargeClasses; ++j) {
        // A zero transect length (refused by the validation) gives no loading.
        s.gRowLargeTPA[j] = transectFeet != 0
            ? ((s.gSumDiamSq[j] * (gravity * TonsPerAcreFactor)) * s.gSlopeFactor) / transectFeet
            : 0.0;
        s.gPlotLargeTPA[j] += s.gRowLargeTPA[j];
    }

    if (countPieces_)
        countPieces(s, countTransectFeet, out);

    for (int j = 1; j <= LargeClasses; ++j) {
        const double w = s.gRowLargeTPA[j];
        out.tpa[j] = w / s.gPlotCount;
        // A species row past the loaded ones has no gravity: no volume.
        out.cfpa[j] = gravity != 0 ? ((w * CubicFeetFactor) / gravity) / s.gPlotCount : 0.0;
    }
    return out;
}

}
