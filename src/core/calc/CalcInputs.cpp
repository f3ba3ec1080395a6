/*
 * Copies the calculation's inputs out of the window's controls into a plain struct.
 */
#include "calc/CalcInputs.h"
#include "inventory/MainWindowServices.h"
#include "support/VbConversions.h"

namespace brn {

CalcInputs ReadCalcInputs(const MainWindowServices &window)
{
    CalcInputs inputs;
    const int position = window.ageClassPosition();
    // A position of 0 or less leaves the optional empty, so the stored AgeClass stands.
    if (position > 0)
        inputs.ageClassPosition = position;
    inputs.useChinkapin = window.useChinkapin();
    inputs.logLengthsCheckValue = static_cast<int>(vb::Val(window.controlText(AreaControl::ThreePlusLens)));
    inputs.threePlusTransectText = window.controlText(AreaControl::TranLen4);
    return inputs;
}

}
