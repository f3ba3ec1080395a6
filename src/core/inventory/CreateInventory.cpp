/*
 * Replaces the current inventory with a new one and fills the window with its starting values.
 * CreateNewInventory takes a restore point, opens the new working copy, writes the fields and, for
 * a photo series, waits for the user's choice. Until the restore point is committed, a failed open
 * or a cancelled choice brings the previous inventory back. Later steps run through passOver, so a
 * failure in one does not undo the creation.
 */
#include "inventory/CreateInventory.h"
#include "inventory/AppState.h"
#include "inventory/InventoryAreaMapping.h"
#include "inventory/InventoryCaption.h"
#include "inventory/LifeCycleSupport.h"
#include "inventory/MainWindowServices.h"
#include "inventory/WorkingCopy.h"
#include "support/SettingsStore.h"
#include "support/UserDialogs.h"

#include <optional>

namespace brn {

namespace {

// Runs one step whose failure must not stop the creation.
template <typename Step>
void passOver(Step step)
{
    // Only what derives from std::exception is held back; anything else still reaches the caller.
    try {
        step();
    } catch (const std::exception &) {
    }
}

void writeNewInventoryFields(AppState &state, MainWindowServices &window)
{
    // The caller runs this whole function as one step, so a control that throws ends the filling
    // there. The two loads below have steps of their own, and the second runs even when the first
    // fails.
    for (const auto &[control, text] : NewInventoryAreaTexts(state)) {
        if (control == AreaControl::AgeClass)
            window.setAgeClassText(text);
        else
            window.setControlText(control, text);
    }
    if (state.gInventoryType != InventoryKind::PlanarIntercept)
        passOver([&] { LoadClassBreakControls(state); });   // the template's until a book's are chosen
    passOver([&] { LoadCompositionCodeTips(state); });
}

}

QList<std::pair<AreaControl, QString>> NewInventoryAreaTexts(const AppState &state)
{
    using C = AreaControl;
    const QString zero = QStringLiteral("0");
    const QString blank = QStringLiteral(" ");
    // The order of the list is the order in which the controls are set. It holds 21 pairs, or 24
    // for planar intercept, whose class breaks 6, 9 and 20 come from here instead of
    // LoadClassBreakControls.
    QList<std::pair<C, QString>> texts;
    if (state.gInventoryType == InventoryKind::PlanarIntercept)
        texts << std::pair{C::LrgeWdyBp1, QStringLiteral("6")} << std::pair{C::LrgeWdyBp2, QStringLiteral("9")}
              << std::pair{C::LrgeWdyBp3, QStringLiteral("20")};
    texts << std::pair{C::Org, state.settings ? state.settings->get(QStringLiteral("Org"), blank) : blank};
    for (C c : {C::SpPercent1, C::SpPercent2, C::SpPercent3})
        texts << std::pair{c, QString()};
    texts << std::pair{C::Needles, zero} << std::pair{C::AgeClass, QStringLiteral("Natural")} << std::pair{C::Acres, zero}
          << std::pair{C::AreaLocation, blank} << std::pair{C::Date, QString()};
    for (C c : {C::DBH1, C::DBH2, C::DBH3})
        texts << std::pair{c, zero};
    texts << std::pair{C::InventoryBy, blank};
    for (C c : {C::Percent1, C::Percent2, C::Percent3})
        texts << std::pair{c, zero};
    for (C c : {C::TranLen1, C::TranLen2, C::TranLen3, C::TranLen4})
        texts << std::pair{c, zero};
    texts << std::pair{C::ThreePlusLens, zero};
    return texts;
}

void ClosePhotoWindows(AppState &state)
{
    if (state.mainWindow)
        state.mainWindow->closePhotoWindows();
    // Runs with or without a window, so events already waiting are handled before the caller goes
    // on, in CreateNewInventory before DBOpen.
    processPendingEvents();
}

bool CreateNewInventory(AppState &state)
{
    // Declared before the restore point and so destroyed after it: changes stay suppressed while
    // the previous inventory is put back.
    SuppressChangeGuard suppress(state);
    // Kept until the new inventory is complete: a failure or a cancelled creation dialog
    // puts the previous inventory back.
    std::optional<InventoryRestorePoint> previous;
    try {
        previous.emplace(state);
        ClosePhotoWindows(state);
        DBOpen(state, true);
    } catch (const std::exception &failure) {
        // Put back before the message, so the previous inventory is in place while the user reads
        // it. If taking the restore point itself threw, there is nothing to reset.
        previous.reset();
        if (state.dialogs)
            state.dialogs->message(QStringLiteral("Error while creating New file:\r") + asError(failure).errorLine());
        return false;
    }

    MainWindowServices *window = state.mainWindow;
    if (!window) {
        previous->commit();
        return true;
    }
    passOver([&] { window->setCaption(InventoryCaption(state.gInventoryFile)); });
    passOver([&] { writeNewInventoryFields(state, *window); });
    passOver([&] { state.gRsInventoryArea.update(); });
    if (state.gInventoryType == InventoryKind::PhotoSeries) {
        bool chosen = false;
        // A dialog that throws leaves chosen false and counts as cancelled.
        passOver([&] { chosen = window->createPhotoSeriesDialog(); });
        if (!chosen) {
            // No half-made inventory stays behind the entrance dialog.
            previous->fieldsTouched();
            previous.reset();
            return false;
        }
        passOver([&] { LoadClassBreakControls(state); });   // the chosen book's breaks
    }
    // From here on the new inventory stays, even when setting up the window for its type fails.
    previous->commit();
    passOver([&] { window->setUpForInventoryType(); });
    return true;
}

}
