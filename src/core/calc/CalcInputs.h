#pragma once
#include <QString>
#include <optional>

namespace brn {

class MainWindowServices;

// What the calculation reads of the main window's inventory-parameter block. The window
// fills it from its controls right before the calculation runs.
struct CalcInputs {
    // The age-class list's selected entry read as an integer (its 1-based position);
    // none when no entry is selected, and the stored AgeClass stands.
    std::optional<int> ageClassPosition;
    // The hidden "Use Chinkapin" option; off means "Use Mixed".
    bool useChinkapin = true;
    // Value of the log-lengths check box: 1 ticked, 0 not ticked, 2 grayed.
    int logLengthsCheckValue = 0;
    // Text of the 3.1+ transect-length box.
    QString threePlusTransectText;

    bool logLengthsTicked() const { return logLengthsCheckValue == 1; }
};

// Reads the four inputs from the main window's controls.
CalcInputs ReadCalcInputs(const MainWindowServices &window);

}
