#pragma once
#include "calc/CalcConstants.h"
#include "calc/SpeciesParameterRows.h"

#include <array>
#include <cstdint>

namespace brn::calc {

// Running sums over the plots of one run.
struct AreaSums {
    std::array<double, 8> tpa{};        // TPABrk1..7 [1..7]
    std::array<double, 8> cfpa{};       // CFPABrk1..7 [1..7]
    std::array<double, 5> pieces{};     // pcBrk4..7 [1..4]
    double herb = 0;                    // HerbTonsPerAcre
    double woody = 0;                   // woodyTonsPerAcre
    double duffDepth = 0;               // DuffDepthAvg
    double fuelBedDepth = 0;            // FuelBedDepthAvg
    double loadingTotal = 0;            // plot totals (planar intercept: with the plots' tpaneedles)
    double cubicFeetTotal = 0;
};

// Every working quantity of one calculation, under the names the calculation uses. A run
// starts from a fresh state, so nothing reaches it from an earlier plot, run or inventory.
// Arrays are 1-based as their classes, slots and rows are counted: a large-class array's
// index 1..4 stands for size classes 4..7.
struct CalcState {
    SpeciesParameterRows species;

    // Inventory parameters, composition and age-class factors.
    std::array<int16_t, 5> gTransectLength{};      // [1..4]
    std::array<int16_t, 5> gLargeBreaks{};         // [1] = 4, [2..4] = Lrgebrk1..3
    std::array<int16_t, 4> gCompositionSpecies{};  // [1..3]
    std::array<int16_t, 5> gCompositionPercent{};  // [1..3], [4] the remainder
    std::array<int16_t, 5> gSpeciesRowOfSlot{};    // [1..4]
    int16_t gDominantSpecies = 0;
    int16_t gDominantPercent = 0;
    int16_t gAgeClass = 0;
    int16_t gDiamSqColumnOffset = 0;
    std::array<double, 4> gMeanDiamSq{};           // [1..3]
    std::array<double, 4> gAngleFactor{};          // [1..3]

    // Plot pass. Plot IDs and the plot count are not held in 16 bits: every plot gets its
    // own pieces and every plot is counted.
    int gPlotCount = 0;
    qint64 gPlotID = 0;
    double gTrnsSlope = 0;
    std::array<double, 4> gFuelBedDepth{};         // [1..3]
    std::array<double, 3> gDuffDepth{};            // [1..2]
    std::array<int16_t, 4> gParticleCount{};       // [1..3]
    double gSlopeFactor = 0;
    std::array<double, 5> gTransectLengthV{};      // [1..4]
    std::array<double, 4> gFineTPA{};              // [1..3]
    std::array<double, 5> gPlotPieceSums{};        // [1..4]
    std::array<double, 5> gPlotLargeTPA{};         // [1..4]

    // The piece row being walked.
    std::array<double, PieceSlots + 1> gPieceDia{}; // [1..20]
    std::array<double, PieceSlots + 1> gPieceLen{}; // [1..20]
    int gPieceSpeciesRow = 0;
    std::array<double, 5> gSumDiamSq{};            // [1..4]
    std::array<double, 5> gRowLargeTPA{};          // [1..4]

    AreaSums gAreaSums;
    double gSqrtPlotCount = 0;
    double gFine0to3Mean = 0;
};

}
