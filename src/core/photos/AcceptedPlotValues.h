#pragma once
#include "inventory/Recordset.h"

#include <QString>

namespace brn {

struct AppState;
class UnacceptedPhotoValues;

// What the photo dialog wrote and nobody accepted yet, while the dialog is loaded; else null.
// Everything that copies, draws or prints plot values reads them through it.
const UnacceptedPhotoValues *UnacceptedPhotoChoices(const AppState &state);

// Every field of the current plot of `plots` as accepted: a value the photo dialog wrote
// and nobody accepted reads as what the plot held before. Throws brn::Error when there is
// no current plot.
Recordset::Row AcceptedPlotValues(const AppState &state, const Recordset &plots);

// A value the user typed into `field` of gRsPlot's current photo-series plot, already
// stored: the field is the user's from now on (no Cancel of the photo dialog puts it back),
// bookused goes off, and PhotoLabel ends in "*" exactly while one of the plot's accepted
// values differs from its chosen photos' (or a chosen photo cannot be read).
void PlotValueTyped(AppState &state, const QString &field);

}
