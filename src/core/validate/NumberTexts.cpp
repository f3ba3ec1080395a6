/*
 * Reports texts that stand where a number belongs, for the parameter boxes and for the fields of
 * one plot. Both checks take values their caller has already read, change nothing and return one
 * line for each fault, so an empty list means nothing was found. The box check fills a table of
 * names and texts and walks it; the plot check pairs values with field names by position alone.
 * That pairing holds because checkPlots builds its SELECT from the same field list.
 */
#include "validate/NumberTexts.h"
#include "calc/WholeNumberReads.h"
#include "support/StoredNumber.h"
#include "support/VbConversions.h"

namespace brn {

QString ValidationText::NotANumber(const QString &name, const QString &text)
{
    return name + QStringLiteral(" holds \"") + ShownStoredText(text) + QStringLiteral("\", which is not a number.");
}

QStringList CheckAreaNumbers(const AreaInputs &in)
{
    const QChar inch = u'"';
    const bool planar = in.inventoryType == InventoryKind::PlanarIntercept;
    // Each box's name, text and whether the calculation reads its number as a whole number.
    struct Box {
        QString name;
        QString text;
        bool readWhole;
    };
    // The order of this table is the order of the messages. Foliage is not marked as read whole,
    // so 6.5 passes here, while a transect length of 6.5 goes on to the whole-number check.
    QList<Box> boxes = {{QStringLiteral("% Foliage Retained"), in.needles, false}};
    if (planar) {
        const QString classes[4] = {QStringLiteral("0") + inch + QStringLiteral(" - .25") + inch,
                                    QStringLiteral(".26") + inch + QStringLiteral(" - 1") + inch,
                                    QStringLiteral("1.1") + inch + QStringLiteral("- 3") + inch,
                                    QStringLiteral("3.1") + inch + QStringLiteral(" +")};
        for (int i = 0; i < 4; ++i)
            boxes.append({QStringLiteral("Transect Length ") + classes[i], in.tranLen[i], true});
    }
    // The photo-series calculation reads the percents only for the needle loading, as they stand.
    for (int slot = 0; slot < 3; ++slot) {
        boxes.append({QStringLiteral("Species %1 Percent").arg(slot + 1), in.percent[slot], planar});
        boxes.append({QStringLiteral("Species %1 Avg. DBH").arg(slot + 1), in.dbh[slot], true});
    }
    if (planar)
        for (int i = 0; i < 3; ++i)
            boxes.append({QStringLiteral("3.1") + inch + QStringLiteral("+ Class Break %1").arg(i + 1), in.lrgeWdyBp[i], true});

    // Acres is a text no calculation reads: it is printed as it stands.
    QStringList out;
    for (const Box &box : boxes) {
        // A box gives one message at most: a text that is no number does not reach the
        // whole-number check.
        if (HoldsNoNumber(box.text)) {
            out << QStringLiteral("- ") + ValidationText::NotANumber(box.name, box.text);
        } else if (box.readWhole) {
            const QString fault = calc::WholeReadFaultText(BoxNumber(box.text));
            if (!fault.isEmpty())
                out << QStringLiteral("- ") + box.name + QStringLiteral(" holds ") + ShownStoredText(box.text.trimmed()) + fault;
        }
    }
    return out;
}

// Each list is built once, when first needed, and lives until the program ends, so the returned
// reference stays valid. PlotNumber must stay first: checkPlots takes the first column as the
// plot's number.
const QList<PlotNumberField> &PlotNumberFields(InventoryKind kind)
{
    // The entries whose ranges are checked, between the slope and the needles.
    static const QList<PlotNumberField> planar = [] {
        QList<PlotNumberField> fields{{"PlotNumber", "Plot Number"}, {"TrnsSlope", "Slope"}};
        fields << PlotEntryFields() << PlotNumberField{"tpaneedles", "Needle Loading"};
        return fields;
    }();
    static const QList<PlotNumberField> photoSeries = {
        {"PlotNumber", "Plot Number"},
        {"TPABrk1", "0 to .25\" Loading"},
        {"TPABrk2", ".26 to 1\" Loading"},
        {"TPABrk3", "1.1 to 3\" Loading"},
        {"TPABrk4", "3.1\"+ Loading 1"},
        {"TPABrk5", "3.1\"+ Loading 2"},
        {"TPABrk6", "3.1\"+ Loading 3"},
        {"TPABrk7", "3.1\"+ Loading 4"},
        {"HerbTonsPerAcre", "Herb Loading"},
        {"woodyTonsPerAcre", "Shrub Loading"},
        {"DuffDepthAvg", "Average Duff Depth"},
        {"FuelBedDepthAvg", "Average Fuel Bed Depth"},
    };
    return kind == InventoryKind::PlanarIntercept ? planar : photoSeries;
}

QStringList CheckPlotNumbers(InventoryKind kind, const QVariant &plotNumber, const QList<QVariant> &values)
{
    QStringList out;
    const QList<PlotNumberField> &fields = PlotNumberFields(kind);
    // The loop ends with the shorter list. A caller must keep a placeholder for a field it skips,
    // or the values after it would be reported under the wrong names.
    for (qsizetype i = 0; i < values.size() && i < fields.size(); ++i)
        if (HoldsNoNumber(values[i]))
            out << QStringLiteral("Plot ") + ShownStoredText(vb::plainText(plotNumber)) + QStringLiteral(": ")
                       + ValidationText::NotANumber(QString::fromLatin1(fields[i].name), values[i].toString());
    return out;
}

}
