/*
 * Runs the dialogs that pick an inventory file and settles the path they yield. The kind in
 * gInventoryType decides filters, proposed names and extensions through the small helpers, so it
 * must be set before a dialog is shown. Each dialog fills a FileDialogRequest, hands it to
 * state.dialogs and reads the choice back from the same request; without state.dialogs the outcome
 * counts as a cancel. Opening also turns down a file on an optical volume or a read-only one
 * before gInventoryFile changes.
 */
#include "inventory/InventoryFileDialogs.h"
#include "inventory/AppState.h"
#include "support/Error.h"
#include "support/FileOps.h"
#include "support/PathParts.h"
#include "support/UserDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace brn {

namespace {

// Everything but PlanarIntercept counts as photo series, so InventoryKind::None gets the photo
// series names and filters too.
bool isPhotoSeries(InventoryKind kind)
{
    return kind != InventoryKind::PlanarIntercept;
}

QString versionThreeExtension(InventoryKind kind)
{
    return isPhotoSeries(kind) ? QStringLiteral(".ks3") : QStringLiteral(".ki3");
}

QString openFilter(InventoryKind kind)
{
    return isPhotoSeries(kind)
        ? QStringLiteral("Photo Series Files(*.ks3)|*.ks3|Photo Series V2 Files(*.kps)|*.kps")
        : QStringLiteral("Planar Intercept Files(*.ki3)|*.ki3|Planar Intercept V2 Files(*.kpi)|*.kpi");
}

QString saveFilter(InventoryKind kind)
{
    return isPhotoSeries(kind) ? QStringLiteral("Photo Series Files(*.ks3)|*.ks3")
                               : QStringLiteral("Planar Intercept Files(*.ki3)|*.ki3");
}

// Either sign is enough: the file system type, compared in lower case, or a device name that
// starts with /dev/sr.
bool isOpticalVolume(const QStorageInfo &volume)
{
    const QByteArray type = volume.fileSystemType().toLower();
    return type == "iso9660" || type == "udf" || volume.device().startsWith("/dev/sr");
}

}

QString DefaultNewFileName(InventoryKind kind, const QString &folder)
{
    const QString stem = isPhotoSeries(kind) ? QStringLiteral("Photo") : QStringLiteral("Intercept");
    const QString extension = versionThreeExtension(kind);
    const QDir dir(folder);
    QString name;
    // Takes the first free number: with Photo1.ks3 and Photo2.ks3 in the folder the result is
    // Photo3.ks3, and a gap left by a deleted file is filled first.
    for (int n = 1; n <= 32767; ++n) {
        name = stem + QString::number(n) + extension;
        if (!QFileInfo::exists(dir.filePath(name)))
            break;
    }
    // Every name taken: the last one is proposed and the replace question guards it.
    return name;
}

QString EnsureInventoryExtension(InventoryKind kind, const QString &path)
{
    const QString extension = versionThreeExtension(kind);
    // Only the last four characters count: "plot.KS3" stays as it is, while "plot.kps" becomes
    // "plot.kps.ks3" for a photo series.
    if (path.right(4).compare(extension, Qt::CaseInsensitive) == 0)
        return path;
    return path + extension;
}

QString FindCDROMDrive()
{
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && isOpticalVolume(volume)) {
            QString root = volume.rootPath();
            // The root "/" ends in the slash already; other mount points get one, so a file name
            // can be appended directly.
            if (!root.endsWith(u'/'))
                root += u'/';
            return root;
        }
    return QString();
}

bool IsOnCDROM(const QString &path)
{
    // Asks about the folder holding the file, so the file itself need not exist. A volume that is
    // not valid counts as not optical.
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    return volume.isValid() && isOpticalVolume(volume);
}

int ShowOpenDialog(AppState &state)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open Existing File");
    request.filter = openFilter(state.gInventoryType);
    request.initialFolder = state.folder.dataFolder();
    request.mustExist = true;
    if (!state.dialogs || !state.dialogs->openFile(request))
        return ErrorNumber::DialogCancelled;
    if (IsOnCDROM(request.fileName)) {
        state.dialogs->message(QStringLiteral("You cannot open a file stored on a CD-ROM.\r"
                                              "Copy the file to the computer's hard drive\r"
                                              "and open it from there."),
                               MsgButtons::Ok, MsgIcon::Exclamation);
        return ErrorNumber::DialogCancelled;
    }
    if (isReadOnlyFile(request.fileName)) {
        // Edits could never be saved back into a read-only file.
        state.dialogs->message(request.fileName + QStringLiteral("\rThis file is read-only.\r"
                                                                 "Choose a file that can be changed."),
                               MsgButtons::Ok, MsgIcon::Exclamation);
        return ErrorNumber::DialogCancelled;
    }
    // Reached only after both refusals above, so a refused choice leaves the earlier file name in
    // place.
    state.gInventoryFile = request.fileName;
    return 0;
}

int ShowNewFileDialog(AppState &state)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Create New File, Save as ...");
    request.filter = saveFilter(state.gInventoryType);
    request.initialFolder = state.folder.dataFolder();
    request.fileName = DefaultNewFileName(state.gInventoryType, request.initialFolder);
    // mid(1) drops the dot: ".ks3" gives the suffix "ks3".
    request.defaultSuffix = versionThreeExtension(state.gInventoryType).mid(1);
    if (!state.dialogs || !state.dialogs->saveFile(request))
        return ErrorNumber::DialogCancelled;
    // The same extension rule as Save As, so a name typed without it is still an inventory.
    state.gInventoryFile = EnsureInventoryExtension(state.gInventoryType, request.fileName);
    return 0;
}

int ShowSaveAsDialog(AppState &state, QString &path)
{
    QString proposed = state.gInventoryFile;
    const QString oldExtension = isPhotoSeries(state.gInventoryType) ? QStringLiteral(".kps") : QStringLiteral(".kpi");
    // Cuts the three letters after the dot and puts the new ones there: "plot.kps" becomes
    // "plot.ks3". Other names are proposed unchanged.
    if (proposed.right(4).compare(oldExtension, Qt::CaseInsensitive) == 0)
        proposed = proposed.left(proposed.size() - 3) + versionThreeExtension(state.gInventoryType).mid(1);

    FileDialogRequest request;
    request.title = QStringLiteral("Save File as ...");
    request.filter = saveFilter(state.gInventoryType);
    request.filterIndex = 1;
    request.initialFolder = state.folder.dataFolder();
    request.fileName = proposed;
    request.defaultSuffix = versionThreeExtension(state.gInventoryType).mid(1);
    const bool chosen = state.dialogs && state.dialogs->saveFile(request);
    // path is written after a cancel too, so a caller must go by the return value before using it.
    path = EnsureInventoryExtension(state.gInventoryType, request.fileName);
    return chosen ? 0 : ErrorNumber::DialogCancelled;
}

}
