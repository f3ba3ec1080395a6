#pragma once
#include "support/Error.h"

namespace brn::calc {

// An inventory without plots has no means: the calculation stops before it writes anything.
inline Error NoPlotsError()
{
    constexpr int DivisionByZero = 11;
    return Error(DivisionByZero, QStringLiteral("There are no plots to calculate."));
}

}
