#pragma once
#include <QVariant>
#include <array>
#include <cstdint>

namespace brn::calc {

// The breaks B1..B3 (inches) a planar-intercept run sorts its 3.1+ pieces by: Lrgebrk1..3
// as whole numbers (one that cannot be read is 0), or 6, 9 and 20 when the first is 0.
// Every caption over planar-intercept results names the classes of these breaks.
std::array<int16_t, 3> PlanarClassBreaks(const QVariant &break1, const QVariant &break2, const QVariant &break3);

}
