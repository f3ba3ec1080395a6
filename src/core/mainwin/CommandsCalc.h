#pragma once
#include "inventory/InventoryKind.h"

#include <QList>
#include <QString>

namespace brn {

struct AppState;
class CommandWindow;

enum class CalcLoadingOutcome {
    NotPending,   // nothing to do, nothing saved
    SaveFailed,   // the save before the calculation failed: nothing calculated, still pending
    Stopped,      // the calculation refused or failed: reported, still pending
    Done,
};

// The result tabs' enabled states after a calculation: tab 3 (piece count) for a
// planar-intercept inventory with log lengths, tab 4 (live) always, tabs 5 to 7
// (statistics) from two plots on. Tabs 0 to 2 are not touched.
struct ResultTabState {
    int tab;
    bool enabled;
    bool operator==(const ResultTabState &) const = default;
};
QList<ResultTabState> ResultTabStates(int plotCount, InventoryKind type, bool logLengths);

// Saves, calculates, draws the first chart page and enables the result tabs, then marks
// the inventory calculated. Does nothing while no calculation is pending. A failed save
// or calculation leaves the calculation pending.
CalcLoadingOutcome CalcLoading(AppState &state, CommandWindow &window);

// The Calculate command: validation first; errors stop it (gSuppressChange then stays set
// until the main window is activated again, when the error window closes).
CalcLoadingOutcome CalculateCommand(AppState &state, CommandWindow &window);

// The step before a loading report or graph sheet: settles photo choices not accepted yet,
// then validates and calculates when a calculation is pending. True when the results are
// current.
bool CalculateIfPending(AppState &state, CommandWindow &window);

// The switch of the top tabs to tab `to`. To the results, photo choices not accepted yet
// are settled first. False cancels the switch (choices left pending, validation errors or
// a calculation that did not complete); the data-entry tab is then to stay shown.
bool ResultsTabSwitch(AppState &state, CommandWindow &window, int to);

}
