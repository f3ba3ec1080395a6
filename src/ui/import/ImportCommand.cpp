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
    if (state.gRsPlot.isOpen() && state.gRsPlot.recordCount() >= 1 && state.mainWindow) {
        try {
            state.mainWindow->syncGrids();
        } catch (const Error &e) {
            state.dialogs->message(QStringLiteral("The 3.1+ pieces could not be shown again:\r") + e.errorLine(),
                                   MsgButtons::Ok, MsgIcon::Exclamation, QCoreApplication::applicationName());
        }
    }
}

}
