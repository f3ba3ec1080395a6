/*
 * Turns the area record and the user's inputs into the constants that the plot loop multiplies by.
 * The age class picks the coefficient columns and the angle factors, while the species composition
 * weights the coefficients and decides whether the pine factors apply. Arrays are filled from
 * index 1. The steps depend on their order: species rows and percents must be set before the
 * weighting, and the dominant species before the factors.
 */
#include "calc/InventoryParameters.h"
#include "calc/AreaRecord.h"
#include "calc/CalcInputs.h"
#include "calc/CalcState.h"
#include "calc/FieldReads.h"
#include "calc/PlanarClassBreaks.h"

#include <QString>
#include <cstdint>

namespace brn::calc {

namespace {

void setComposition(CalcState &s)
{
    // The slot with the largest percent, the earlier slot on a tie; the remainder never counts.
    s.gDominantSpecies = s.gCompositionSpecies[1];
    // Starting from slot 1 and replacing only on a strictly larger percent is what lets the
    // earlier slot win a tie.
    s.gDominantPercent = s.gCompositionPercent[1];
    for (int slot = 1; slot <= 3; ++slot) {
        if (s.gCompositionPercent[slot] > s.gDominantPercent) {
            s.gDominantSpecies = s.gCompositionSpecies[slot];
            s.gDominantPercent = s.gCompositionPercent[slot];
        }
    }
    // The last matching row wins; rows above the chinkapin row fall back on it.
    for (int slot = 1; slot <= 3; ++slot) {
        // A code found in no row leaves the slot on the chinkapin row that the caller has preset.
        for (int row = 1; row <= CompositionSearchRows; ++row)
            if (s.species.gSpeciesCodeOfRow[row] == s.gCompositionSpecies[slot])
                s.gSpeciesRowOfSlot[slot] = int16_t(row);
        if (s.gSpeciesRowOfSlot[slot] > ChinkapinSpeciesRow)
            s.gSpeciesRowOfSlot[slot] = ChinkapinSpeciesRow;
    }
    // Percent-weighted mean per fine class. Slot 4 is the unassigned remainder on the chinkapin
    // row: with 60 and 30 percent given, the mean is (60a + 30b + 10c) / 100, where c is the
    // chinkapin coefficient.
    for (int k = 1; k <= FineClasses; ++k) {
        double weighted = 0;
        for (int slot = 1; slot <= 4; ++slot)
            weighted += double(s.gCompositionPercent[slot])
                      * s.species.gDiamSqCoef[k + s.gDiamSqColumnOffset][s.gSpeciesRowOfSlot[slot]];
        s.gMeanDiamSq[k] = weighted / 100;
    }
}

void setAngleFactors(CalcState &s, double class1, double class2, double class3)
{
    s.gAngleFactor[1] = class1;
    s.gAngleFactor[2] = class2;
    s.gAngleFactor[3] = class3;
}

}

bool SetInventoryParameters(CalcState &s, const AreaRecord &area, const CalcInputs &inputs)
{
    s.gAgeClass = Int16OrZero(area.value(QStringLiteral("AgeClass")));
    // A position given in the inputs overrides the stored age class; one that cannot be read as a
    // 16-bit number leaves the stored one standing.
    if (inputs.ageClassPosition) {
        if (const auto position = ToInt16(*inputs.ageClassPosition))
            s.gAgeClass = *position;
    }

    static const char *const transectFields[] = {"TrnsLen0_25", "TrnsLen25_1", "TrnsLen1_3", "TrnsLen3"};
    for (int i = 1; i <= 4; ++i)
        s.gTransectLength[i] = Int16OrZero(area.value(QLatin1String(transectFields[i - 1])));

    const auto breaks = PlanarClassBreaks(area.value(QStringLiteral("Lrgebrk1")), area.value(QStringLiteral("Lrgebrk2")),
                                          area.value(QStringLiteral("Lrgebrk3")));
    for (int i = 2; i <= 4; ++i)
        s.gLargeBreaks[i] = breaks[i - 2];
    // Lower bound of the first count class. CountClassOf reads it; LoadingClassOf starts at index
    // 2.
    s.gLargeBreaks[1] = 4;

    for (int slot = 1; slot <= 3; ++slot) {
        // A slot without a species (a blank) reads as code 0.
        s.gCompositionSpecies[slot] = Int16OrZero(area.value(QStringLiteral("Species%1").arg(slot)));
        s.gCompositionPercent[slot] = Int16OrZero(area.value(QStringLiteral("SpeciesPercent%1").arg(slot)));
    }
    // Includes slot 4, which setComposition never looks up.
    for (int slot = 1; slot <= 4; ++slot)
        s.gSpeciesRowOfSlot[slot] = ChinkapinSpeciesRow;

    // Decided before age class 0 becomes 1, so age class 0 takes the NonSlash columns.
    s.gDiamSqColumnOffset = s.gAgeClass == 1 ? 0 : 3;

    const int remainder = 100 - (s.gCompositionPercent[1] + s.gCompositionPercent[2] + s.gCompositionPercent[3]);
    // Three large percents can leave the 16-bit range: 3 × 32767 gives a remainder of -98201,
    // which is stored as 0.
    s.gCompositionPercent[4] = remainder >= INT16_MIN && remainder <= INT16_MAX ? int16_t(remainder) : int16_t(0);

    // The percents add up to 0, so there is nothing to weight: one row supplies the coefficients,
    // and the dominant species is cleared for the pine test below.
    if (s.gCompositionPercent[4] == 100) {
        const int row = inputs.useChinkapin ? ChinkapinSpeciesRow : MixedSpeciesRow;
        for (int k = 1; k <= FineClasses; ++k)
            s.gMeanDiamSq[k] = s.species.gDiamSqCoef[k + s.gDiamSqColumnOffset][row];
        s.gDominantSpecies = 0;
        s.gDominantPercent = 0;
    } else {
        setComposition(s);
    }

    if (s.gAgeClass == 0)
        s.gAgeClass = 1;

    const bool pineDominant = s.gDominantSpecies == DominanceSpeciesCode && s.gDominantPercent > DominancePercent;
    switch (s.gAgeClass) {
    case 1:
        setAngleFactors(s, 1.13, 1.13, 1.13);
        return true;
    case 2:
        if (pineDominant)
            setAngleFactors(s, 1.25, 1.25, 1.22);
        else
            setAngleFactors(s, 1.4, 1.13, 1.1);
        return true;
    case 3:
    case 4:
        if (pineDominant)
            setAngleFactors(s, 1.25, 1.25, 1.22);
        else
            setAngleFactors(s, 1.15, 1.13, 1.1);
        return true;
    default:
        return false;
    }
}

}
