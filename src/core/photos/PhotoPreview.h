#pragma once
#include "photos/PhotoTypes.h"

#include <QImage>

namespace brn {

struct AppState;
class Recordset;

// What the preview of the photo dialog shows; the dialog implements it, tests fake it.
class PreviewSurface {
public:
    virtual ~PreviewSurface() = default;
    virtual bool previewTicked() const = 0;
    virtual void clearPicture() = 0;
    virtual void setPicture(const QImage &image) = 0;
    virtual void showLabel(const QString &text) = 0;   // the label over the picture
    virtual void hideLabel() = 0;
    virtual void setBusy(bool busy) = 0;
    virtual void yield() = 0;                          // lets the label and pointer paint
    // The modal warning about an unreachable photo folder; answers the user's choice.
    virtual PhotoDirChoice askAboutPhotoFolder() = 0;
    virtual void refreshPanel() = 0;                   // the photo data panel
};

// Previews the scene image of the photo list's current photo: from the photo folder,
// else from PhotoImages under the program folder, asking what to do when the photo
// folder cannot be reached; then refreshes the data panel. Does nothing when the same
// photo was handled last. Records where the image was found in session.gPhotoSource.
void SyncBrowse(AppState &state, PhotoSession &session, const Recordset &photos, PreviewSurface &surface);

// The preview box was ticked or cleared.
void PreviewTicked(AppState &state, PhotoSession &session, const Recordset &photos, PreviewSurface &surface);

}
