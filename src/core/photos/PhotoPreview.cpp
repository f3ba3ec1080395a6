/*
 * Brings the preview picture, its label and the data panel in line with the photo list's current
 * row. SyncBrowse skips the photo it handled last, settles which folder to read from, if need be
 * by asking the user, and then shows the image or a label in its place. PreviewTicked has the
 * current photo drawn afresh or takes the picture away. The user's answer, both image paths and
 * the place of the find stay in PhotoSession from one call to the next.
 */
#include "photos/PhotoPreview.h"
#include "inventory/AppState.h"
#include "inventory/Recordset.h"
#include "photos/PhotoImages.h"
#include "photos/PhotoPrograms.h"
#include "support/UserDialogs.h"
#include "support/VbConversions.h"

namespace brn {

namespace {

// Shows the picture at path with the waiting label and pointer while it is read.
QImage readShowingProgress(PreviewSurface &surface, const QString &path, const QString &photoFolder)
{
    surface.clearPicture();
    surface.yield();
    surface.showLabel(RetrievingImageText());
    // Nothing here turns the waiting pointer off again: SyncBrowse does it after a successful
    // read, and its catch block does it when ReadPicture throws.
    surface.setBusy(true);
    surface.yield();
    return ReadPicture(path, photoFolder);
}

}

void SyncBrowse(AppState &state, PhotoSession &session, const Recordset &photos, PreviewSurface &surface)
{
    if (!photos.isOpen() || photos.eof() || photos.bof()) {
        if (state.dialogs)
            state.dialogs->message(
                QStringLiteral("Can't find this photo in current selection. Please select all books."),
                MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    const QVariant book = photos.value(QStringLiteral("BookLabel"));
    const QString bookLabel = vb::toText(book);
    const QString photoPic = vb::toText(photos.value(QStringLiteral("PhotoPic")));
    if (!vb::isNull(book)) {
        // The photo's ID is part of the key: two photos whose labels join to the same
        // text are still two photos.
        const QString key = bookLabel + u'/' + vb::toText(photos.value(QStringLiteral("PhotoLabel"))) + u'#'
            + vb::toText(photos.value(QStringLiteral("ID")));
        // Book "Demo", photo label "7" and ID 12 give "Demo/7#12". A photo without a book label
        // has no key and so is not skipped here.
        if (key == session.gLastPhotoKey)
            return;
        session.gLastPhotoKey = key;
    }

    QString found;
    for (;;) {
        // Both paths are built inside the loop because the photo-management tool can change
        // gPhotoDir before the next pass.
        session.gPhotoPathDefault = PhotoFolderImagePath(state.gPhotoDir, bookLabel, photoPic);
        session.gPhotoPathLocal = LocalImagePath(state.folder, bookLabel, photoPic);
        if (!surface.previewTicked()) {
            surface.refreshPanel();
            return;
        }
        found.clear();
        // This answer outlives the call: later photos go straight to the local folder without a
        // look-up in the photo folder or another question.
        if (session.gPhotoDirChoice == PhotoDirChoice::ChoiceSearchLocal)
            break;
        const ImageLookup lookup = LookUpImage(session.gPhotoPathDefault, state.gPhotoDir, true);
        if (lookup == ImageLookup::Found)
            found = session.gPhotoPathDefault;
        // Missing ends the loop too. The folder was reachable but lacks the image, so found stays
        // empty and the local folder gets its turn.
        if (lookup != ImageLookup::DriveNotReady)
            break;
        session.gPhotoDirChoice = surface.askAboutPhotoFolder();
        surface.yield();
        if (session.gPhotoDirChoice == PhotoDirChoice::ChoiceRetry)
            continue;
        if (session.gPhotoDirChoice == PhotoDirChoice::ChoiceManagePhotos) {
            RunPhotoManagementTool(state);
            continue;
        }
        // Other answers fall through to the local look-up. Unless the answer was to search
        // locally, the next photo may raise the question again.
        break;
    }

    try {
        if (!found.isEmpty()) {
            surface.clearPicture();
            session.gPhotoSource = PhotoSource::PhotoFoundInPhotoDir;
            const QImage image = readShowingProgress(surface, session.gPhotoPathDefault, state.gPhotoDir);
            surface.setPicture(image);
            surface.setBusy(false);
            surface.hideLabel();
        } else {
            if (LookUpImage(session.gPhotoPathLocal, state.folder.photoImagesFolder()) == ImageLookup::Found) {
                const QImage image = readShowingProgress(surface, session.gPhotoPathLocal, QString());
                surface.setPicture(image);
                session.gPhotoSource = PhotoSource::PhotoFoundLocal;
                surface.setBusy(false);
                surface.hideLabel();
            } else {
                session.gPhotoSource = PhotoSource::PhotoNotFound;
                surface.clearPicture();
                surface.showLabel(NoPictureText());
            }
        }
        surface.refreshPanel();
    } catch (const std::exception &) {
        // A failed read leaves the waiting label and busy pointer showing, so both are replaced
        // here.
        surface.clearPicture();
        surface.showLabel(CannotLoadDataText());
        surface.setBusy(false);
        // The panel follows the selected photo whatever the image did: the values a
        // choice copies come from it.
        surface.refreshPanel();
    }
}

void PreviewTicked(AppState &state, PhotoSession &session, const Recordset &photos, PreviewSurface &surface)
{
    if (surface.previewTicked()) {
        // The key is stored even while the box is clear, so without this SyncBrowse would take the
        // photo as handled and draw nothing.
        session.gLastPhotoKey.clear();
        SyncBrowse(state, session, photos, surface);
    } else {
        surface.clearPicture();
        surface.hideLabel();
    }
}

}
