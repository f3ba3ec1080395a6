#pragma once
#include "inventory/ChangedInventoryFile.h"
#include "inventory/CheckedFiles.h"
#include "inventory/Connection.h"
#include "inventory/InventoryKind.h"
#include "inventory/Recordset.h"
#include "inventory/StructureCompleteness.h"
#include "support/FileIdentity.h"
#include "support/PrivateTempFolder.h"
#include "support/ProgramFolder.h"

#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace brn {

class MainWindowServices;
class UserDialogs;
class SettingsStore;
class ReportFrame;

// The program's shared state: the connections, recordsets and flags that every
// subsystem reads, kept in one object that is handed to whoever needs it.
struct AppState {
    // The folder of this run's own working copy, where the program folder's could no longer
    // be written (see KeepWritableWorkingCopy); it goes last, after every connection.
    std::unique_ptr<PrivateTempFolder> ownWorkingFolder;

    InventoryKind gInventoryType = InventoryKind::None;

    Connection gConnInventory;      // on the working copy
    Recordset gRsInventoryArea;     // "select * from InventoryArea;"
    Recordset gRsPlot;              // "select * from Plot ORDER BY PlotNumber asc;"
    Recordset gRsMaterial3Plus;     // the current plot's 3.1+ pieces

    Connection gConnLookup;
    Recordset gRsSpecies;           // species in use, by text
    Recordset gRsAgeClass;
    Connection gConnPhoto;

    QString gInventoryFile;
    QString gWorkDbPath;
    QString gLookupDbPath;
    QString gPhotoDir;
    int gLargeClassCount = 4;
    bool gNeedsCalc = false;
    bool gSuppressChange = false;
    // The inventory the working copy was last loaded from, so a failed create or open
    // can put it back (set by the file routines).
    QString loadedInventoryFile;
    InventoryKind loadedInventoryType = InventoryKind::None;
    // The file the working copy was loaded from or last saved to, as it was then; none for
    // a new inventory not saved yet.
    std::optional<InventoryFileSeen> inventoryFileSeen;
    // The template as last read by the structure check, read again when the file changes.
    std::optional<TemplateStructure> templateStructure;
    // The template the working copy's structure is complete against (the file it was made
    // from passed the check against it), so the file Save writes from it is complete too.
    std::optional<FileIdentity> workingCopyTemplate;

    ProgramFolder folder;
    MainWindowServices *mainWindow = nullptr;
    UserDialogs *dialogs = nullptr;
    SettingsStore *settings = nullptr;
    ReportFrame *reports = nullptr;   // the report document frame, set by the window

    // The inventory files known to be sound or complete, in this session and, through the
    // settings store, earlier ones.
    CheckedFiles &checkedFiles()
    {
        knownFiles.useStore(settings);
        return knownFiles;
    }
    CheckedFiles knownFiles;

    // Points every path at a program folder.
    void useProgramFolder(const QString &path)
    {
        folder = ProgramFolder(path);
        gWorkDbPath = folder.workDbPath();
        gLookupDbPath = folder.lookupPath();
    }
};

}
