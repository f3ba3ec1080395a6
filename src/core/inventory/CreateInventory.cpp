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
    try {
        step();
    } catch (const std::exception &) {
    }
}

void writeNewInventoryFields(AppState &state, MainWindowServices &window)
{
    using C = AreaControl;
    const QString zero = QStringLiteral("0");
    const QString blank = QStringLiteral(" ");
    if (state.gInventoryType == InventoryKind::PlanarIntercept) {
        window.setControlText(C::LrgeWdyBp1, QStringLiteral("6"));
        window.setControlText(C::LrgeWdyBp2, QStringLiteral("9"));
        window.setControlText(C::LrgeWdyBp3, QStringLiteral("20"));
    } else {
        passOver([&] { LoadClassBreakControls(state); });   // the template's until a book's are chosen
    }
    window.setControlText(C::Org, state.settings ? state.settings->get(QStringLiteral("Org"), blank) : blank);
    for (C c : {C::SpPercent1, C::SpPercent2, C::SpPercent3})
        window.setControlText(c, QString());
    passOver([&] { LoadCompositionCodeTips(state); });
    window.setControlText(C::Needles, zero);
    window.setAgeClassText(QStringLiteral("Natural"));
    window.setControlText(C::Acres, zero);
    window.setControlText(C::AreaLocation, blank);
    window.setControlText(C::Date, QString());
    for (C c : {C::DBH1, C::DBH2, C::DBH3})
        window.setControlText(c, zero);
    window.setControlText(C::InventoryBy, blank);
    for (C c : {C::Percent1, C::Percent2, C::Percent3})
        window.setControlText(c, zero);
    for (C c : {C::TranLen1, C::TranLen2, C::TranLen3, C::TranLen4})
        window.setControlText(c, zero);
    window.setControlText(C::ThreePlusLens, zero);
}

}

void ClosePhotoWindows(AppState &state)
{
    if (state.mainWindow)
        state.mainWindow->closePhotoWindows();
    processPendingEvents();
}

bool CreateNewInventory(AppState &state)
{
    SuppressChangeGuard suppress(state);
    // Kept until the new inventory is complete: a failure or a cancelled creation dialog
    // puts the previous inventory back.
    std::optional<InventoryRestorePoint> previous;
    try {
        previous.emplace(state);
        ClosePhotoWindows(state);
        DBOpen(state, true);
    } catch (const std::exception &failure) {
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
        passOver([&] { chosen = window->createPhotoSeriesDialog(); });
        if (!chosen) {
            // No half-made inventory stays behind the entrance dialog.
            previous->fieldsTouched();
            previous.reset();
            return false;
        }
        passOver([&] { LoadClassBreakControls(state); });   // the chosen book's breaks
    }
    previous->commit();
    passOver([&] { window->setUpForInventoryType(); });
    return true;
}

}
