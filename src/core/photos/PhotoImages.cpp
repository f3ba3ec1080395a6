/*
 * Works out where a photo's picture may lie, checks that it really lies inside its folder, reads
 * it, and supplies the texts shown while loading or when that fails. There are two places: the
 * photo folder from the settings and the program's own images folder, each with a subfolder per
 * book label. The viewer's candidate list orders these two by where the session found photos and
 * by the user's choice to search locally. Lookup reports its result as a value, whereas reading
 * throws an error whose number separates an unreachable folder from a bad picture.
 */
#include "photos/PhotoImages.h"
#include "inventory/AppState.h"
#include "photos/PhotoPrograms.h"
#include "support/Error.h"
#include "support/ProgramFolder.h"
#include "support/UserDialogs.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brn {

namespace {

// An empty or relative setting is never reported as unreachable; only an absolute path is tested,
// and it must be a readable folder.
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

// Both paths must already be canonical. The slash added to the root keeps /photos2/a.jpg from
// passing as inside /photos; a root that already ends with one, such as /, is used as it is. An
// empty path, which is what Qt gives for a file that does not exist, is outside.
bool underRoot(const QString &path, const QString &root)
{
    return !path.isEmpty() && !root.isEmpty() && path.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

// The bytes of a regular file. The file is opened without waiting (a FIFO or a device
// would block a plain open) and refused unless the opened file is a regular one.
QByteArray readRegularFile(const QString &path)
{
    // Only builds the error; each caller has to throw what it returns.
    auto refuse = [&path](const QString &why) {
        return Error(InvalidPictureError, QStringLiteral("Invalid picture: %1 (%2)").arg(path, why));
    };
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw refuse(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    // The check is made on the open descriptor, not on the path, so it holds for the very file
    // that is read afterwards.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw refuse(QStringLiteral("not a regular file"));
    }
    QFile file;
    // Once this succeeds the QFile owns the descriptor and closes it. Until then each way out has
    // to close it by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw refuse(file.errorString());
    }
#else
    if (!QFileInfo(path).isFile())
        throw refuse(QStringLiteral("not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw refuse(file.errorString());
#endif
    const QByteArray bytes = file.readAll();
    // readAll reports a failure only through the error state, so without this test a partly read
    // file would pass as complete.
    if (file.error() != QFileDevice::NoError)
        throw refuse(file.errorString());
    return bytes;
}

}

bool ImageInsideFolder(const QString &path, const QString &folder)
{
    // An empty photo folder setting names the current folder, as the joined paths do.
    const QString root = QFileInfo(folder.isEmpty() ? QStringLiteral(".") : folder).canonicalFilePath();
    // Canonical paths have links and ".." resolved, so a link in the folder that points to a file
    // elsewhere counts as outside.
    return underRoot(QFileInfo(path).canonicalFilePath(), root);
}

// The folder is tested first, so an absent drive is told apart from an absent file. A file that
// exists but lies outside the folder is reported as Missing.
ImageLookup LookUpImage(const QString &path, const QString &folder, bool mayBeUnreachable)
{
    if (mayBeUnreachable && photoFolderUnreachable(folder))
        return ImageLookup::DriveNotReady;
    const QFileInfo file(path);
    return file.isFile() && ImageInsideFolder(path, folder) ? ImageLookup::Found : ImageLookup::Missing;
}

// Throws DriveNotReadyError when the folder cannot be reached and InvalidPictureError for a file
// that cannot be read or decoded; the returned image is never null.
QImage ReadPicture(const QString &path, const QString &photoFolder)
{
    if (photoFolderUnreachable(photoFolder))
        throw Error(DriveNotReadyError, QStringLiteral("Device unavailable"));
    QByteArray bytes = readRegularFile(path);
    // The buffer refers to these bytes without copying them, so they must live until the reader is
    // done.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLatin1());
    // The content decides the format, so a PNG file named .jpg still loads despite the suffix
    // given above.
    reader.setDecideFormatFromContent(true);
    // Applies the orientation stored in the picture, so that it comes out upright.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        throw Error(InvalidPictureError, QStringLiteral("Invalid picture: %1 (%2)").arg(path, reader.errorString()));
    return image;
}

// With the folder D:/Photos, the label Book1 and the file a.jpg this gives D:/Photos/Book1/a.jpg,
// with or without a closing slash in the setting. An empty setting gives Book1/a.jpg, relative to
// the current folder.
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
    return QStringLiteral("The default drive/folder (") + photoDir
        + QStringLiteral(") that contains the photo images is not accessible.\r\r")
        + QStringLiteral("You can take the following actions: \r\r")
        + QStringLiteral(" 1. Insert the CD or Disk into the correct drive and press RETRY.\r")
        + QStringLiteral("     (CD may take a few seconds to become available after insertion.)\r")
        + QStringLiteral(" 2. Press MANAGE PHOTO SERIES to change the default photo directory.\r")
        + QStringLiteral(" 3. Press SEARCH LOCAL ONLY to skip looking in the default drive/folder\r")
        + QStringLiteral("     for the duration of this application session.");
}

// Shows the two paths as the session holds them at the time of the call, so they have to be set
// before.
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

// The list is in the order to try and can be empty. A file that does not exist stays in it, so the
// caller must expect a candidate to fail.
QStringList ViewerImageCandidates(const AppState &state, const PhotoSession &session, const QString &bookLabel,
                                  const QString &fileName)
{
    const QString inPhotoDir = PhotoFolderImagePath(state.gPhotoDir, bookLabel, fileName);
    const QString local = LocalImagePath(state.folder, bookLabel, fileName);
    QStringList candidates = session.gPhotoSource == PhotoSource::PhotoFoundInPhotoDir
        ? QStringList{inPhotoDir, local}
        : QStringList{local, inPhotoDir};
    // When both places are the same path, removing it would drop the local one as well, hence the
    // comparison.
    if (session.gPhotoDirChoice == PhotoDirChoice::ChoiceSearchLocal && inPhotoDir != local)
        candidates.removeAll(inPhotoDir);
    // A place that is there but lies outside its folder is not looked at.
    if (QFileInfo::exists(inPhotoDir) && !ImageInsideFolder(inPhotoDir, state.gPhotoDir))
        candidates.removeAll(inPhotoDir);
    if (QFileInfo::exists(local) && !ImageInsideFolder(local, state.folder.photoImagesFolder()))
        candidates.removeAll(local);
    return candidates;
}

}
