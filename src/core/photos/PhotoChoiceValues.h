#pragma once
#include "photos/PhotoDataPanel.h"
#include "photos/PhotoTypes.h"

#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace brn {

class Connection;
class Recordset;

// One plot field and the number a photo choice writes into it.
struct PlotFieldValue {
    const char *field;
    double value;
};

// The plot fields a choice of the current photo for `group` writes, with their values:
// the panel's two-decimal figures for the fine classes, live fuels and depths, the photo's
// own class loadings for 3.1"+ (summed into the first class with several books). No value
// below zero counts, except a fine class, which is copied as the panel shows it.
QVector<PlotFieldValue> PhotoChoiceValues(SourceGroup group, const QVector<PanelRow> &panel, const Recordset &photo,
                                          const QVariant &inventoryType);

// The source label fields of a group in the plot record: book, then photo.
struct SourceLabelFields {
    const char *book;
    const char *photo;
};
SourceLabelFields SourceLabelsOf(SourceGroup group);

// Whether any of a plot's values differs from what its chosen photos give, group by group:
// a value typed over a photo's. Nothing when a chosen photo cannot be found or read, so the
// caller keeps what it knew. `plotValue` reads a field of the plot, labels and values alike.
std::optional<bool> ValuesDifferFromChosenPhotos(const Connection &photoDb,
                                                 const std::function<QVariant(const QString &field)> &plotValue,
                                                 const QVariant &inventoryType);
// The same of the current plot of `plot`, as its row holds it.
std::optional<bool> ValuesDifferFromChosenPhotos(const Connection &photoDb, const Recordset &plot,
                                                 const QVariant &inventoryType);

}
