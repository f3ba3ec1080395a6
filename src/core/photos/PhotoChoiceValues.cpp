/*
 * Turns the choice of a photo for one source group into plot field names with the numbers to
 * store, and checks whether a plot still holds those numbers. Fine classes, depths and live fuels
 * come from the panel rows, while the large classes are read straight from the photo record. The
 * check finds each group's photo through the plot's book and photo labels, rebuilds its panel and
 * runs the same value function, so copying and comparing follow one set of rules.
 */
#include "photos/PhotoChoiceValues.h"
#include "inventory/Recordset.h"
#include "photos/PhotoQueries.h"
#include "photos/PlotSelectors.h"
#include "support/StoredNumber.h"
#include "support/VbConversions.h"

namespace brn {

namespace {

double notBelowZero(double value)
{
    return value < 0 ? 0 : value;
}

// QVector::value gives a default row for an index past the end, so a short or empty panel does not
// fail here.
double panelValue(const QVector<PanelRow> &panel, int row)
{
    return PanelNumber(panel.value(row).value);
}

}

QVector<PlotFieldValue> PhotoChoiceValues(SourceGroup group, const QVector<PanelRow> &panel, const Recordset &photo,
                                          const QVariant &inventoryType)
{
    switch (group) {
    case SourceGroup::Fine:
        return {{"TPABrk1", panelValue(panel, PanelRowIndex::Class1)},
                {"TPABrk2", panelValue(panel, PanelRowIndex::Class2)},
                {"TPABrk3", panelValue(panel, PanelRowIndex::Class3)}};
    case SourceGroup::Depths:
        return {{"DuffDepthAvg", notBelowZero(panelValue(panel, PanelRowIndex::DuffDepth))},
                {"FuelBedDepthAvg", notBelowZero(panelValue(panel, PanelRowIndex::FuelbedDepth))}};
    case SourceGroup::Live:
        return {{"HerbTonsPerAcre", notBelowZero(panelValue(panel, PanelRowIndex::Herb))},
                {"woodyTonsPerAcre", notBelowZero(panelValue(panel, PanelRowIndex::Shrub))}};
    // The large classes leave the switch because their values come from the photo's own fields,
    // not from the panel.
    case SourceGroup::Large:
        break;
    }
    // A negative class loading means "not available" for the photo and a missing one was
    // never recorded: neither may count as a loading of the plot.
    double classes[4];
    for (int k = 0; k < 4; ++k)
        classes[k] = notBelowZero(vb::toDouble(photo.value(QStringLiteral("TonsPerAcreBreak%1").arg(k + 4))));
    // With several books everything goes into the first large class. Loadings of 1.5, -1, 0 and 2
    // give TPABrk4 = 3.5. The zeros for the other three must be written too, or values from an
    // earlier choice would stay and be counted beside the sum.
    if (BookModeOf(inventoryType) == MultipleBookMode)
        return {{"TPABrk4", classes[0] + classes[1] + classes[2] + classes[3]},
                {"TPABrk5", 0.0},
                {"TPABrk6", 0.0},
                {"TPABrk7", 0.0}};
    return {{"TPABrk4", classes[0]}, {"TPABrk5", classes[1]}, {"TPABrk6", classes[2]}, {"TPABrk7", classes[3]}};
}

SourceLabelFields SourceLabelsOf(SourceGroup group)
{
    switch (group) {
    case SourceGroup::Fine:
        return {"tpa1booklabel", "TPA1PhotoLabel"};
    case SourceGroup::Large:
        return {"tpa4booklabel", "tpa4photolabel"};
    case SourceGroup::Depths:
        return {"Duffavgbooklabel", "Duffavgphotolabel"};
    case SourceGroup::Live:
        break;
    }
    return {"HerbBookLabel", "herbphotolabel"};
}

std::optional<bool> ValuesDifferFromChosenPhotos(const Connection &photoDb, const Recordset &plot,
                                                 const QVariant &inventoryType)
{
    return ValuesDifferFromChosenPhotos(photoDb, [&plot](const QString &field) { return plot.value(field); },
                                        inventoryType);
}

// The groups are checked in order and the first answer ends the check. A difference in the fine
// classes returns true before the photo of a later group is looked up, while a photo not found
// earlier returns nothing even if a later group differs.
std::optional<bool> ValuesDifferFromChosenPhotos(const Connection &photoDb,
                                                 const std::function<QVariant(const QString &field)> &plotValue,
                                                 const QVariant &inventoryType)
{
    for (SourceGroup group : {SourceGroup::Fine, SourceGroup::Large, SourceGroup::Depths, SourceGroup::Live}) {
        const SourceLabelFields labels = SourceLabelsOf(group);
        const QString key = PhotoKey(plotValue(QString::fromLatin1(labels.book)),
                                     plotValue(QString::fromLatin1(labels.photo)));
        Recordset photo;
        try {
            OpenPhotoByKey(photo, photoDb, key);
        } catch (const std::exception &) {
            return std::nullopt;
        }
        if (photo.recordCount() == 0)
            return std::nullopt;
        photo.moveFirst();
        // No book breaks are needed: they only change rows from 10 on, and the choices read rows 0
        // to 9.
        const QVector<PanelRow> panel = PhotoDataRows(photo, std::nullopt);
        for (const PlotFieldValue &chosen : PhotoChoiceValues(group, panel, photo, inventoryType)) {
            // A plot value that yields no number counts as a difference. The comparison is exact,
            // so 1.251 in the plot differs from a panel figure of 1.25.
            const std::optional<double> value = StoredNumber(plotValue(QString::fromLatin1(chosen.field)));
            if (!value || *value != chosen.value)
                return true;
        }
    }
    return false;
}

}
