#pragma once
#include "inventory/Recordset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace brn {

// One plot field and a value of it.
struct PlotField {
    QString field;
    QVariant value;
};

// The one record of which plot values the photo dialog wrote and nobody accepted yet, and
// of what each plot holds as accepted meanwhile. A choice is written into the plot row at
// once, so the row alone cannot tell it from what the user typed or accepted before.
// A field counts as not accepted while it still holds the value the dialog last wrote
// there and that value differs from the field's accepted one; a typed edit makes the field
// the user's. Plots are told by their ID; the current row of `plots` is the plot asked about.
class UnacceptedPhotoValues {
public:
    // The dialog is about to write `value` into `field` of the current plot of `plots`.
    // What the field holds now is its accepted value, unless it holds a value the dialog
    // wrote and nobody accepted.
    void noteWrite(const Recordset &plots, const QString &field, const QVariant &value);
    // The user typed into `field` of this plot: what it holds is the user's from now on.
    void userEdited(const QVariant &plotId, const QString &field);
    // Accepted or put back: nothing is left unaccepted.
    void clear();

    // The fields of the current plot that hold a value not accepted, each with its accepted value.
    std::vector<PlotField> unacceptedFields(const Recordset &plots) const;
    bool holdsUnaccepted(const Recordset &plots) const;
    // The value a field of the current plot holds as accepted.
    QVariant acceptedValue(const Recordset &plots, int ordinal) const;
    QVariant acceptedValue(const Recordset &plots, const QString &field) const;
    // Every field of the current plot as accepted, in field order.
    Recordset::Row acceptedRow(const Recordset &plots) const;
    // The plots written for, in the order first written for.
    QVariantList plots() const;

private:
    struct Written {
        QString field;
        QVariant accepted;
        QVariant written;
    };
    struct PlotWrites {
        QVariant id;
        std::vector<Written> fields;
    };
    const PlotWrites *plotOf(const QVariant &id) const;
    const Written *unaccepted(const Recordset &plots, const QString &field) const;

    std::vector<PlotWrites> m_plots;
};

}
