#include "inventory/WorkingCopy.h"
#include "inventory/AppState.h"
#include "inventory/DatabaseFiles.h"
#include "inventory/MainWindowServices.h"
#include "support/Error.h"
#include "support/FileOps.h"
#include "support/UserDialogs.h"

#include <QFile>
#include <QFileInfo>

namespace brn {

const char *const InventoryAreaSql = "select * from InventoryArea;";
const char *const PlotSql = "select * from Plot ORDER BY PlotNumber asc;";

void openWorkingCopy(Connection &connection, const QString &path)
{
    if (const QString refusal = ownFileRefusal(path); !refusal.isEmpty())
        throw Error(ErrorNumber::PermissionDenied, refusal);
    connection.open(path);
    connection.exec(QStringLiteral("PRAGMA synchronous = OFF"));
}

void DBOpen(AppState &state, bool newInventory)
{
    const QString source = newInventory ? state.folder.templatePath() : state.gInventoryFile;
    if (!QFileInfo(source).isFile())
        throw Error(ErrorNumber::FileNotFound, QStringLiteral("File not found: %1").arg(source));

    const std::optional<FileIdentity> identity = FileIdentity::of(source);

    // Copied first, so a failure leaves the open inventory and its working copy alone; what
    // is open closes only once the copy is whole, just before the copy takes its place.
    const auto closeOpenCopy = [&state](const QString &newCopy) {
        state.gRsMaterial3Plus.close();
        state.gRsPlot.close();
        state.gRsInventoryArea.close();
        state.gConnInventory.close();
        // A journal of the replaced copy (a run killed mid-write) would be rolled into the new one.
        RemoveDatabaseSideFiles(state.gWorkDbPath);
        QFile(newCopy).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    };
    QString error;
    if (!replaceOwnFile(source, state.gWorkDbPath, &error, FlushToDisk::No, closeOpenCopy))
        throw Error(ErrorNumber::PathFileAccess, error);

    state.gSuppressChange = true;
    openWorkingCopy(state.gConnInventory, state.gWorkDbPath);
    // The copy holds the bytes checked or saved before only when the file did not change
    // from before the copy to after it.
    const bool unchanged = identity && identity == FileIdentity::of(source);
    CheckedFiles &known = state.checkedFiles();
    if (!unchanged || !known.isSound(identity)) {
        if (const QString damage = DatabaseDamage(state.gConnInventory); !damage.isEmpty()) {
            state.gConnInventory.close();
            throw Error(ErrorNumber::Database,
                        QStringLiteral("%1 is damaged and cannot be opened (%2).").arg(source, damage));
        }
        if (unchanged)
            known.rememberSound(identity);
    }
    state.inventoryFileSeen = newInventory ? std::nullopt : SeenInventoryFile(source, identity);
    state.workingCopyTemplate.reset();
    if (newInventory)
        state.workingCopyTemplate = identity;
    else if (unchanged)
        state.workingCopyTemplate = known.completeAgainst(identity);
    state.gRsInventoryArea.open(state.gConnInventory, QString::fromLatin1(InventoryAreaSql));
    state.gRsPlot.open(state.gConnInventory, QString::fromLatin1(PlotSql));
    if (state.mainWindow)
        state.mainWindow->bindPlotGrid(&state.gRsPlot);
}

void CloseInventory(AppState &state)
{
    try {
        if (!state.gConnInventory.isOpen())
            return;
        state.gRsMaterial3Plus.close();
        state.gRsPlot.close();
        state.gRsInventoryArea.close();
        state.gConnInventory.close();
    } catch (const Error &e) {
        if (state.dialogs)
            state.dialogs->message(QStringLiteral("Error while closing file(CloseInventory): \r") + e.errorLine());
    }
}

}
