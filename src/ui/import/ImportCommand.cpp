#include "import/ImportCommand.h"
#include "import/ImportDialog.h"
#include "import/ImportErrorPreview.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"
#include "mainwin/CommandsFile.h"
#include "support/Error.h"
#include "support/UserDialogs.h"

#include <QCoreApplication>

namespace brn {

void RunImportCommand(AppState &state, QWidget *parent)
{
    if (state.gInventoryType != InventoryKind::PlanarIntercept || !state.gRsPlot.isOpen())
        return;
    if (!ConfirmImportIntoPlots(state))
        return;
    ImportErrorPreview preview(state, parent);
    ImportDialog dialog(state, preview, parent);
    dialog.exec();
    MainWindowServices *window = state.mainWindow;
    if (!window || !state.gRsPlot.isOpen())
        return;
    try {
        if (dialog.outcome() == ImportOutcome::Imported) {
            // The window shows the imported inventory as after opening one: its layout with
            // the composition left to allocate, and both grids on the plot now current.
            window->setUpForInventoryType();
            window->bindPlotGrid(&state.gRsPlot);
        } else if (state.gRsPlot.recordCount() >= 1) {
            window->syncGrids();
        }
    } catch (const Error &e) {
        state.dialogs->message(QStringLiteral("The 3.1+ pieces could not be shown again:\r") + e.errorLine(),
                               MsgButtons::Ok, MsgIcon::Exclamation, QCoreApplication::applicationName());
    }
}

}
