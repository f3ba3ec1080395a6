/*
 * Sums the needle share of the three composition slots. For example, 50 percent of a mean of 2,
 * with a factor of 0.3 and 80 percent retained, adds 0.5 × 2 × 0.3 × 0.8 = 0.24.
 */
#include "calc/NeedleLoading.h"
#include "calc/AreaRecord.h"
#include "calc/FieldReads.h"
#include "calc/SpeciesParameterRows.h"

namespace brn::calc {

double NeedleLoading(const SpeciesParameterRows &foliage, const AreaRecord &area, double fine0to3Mean)
{
    // An unreadable retained percent counts as 0 and makes the whole loading 0.
    const double retained = NumberOrZero(area.value(QStringLiteral("NeedlesRetainedPercent")));
    double needles = 0;
    for (int slot = 1; slot <= 3; ++slot) {
        const std::optional<double> percent = ToNumber(area.value(QStringLiteral("SpeciesPercent%1").arg(slot)));
        if (!percent || *percent == 0)
            continue;
        const std::optional<int16_t> code = ToInt16(area.value(QStringLiteral("Species%1").arg(slot)));
        const std::optional<int16_t> dbh = ToInt16(area.value(QStringLiteral("Species%1DBH").arg(slot)));
        // A skipped slot's percent is not spread over the other slots.
        if (!code || !dbh)
            continue;
        const std::optional<double> factor = FoliageFactor(foliage, *code, *dbh);
        if (!factor)
            continue;
        const double term = (((*percent * 0.01) * fine0to3Mean) * *factor) * (retained * 0.01);
        needles = needles + term;
    }
    return needles;
}

}
