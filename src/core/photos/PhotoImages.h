#pragma once
#include "photos/PhotoTypes.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace brn {

struct AppState;
class ProgramFolder;

// Error number of a look-up or read on a drive that is not there or not ready.
constexpr int DriveNotReadyError = 52;
// Error number of a file that exists but is no picture.
constexpr int InvalidPictureError = 481;

enum class ImageLookup { Found, Missing, DriveNotReady };

// Whether the file or folder at path exists and lies inside folder once ".." and links
// are resolved. Book labels and file names come from the photo database and must not
// lead an image look-up anywhere else.
bool ImageInsideFolder(const QString &path, const QString &folder);

// Looks an image file up in one of the image folders: Found only for a regular file
// (links followed) inside `folder`. With mayBeUnreachable (the photo folder), a folder
// given as an absolute path that is not an accessible folder (a disc or share that is not
// mounted) answers DriveNotReady; a relative one is always reachable, like a folder on
// the current drive.
ImageLookup LookUpImage(const QString &path, const QString &folder, bool mayBeUnreachable = false);

// Reads a picture file, a regular file only (anything else, a FIFO included, is refused
// without waiting on it); throws brn::Error (DriveNotReadyError when photoFolder is given
// and not reachable, or InvalidPictureError).
QImage ReadPicture(const QString &path, const QString &photoFolder = QString());

// The image file of a book in the photo folder (which carries its own separator) and in
// PhotoImages under the program folder.
QString PhotoFolderImagePath(const QString &photoDir, const QString &bookLabel, const QString &fileName);
QString LocalImagePath(const ProgramFolder &folder, const QString &bookLabel, const QString &fileName);

// The text of the unreachable-photo-folder warning.
QString PhotoFolderWarningText(const QString &photoDir);
// What a click on the "No Picture Available" label lists.
QString SearchedPathsMessage(const PhotoSession &session);
// The viewer's texts for a missing image and for one it could not read.
QString ViewerMissingImageMessage(const QString &photoDir, const ProgramFolder &folder);
QString ViewerUnreadableImageMessage();

// The preview label's texts.
QString RetrievingImageText();
QString NoPictureText();
QString CannotLoadDataText();

// Where the viewer reads a photo's images from: the folder where the preview last found
// its image (the photo folder for the book "Demo"), then the other folder when the image
// is not there. The photo folder is left out once the user chose to search locally only,
// and so is a place that lies outside its folder.
QStringList ViewerImageCandidates(const AppState &state, const PhotoSession &session, const QString &bookLabel,
                                  const QString &fileName);

}
