#pragma once
#include <QString>

namespace brn {

// Which group of a plot's values a photo choice copies.
enum class LoadingSelector { SelectDepths = 1, SelectFine = 2, SelectLarge = 3, SelectLive = 4 };

// The four groups a plot takes from photos, in the order of the source captions.
enum class SourceGroup { Fine = 0, Large = 1, Depths = 2, Live = 3 };

// Where the preview last found its image.
enum class PhotoSource { PhotoFoundLocal = 0, PhotoFoundInPhotoDir = 1, PhotoNotFound = 2 };

// The last answer to the unreachable-photo-folder warning.
enum class PhotoDirChoice { ChoiceNone = 0, ChoiceRetry = 1, ChoiceManagePhotos = 2, ChoiceSearchLocal = 3 };

// The photo-image state the photo dialog, the folder warning and the viewer share; one
// copy for the program run, created with the main window.
struct PhotoSession {
    PhotoSource gPhotoSource = PhotoSource::PhotoFoundLocal;
    PhotoDirChoice gPhotoDirChoice = PhotoDirChoice::ChoiceNone;
    QString gLastPhotoKey;
    QString gPhotoPathDefault;   // the scene image in the photo folder
    QString gPhotoPathLocal;     // the scene image under PhotoImages in the program folder
};

// The two label values of the photo-series book mode.
inline const QString SingleBookMode = QStringLiteral("SB");
inline const QString MultipleBookMode = QStringLiteral("MB");

}
