/*
 * Gives other code a plot's values without the photo choices still waiting in the dialog, and
 * settles the plot's mark after the user types a value. Both go through the dialog's record of
 * unaccepted values, reached from the main window; with no window or dialog, the plot's own values
 * are used.
 */
#include "photos/AcceptedPlotValues.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"
#include "mainwin/PlotRows.h"
#include "photos/PendingPhotoChoices.h"
#include "photos/PhotoBrowser.h"
#include "photos/PhotoChoiceValues.h"
#include "photos/UnacceptedPhotoValues.h"
#include "support/VbConversions.h"

namespace brn {

namespace {

PhotoChoiceDialog *photoDialogOf(const AppState &state)
{
    return state.mainWindow ? state.mainWindow->photoChoiceDialog() : nullptr;
}

}

const UnacceptedPhotoValues *UnacceptedPhotoChoices(const AppState &state)
{
    const PhotoChoiceDialog *dialog = photoDialogOf(state);
    return dialog ? &dialog->choices().unacceptedValues() : nullptr;
}

Recordset::Row AcceptedPlotValues(const AppState &state, const Recordset &plots)
{
    const UnacceptedPhotoValues *unaccepted = UnacceptedPhotoChoices(state);
    return unaccepted ? unaccepted->acceptedRow(plots) : CurrentPlotValues(plots);
}

void PlotValueTyped(AppState &state, const QString &field)
{
    Recordset &plots = state.gRsPlot;
    // The dialog is told first, because the comparison below asks the same record what counts as
    // accepted.
    if (PhotoChoiceDialog *dialog = photoDialogOf(state))
        dialog->choices().valueTyped(plots.value(QStringLiteral("ID")), field);
    const UnacceptedPhotoValues *unaccepted = UnacceptedPhotoChoices(state);
    const auto accepted = [&](const QString &name) {
        return unaccepted ? unaccepted->acceptedValue(plots, name) : plots.value(name);
    };
    // The typed value is compared with the photos the plot stands under as accepted, not
    // with choices still waiting in the dialog.
    const Recordset &area = state.gRsInventoryArea;
    // Without a current inventory row the mode stays an invalid QVariant.
    const QVariant bookMode = area.isOpen() && !area.eof() && !area.bof()
                                  ? area.value(QStringLiteral("InventoryType")) : QVariant();
    // No result from the comparison counts as a difference, so the label gets its mark.
    const bool differs = ValuesDifferFromChosenPhotos(state.gConnPhoto, accepted, bookMode).value_or(true);
    QString label = vb::toText(plots.value(QStringLiteral("PhotoLabel")));
    // The old mark comes off before a new one is added, so typing twice turns "P1*" into "P1*"
    // again and not "P1**".
    if (label.endsWith(u'*'))
        label.chop(1);
    try {
        plots.setValue(QStringLiteral("bookused"), vb::NoValue);
        plots.setValue(QStringLiteral("PhotoLabel"), differs ? label + u'*' : label);
        plots.update();
    } catch (...) {
        plots.cancelUpdate();
        throw;
    }
}

}
