#pragma once
#include <QString>
#include <QStringList>

namespace brn {

struct AppState;
class PhotoBrowser;

// The photo dialog as a command that saves or calculates meets it. The dialog implements
// it; the main window hands it out (MainWindowServices::photoChoiceDialog).
class PhotoChoiceDialog {
public:
    virtual ~PhotoChoiceDialog() = default;
    virtual const PhotoBrowser &choices() const = 0;
    virtual PhotoBrowser &choices() = 0;
    // What the dialog's Accept and Cancel buttons do, with their messages and the dialog
    // hidden when done. True when the choices were accepted, or the plots put back.
    virtual bool acceptChoices() = 0;
    virtual bool cancelChoices() = 0;
};

// What the command that meets pending choices is about to do: save, calculate, or show
// plots and results (a report, graph sheets, the Results tab).
enum class PhotoChoiceStep { Saving, Calculating, Showing };

// The question about the choices still pending for these plots.
QString PendingPhotoChoicesQuestion(const QStringList &plots, PhotoChoiceStep step);

// Before anything is saved, calculated or shown: while the photo dialog holds choices not
// accepted yet, asks whether to accept them first. Yes accepts them as the dialog's Accept
// does, No puts the plots back as its Cancel does. False stops the command with nothing
// saved or calculated: Cancel, an Accept the dialog refused, or a Cancel that failed.
// True at once when no choice is pending.
bool SettlePhotoChoices(AppState &state, PhotoChoiceStep step);

}
