#include "photos/PhotoImages.h"
#include "inventory/AppState.h"
#include "inventory/SystemHelpers.h"
#include "mainwin/CommandsHelp.h"
#include "support/Error.h"
#include "support/ProgramFolder.h"
#include "support/UserDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace brn {

namespace {

bool photoFolderUnreachable(const QString &photoFolder)
{
    if (photoFolder.isEmpty() || QDir::isRelativePath(photoFolder))
        return false;
    const QFileInfo folder(photoFolder);
    return !folder.isDir() || !folder.isReadable();
}

bool endsWithSeparator(const QString &path)
{
    return path.endsWith(u'/') || path.endsWith(u'\\');
}

}

ImageLookup LookUpImage(const QString &path, const QString &photoFolder)
{
    if (photoFolderUnreachable(photoFolder))
        return ImageLookup::DriveNotReady;
    const QFileInfo file(path);
    return file.isFile() ? ImageLookup::Found : ImageLookup::Missing;
}

QImage ReadPicture(const QString &path, const QString &photoFolder)
{
    if (photoFolderUnreachable(photoFolder))
        throw Error(DriveNotReadyError, QStringLiteral("Device unavailable"));
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        throw Error(InvalidPictureError, QStringLiteral("Invalid picture: %1 (%2)").arg(path, reader.errorString()));
    return image;
}

QString PhotoFolderImagePath(const QString &photoDir, const QString &bookLabel, const QString &fileName)
{
    // A folder setting typed without its closing separator still names the folder.
    const QString folder = photoDir.isEmpty() || endsWithSeparator(photoDir) ? photoDir : photoDir + u'/';
    return folder + bookLabel + u'/' + fileName;
}

QString LocalImagePath(const ProgramFolder &folder, const QString &bookLabel, const QString &fileName)
{
    return folder.photoImagesFolder() + u'/' + bookLabel + u'/' + fileName;
}

QString PhotoFolderWarningText(const QString &photoDir)
{
    return QStringLiteral("The default drive/folder (") + photoDir.toUpper()
        + QStringLiteral(") that contains the photo images is not accessible.\r\r")
        + QStringLiteral("You can take the following actions: \r\r")
        + QStringLiteral(" 1. Insert the CD or Disk into the correct drive and press RETRY.\r")
        + QStringLiteral("     (CD may take a few seconds to become available after insertion.)\r")
        + QStringLiteral(" 2. Press MANAGE PHOTO SERIES to change the default photo directory.\r")
        + QStringLiteral(" 3. Press SEARCH LOCAL ONLY to skip looking in the default drive/folder\r")
        + QStringLiteral("     for the duration of this application session.");
}

QString SearchedPathsMessage(const PhotoSession &session)
{
    return QStringLiteral("The picture could not be found in the following locations: \r\r   ")
        + session.gPhotoPathDefault + QStringLiteral("\r   ") + session.gPhotoPathLocal
        + QStringLiteral("\r\rIf these are not correct use Vistorb to set the correct locations.");
}

QString ViewerMissingImageMessage(const QString &photoDir, const ProgramFolder &folder)
{
    return QStringLiteral("No Picture Available in:\r") + photoDir + QStringLiteral(" or\r") + folder.photoImagesFolder();
}

QString ViewerUnreadableImageMessage()
{
    return QStringLiteral("Can't load image\rCheck disk drive");
}

QString RetrievingImageText()
{
    return QStringLiteral("Retrieving Image...");
}

QString NoPictureText()
{
    return QStringLiteral("No Picture Available\rClick here for more information");
}

QString CannotLoadDataText()
{
    return QStringLiteral("Can't load data\rCheck disk drive");
}

void RunPhotoManagementTool(AppState &state)
{
    const QString tool = PhotoManagementToolPath(state.folder);
    const QString what = QStringLiteral("photo-management program");
    if (!QFileInfo(tool).isFile()) {
        if (state.dialogs)
            state.dialogs->message(CompanionProgramMissingMessage(what, tool), MsgButtons::Ok, MsgIcon::Information);
    } else {
        const RunResult run = RunAndWait(QStringLiteral("\"%1\"").arg(tool));
        if (!run.started && state.dialogs)
            state.dialogs->message(CompanionProgramFailedMessage(what, tool, run.error), MsgButtons::Ok,
                                   MsgIcon::Exclamation);
    }
    ReadPhotoDirSetting(state);
}

QStringList ViewerImageCandidates(const AppState &state, const PhotoSession &session, const QString &bookLabel,
                                  const QString &fileName)
{
    const QString inPhotoDir = PhotoFolderImagePath(state.gPhotoDir, bookLabel, fileName);
    const QString local = LocalImagePath(state.folder, bookLabel, fileName);
    QStringList candidates = session.gPhotoSource == PhotoSource::PhotoFoundInPhotoDir
        ? QStringList{inPhotoDir, local}
        : QStringList{local, inPhotoDir};
    if (session.gPhotoDirChoice == PhotoDirChoice::ChoiceSearchLocal && inPhotoDir != local)
        candidates.removeAll(inPhotoDir);
    return candidates;
}

}
