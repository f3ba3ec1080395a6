/*
 * Runs the loading calculation and guards the ways into the results. The entry points settle open
 * photo choices, validate, and then reach CalcLoading, which saves, calculates, draws the charts
 * and sets the result tabs. CalcLoading does not validate, so its callers must do that first. They
 * share gNeedsCalc: while it is false CalcLoading does nothing, and it is cleared only after a
 * finished calculation, so a stop at an earlier step leaves the work pending for the next try.
 */
#include "mainwin/CommandsCalc.h"
#include "calc/CalcInputs.h"
#include "calc/CalcInventoryLoadings.h"
#include "calc/CalcResult.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"
#include "inventory/SystemHelpers.h"
#include "mainwin/CommandWindow.h"
#include "mainwin/CommandsFile.h"
#include "photos/PendingPhotoChoices.h"
#include "support/UserDialogs.h"
#include "validate/ValidateData.h"

#include <QCoreApplication>
#include <optional>


namespace brn {

namespace {

const QString CalculatingLoading = QStringLiteral("Calculating Loading");
constexpr int FirstPagePlots = 10;
constexpr int ChartSets = 5;
constexpr int SummaryTab = 0;
constexpr int ResultsTopTab = 1;

// The hourglass and the status text while the calculation runs, taken back on every way out.
struct BusyCalculating {
    explicit BusyCalculating(AppState &s) : state(s)
    {
        if (state.mainWindow)
            state.mainWindow->setBusy(true);
        ShowStatus(state, StatusMode::StatusInfo, CalculatingLoading);
    }
    ~BusyCalculating()
    {
        if (state.mainWindow)
            state.mainWindow->setBusy(false);
        ShowStatus(state, StatusMode::StatusClear, QString());
    }
    AppState &state;
};

// Results about to be shown are calculated first when a calculation is pending.
PhotoChoiceStep showingStep(const AppState &state)
{
    return state.gNeedsCalc ? PhotoChoiceStep::Calculating : PhotoChoiceStep::Showing;
}

void reportStopped(AppState &state, const CalcResult &result)
{
    if (!state.dialogs)
        return;
    // An age class out of range carries its own message and is shown without an error icon; other
    // stops are shown as critical errors with the cause, where there is one.
    if (result.outcome == CalcResult::Outcome::AgeClassOutOfRange) {
        state.dialogs->message(result.message, MsgButtons::Ok, MsgIcon::None, QCoreApplication::applicationName());
        return;
    }
    const QString cause = result.error ? result.error->errorLine() : QStringLiteral("Error: unknown");
    state.dialogs->message(QStringLiteral("Error while calculating loadings:\r") + cause, MsgButtons::Ok, MsgIcon::Critical);
}

}

QList<ResultTabState> ResultTabStates(int plotCount, InventoryKind type, bool logLengths)
{
    // One plot gives tabs 5 to 7 disabled, two plots enable them.
    const bool statistics = plotCount >= 2;
    return {{3, type == InventoryKind::PlanarIntercept && logLengths},
            {4, true},
            {5, statistics},
            {6, statistics},
            {7, statistics}};
}

CalcLoadingOutcome CalcLoading(AppState &state, CommandWindow &window)
{
    if (!state.gNeedsCalc)
        return CalcLoadingOutcome::NotPending;
    // Saved before anything is calculated, so a failed save returns with gNeedsCalc still set and
    // the old results untouched.
    if (!SaveCommand(state))
        return CalcLoadingOutcome::SaveFailed;

    // Declared outside the block below, so the message about it appears after the busy state has
    // been taken back.
    std::optional<Error> chartFailure;
    {
        BusyCalculating busy(state);
        const CalcInputs inputs = ReadCalcInputs(*state.mainWindow);
        const CalcResult result = CalcInventoryLoadings(state, inputs);
        if (!result.done()) {
            reportStopped(state, result);
            return CalcLoadingOutcome::Stopped;
        }
        state.gNeedsCalc = false;

        // The results are stored: a chart that cannot be drawn is reported once the
        // calculation is complete, and does not leave it half-marked.
        window.resetChartPaging();
        for (int set = 1; set <= ChartSets; ++set) {
            try {
                window.drawResultCharts(set, 1, FirstPagePlots);
            } catch (const Error &e) {
                // Only the first failure is kept, and the loop goes on: if sets 2 and 4 fail, sets
                // 1, 3 and 5 are still drawn and the user sees one message, about set 2.
                if (!chartFailure)
                    chartFailure = e;
            } catch (const std::exception &e) {
                if (!chartFailure)
                    chartFailure = Error(ErrorNumber::Database, QString::fromLocal8Bit(e.what()));
            }
        }

        // A closed plot recordset counts as 0 plots, which disables the statistics tabs.
        const int plots = state.gRsPlot.isOpen() ? state.gRsPlot.recordCount() : 0;
        for (const ResultTabState &tab : ResultTabStates(plots, state.gInventoryType, inputs.logLengthsTicked()))
            window.setResultTabEnabled(tab.tab, tab.enabled);
    }
    state.gNeedsCalc = false;
    state.mainWindow->setCalcEnabled(false);
    if (chartFailure && state.dialogs)
        state.dialogs->message(QStringLiteral("Error while drawing the result charts:\r") + chartFailure->errorLine(),
                               MsgButtons::Ok, MsgIcon::Exclamation);
    return CalcLoadingOutcome::Done;
}

CalcLoadingOutcome CalculateCommand(AppState &state, CommandWindow &window)
{
    // Settled before the validation, so what is checked is what gets calculated.
    if (!SettlePhotoChoices(state, PhotoChoiceStep::Calculating))
        return CalcLoadingOutcome::Stopped;
    state.gSuppressChange = true;
    // A true result means errors were found. This return leaves gSuppressChange set on purpose,
    // unlike the ways out below.
    if (ValidateData(state, window.errorList()))
        return CalcLoadingOutcome::Stopped;
    CalcLoadingOutcome outcome = CalcLoadingOutcome::Stopped;
    try {
        outcome = CalcLoading(state, window);
    } catch (...) {
        state.gSuppressChange = false;
        throw;
    }
    state.gSuppressChange = false;
    return outcome;
}

bool CalculateIfPending(AppState &state, CommandWindow &window)
{
    // A choice not accepted yet shows in the plot rows but not in the results: settled
    // first, whether or not a calculation is pending, so the two never disagree.
    if (!SettlePhotoChoices(state, showingStep(state)))
        return false;
    // With nothing pending the results already match the data, so validation is skipped.
    if (!state.gNeedsCalc)
        return true;
    if (ValidateData(state, window.errorList()))
        return false;
    return CalcLoading(state, window) == CalcLoadingOutcome::Done;
}

bool ResultsTabSwitch(AppState &state, CommandWindow &window, int to)
{
    // Only the switch to the results can be refused; any other tab is allowed at once.
    if (to != ResultsTopTab)
        return true;
    if (!SettlePhotoChoices(state, showingStep(state)))
        return false;
    if (!state.gNeedsCalc)
        return true;
    if (ValidateData(state, window.errorList()))
        return false;
    window.selectResultsPage(SummaryTab);
    window.setTotalChartVisible(false);
    CalcLoadingOutcome outcome = CalcLoadingOutcome::Stopped;
    try {
        outcome = CalcLoading(state, window);
    } catch (...) {
        // The chart was hidden for the redraw, so it must be shown again before the exception
        // leaves, or it would stay hidden.
        window.setTotalChartVisible(true);
        throw;
    }
    window.setTotalChartVisible(true);
    return outcome == CalcLoadingOutcome::Done;
}

}
