/*
 * Supplies the breaks as one set: when the first is 0, the other two are ignored, so 0, 8, 12
 * gives 6, 9, 20.
 */
#include "calc/PlanarClassBreaks.h"
#include "calc/FieldReads.h"

namespace brn::calc {

std::array<int16_t, 3> PlanarClassBreaks(const QVariant &break1, const QVariant &break2, const QVariant &break3)
{
    const int16_t first = Int16OrZero(break1);
    if (first == 0)
        return {6, 9, 20};
    return {first, Int16OrZero(break2), Int16OrZero(break3)};
}

}
