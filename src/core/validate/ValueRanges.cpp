/*
 * Range checks that turn out-of-bounds inventory values into message lines for the user; an empty
 * list means the check found nothing to report. CheckAreaRanges reads the transect texts,
 * CheckPieceRanges one stored piece row, and CheckPlotEntries one plot's values. The plot values
 * carry no names: each is matched by its position to the table from PlotEntryFields, so that
 * table's order is part of the contract with callers.
 */
#include "validate/ValueRanges.h"
#include "calc/WholeNumberReads.h"
#include "support/StoredNumber.h"
#include "support/VbConversions.h"

namespace brn {

QStringList CheckAreaRanges(const AreaInputs &in)
{
    QStringList out;
    if (in.inventoryType != InventoryKind::PlanarIntercept)
        return out;
    // One message stands for all four transects, so the loop stops at the first negative length.
    for (const QString &length : in.tranLen) {
        if (BoxNumber(length) < 0.0) {
            out << ValidationText::TransectNegative;
            break;
        }
    }
    return out;
}

QStringList CheckPieceRanges(const PieceRow &row, const QString &prefix, bool lengthsEntered)
{
    QStringList out;
    for (int k = 0; k < 20; ++k)
        if (row.dia[k] > ValueLimits::MaxPieceDiameterInches)
            out << prefix + QStringLiteral(" - Diameter greater than %1 inches for Diameter %2")
                                .arg(QString::number(ValueLimits::MaxPieceDiameterInches)).arg(k + 1);
    // A length is judged only where its slot has a diameter above 0: diameter 4 with length -2 in
    // slot 0 gives "Negative Length for Diameter 1", while diameter 0 with length -2 gives nothing
    // here.
    if (lengthsEntered) {
        for (int k = 0; k < 20; ++k)
            if (row.dia[k] > 0.0 && row.len[k] < 0.0)
                out << prefix + QStringLiteral(" - Negative Length for Diameter %1").arg(k + 1);
    }
    return out;
}

const QList<PlotEntryField> &PlotEntryFields()
{
    static const QList<PlotEntryField> fields = {
        {"FuelBedDepth1", "Fuel Bed Depth 1"},
        {"FuelBedDepth2", "Fuel Bed Depth 2"},
        {"FuelBedDepth3", "Fuel Bed Depth 3"},
        {"DuffDepth1", "Duff Depth 1"},
        {"DuffDepth2", "Duff Depth 2"},
        {"ParticleCount0_25", "Particle Count 0 to .25\""},
        {"ParticleCount25_1", "Particle Count .26 to 1\""},
        {"ParticleCount1_3", "Particle Count 1.1 to 3\""},
        {"HerbTonsPerAcre", "Herb Loading"},
        {"woodyTonsPerAcre", "Shrub Loading"},
    };
    return fields;
}

QStringList CheckPlotEntries(const QVariant &plotNumber, const QList<std::optional<double>> &values)
{
    QStringList out;
    const QList<PlotEntryField> &fields = PlotEntryFields();
    // Which fields the calculation reads as whole numbers, looked up once: this runs for
    // every plot.
    static const QList<bool> readWhole = [&fields] {
        QList<bool> whole;
        for (const PlotEntryField &f : fields)
            whole << calc::IsReadAsWholeNumber(QString::fromLatin1(f.field));
        return whole;
    }();
    QString prefix;   // made for the first message only: most plots have none
    // The shorter of the two lists ends the loop, so surplus values are ignored and missing ones
    // go unchecked.
    for (qsizetype i = 0; i < values.size() && i < fields.size(); ++i) {
        if (!values[i])
            continue;
        // The negative test comes first, so a count of -5 gives one message and never also a
        // whole-number message.
        if (*values[i] < 0.0) {
            // "Plot: <n>", as the piece messages begin.
            if (prefix.isEmpty())
                prefix = PieceMessagePrefix(plotNumber, QVariant()).section(u',', 0, 0);
            out << prefix + QStringLiteral(" - Negative ") + QString::fromLatin1(fields[i].name);
        } else if (readWhole[i] && calc::WholeReadFaultOf(*values[i]) != calc::WholeReadFault::None) {
            // As a text that is no number is named ("Plot 2: ... holds ...").
            out << QStringLiteral("Plot ") + ShownStoredText(vb::plainText(plotNumber)) + QStringLiteral(": ")
                       + QString::fromLatin1(fields[i].name) + QStringLiteral(" holds ")
                       + QString::number(*values[i], 'g', 15) + calc::WholeReadFaultText(*values[i]);
        }
    }
    return out;
}

}
