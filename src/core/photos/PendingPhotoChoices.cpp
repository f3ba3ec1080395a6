/*
 * Stops a command while the photo dialog holds choices nobody accepted, and lets the user settle
 * them first. SettlePhotoChoices gets the plot numbers from the dialog's PhotoBrowser, builds the
 * question from them and hands the answer to the dialog, whose result decides whether the command
 * goes on.
 */
#include "photos/PendingPhotoChoices.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"
#include "photos/PhotoBrowser.h"
#include "support/UserDialogs.h"

namespace brn {

QString PendingPhotoChoicesQuestion(const QStringList &plots, PhotoChoiceStep step)
{
    const QString which = plots.size() == 1 ? QStringLiteral("plot ") + plots.first()
                                            : QStringLiteral("plots ") + plots.join(QStringLiteral(", "));
    const QString doing = step == PhotoChoiceStep::Saving        ? QStringLiteral("saving")
                        : step == PhotoChoiceStep::Calculating ? QStringLiteral("calculating")
                                                               : QStringLiteral("showing the results");
    // Each arg fills the %1 of its own piece before the pieces are joined. One arg on the joined
    // text would put the same words in every place.
    return QStringLiteral("The photo dialog holds choices for %1 that are not accepted yet.\r\r").arg(which)
         + QStringLiteral("Accept them before %1?\r").arg(doing)
         + QStringLiteral("Yes accepts them; No cancels them and puts back the values they replaced; Cancel stops without %1.")
               .arg(doing);
}

bool SettlePhotoChoices(AppState &state, PhotoChoiceStep step)
{
    PhotoChoiceDialog *dialog = state.mainWindow ? state.mainWindow->photoChoiceDialog() : nullptr;
    if (!dialog)
        return true;
    // This list is asked for before the check for dialogs, so a run without dialogs is stopped
    // only when choices are really pending.
    const QStringList plots = dialog->choices().plotsWithPendingChoices();
    if (plots.isEmpty())
        return true;
    // Without a way to ask, nothing is stored that the user has not accepted.
    if (!state.dialogs)
        return false;
    switch (state.dialogs->message(PendingPhotoChoicesQuestion(plots, step), MsgButtons::YesNoCancel,
                                   MsgIcon::Question)) {
    case MsgAnswer::Yes:
        return dialog->acceptChoices();
    case MsgAnswer::No:
        return dialog->cancelChoices();
    default:
        return false;
    }
}

}
