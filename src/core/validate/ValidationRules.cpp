/*
 * Judges the parameter block and single piece rows, and words what it finds. The functions work
 * only on the values handed in and return message lists in the order the checks run; an empty list
 * is a pass. Piece messages are made without knowing the plot: the caller may pass an empty prefix
 * and put the real one in front later. JoinMessages then turns the collected list into the one
 * text the error view shows.
 */
#include "validate/ValidationRules.h"
#include "validate/NumberTexts.h"
#include "support/StoredNumber.h"
#include "support/VbConversions.h"

#include <cmath>

namespace brn {

namespace {

// The list's "<No Species>" entry chooses no species, whatever the list shows.
QString speciesShown(const QString &text)
{
    // The match is exact, so the entry in another spelling or case would count as a species.
    return text == QLatin1String("<No Species>") ? QString() : text;
}

bool isChosen(const QString &speciesText)
{
    return !vb::trimBlanks(speciesShown(speciesText)).isEmpty();
}

// A number as a plain decimal, the way it reads in a message.
QString plainNumber(double value)
{
    return QString::number(value, 'g', 15);
}

// A stored composition code that holds something but no species number: the calculation
// could not find the species' parameters with it.
bool lacksSpeciesNumber(const QVariant &code)
{
    if (vb::isNull(code))
        return false;
    switch (code.typeId()) {
    case QMetaType::QString:
        break;
    default:
        return false;   // stored as a number
    }
    const QString text = vb::trimBlanks(code.toString());
    if (text.isEmpty())
        return false;   // an empty slot
    // Only digits pass: "12" is a species number, while "12a", "-3" and "1.5" are not.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return true;
    return false;
}

}

double PercentYetToAllocate(double percent1, double percent2, double percent3)
{
    // Callers compare the result with exactly 0, so remainders of binary arithmetic must vanish.
    // Three times 33.3333333 leaves 0.0000001, which rounds to 0 and counts as complete; three
    // times 33.333333 leaves 0.000001 and does not.
    const double left = std::round((100.0 - ((percent2 + percent3) + percent1)) * 1e6) / 1e6;
    return left == 0.0 ? 0.0 : left;   // no "-0"
}

QString percentYetToAllocate(const QString &percent1, const QString &percent2, const QString &percent3)
{
    return plainNumber(PercentYetToAllocate(BoxNumber(percent1), BoxNumber(percent2), BoxNumber(percent3)));
}

QString CompositionPercentRange(int slot)
{
    return QStringLiteral("- Species %1 Percent must be from 0 to 100").arg(slot);
}

QStringList CheckAreaInputs(const AreaInputs &in)
{
    using namespace ValidationText;
    QStringList out;
    for (int slot = 0; slot < 3; ++slot)
        if (lacksSpeciesNumber(in.storedSpeciesCode[slot]))
            out << QStringLiteral("- Missing Species Number for Species %1").arg(slot + 1);

    const bool planar = in.inventoryType == InventoryKind::PlanarIntercept;
    if (planar) {
        bool anyZero = false;
        for (const QString &length : in.tranLen)
            anyZero = anyZero || BoxNumber(length) == 0.0;
        if (anyZero)
            out << TransectZero;
    }

    const double needles = BoxNumber(in.needles);
    // A negative foliage such as -5 is set but not positive: the percent checks run, the gap and
    // diameter checks do not.
    const bool foliageSet = needles != 0.0;     // opens the percent checks
    const bool foliagePositive = needles > 0.0; // opens the species and diameter checks
    const bool chosen[3] = {isChosen(in.spPercent[0]), isChosen(in.spPercent[1]), isChosen(in.spPercent[2])};

    // Percents of 60, 30 and 20 leave -10, so with foliage set both this message and
    // CompositionOver100 are listed.
    if (foliageSet && BoxNumber(in.percentMixed) != 0.0)
        out << CompositionNot100;
    if (foliageSet && vb::trimBlanks(speciesShown(in.spPercent[2]) + speciesShown(in.spPercent[1]) + speciesShown(in.spPercent[0])).isEmpty())
        out << NoCompositionSpecies;
    // Species must fill the slots from the first on. Slots 1 and 2 pass; 1 and 3, 2 and 3, or 3
    // alone leave a gap.
    if (foliagePositive && (chosen[2] || chosen[1]) && (!chosen[1] || !chosen[0]))
        out << CompositionGap;
    // Whatever the foliage: the calculation weighs the fine fuels by the composition, and
    // past 100 percent by a negative share of a species nobody entered.
    if (PercentYetToAllocate(BoxNumber(in.percent[0]), BoxNumber(in.percent[1]), BoxNumber(in.percent[2])) < 0.0)
        out << CompositionOver100;
    if (foliagePositive) {
        for (int slot = 0; slot < 3; ++slot)
            if (chosen[slot] && BoxNumber(in.dbh[slot]) == 0.0)
                out << QStringLiteral("- DBH for Species: ") + in.spPercent[slot] + QStringLiteral(" must be greater than 0");
    }
    if (foliageSet) {
        // Only an exact 0 is listed here; a negative percent is left to the range check below.
        for (int slot = 0; slot < 3; ++slot)
            if (chosen[slot] && BoxNumber(in.percent[slot]) == 0.0)
                out << QStringLiteral("- Percent for Species: ") + in.spPercent[slot] + QStringLiteral(" must be greater than 0");
    }
    // Whatever the foliage: the calculation weighs the species by these percents, and no box
    // could hold one below 0 or above 100 (a file or a paste could).
    for (int slot = 0; slot < 3; ++slot) {
        const double percent = BoxNumber(in.percent[slot]);
        if (percent < 0.0 || percent > 100.0)
            out << CompositionPercentRange(slot + 1);
    }

    if (planar) {
        // Equal breaks pass: 8, 8, 20 is accepted and 8, 6, 20 is not. Two falling pairs still
        // give one message.
        const double b1 = BoxNumber(in.lrgeWdyBp[0]);
        const double b2 = BoxNumber(in.lrgeWdyBp[1]);
        const double b3 = BoxNumber(in.lrgeWdyBp[2]);
        if (b2 < b1 || b3 < b2)
            out << BreaksNotIncreasing;
    }
    return out;
}

QString PieceMessagePrefix(const QVariant &plotNumber, const QVariant &species)
{
    return QStringLiteral("Plot: ") + vb::plainText(plotNumber) + QStringLiteral(", 3.1\" + Material for Species: ")
         + vb::toText(species);
}

QStringList CheckPieceRow(const PieceRow &row, const QString &prefix, bool lengthsEntered)
{
    QStringList out;
    // A text that is no number arrives as 0 with its text kept, so a test for 0 alone would take
    // the slot for empty.
    const auto diameterEntered = [&](int k) { return row.dia[k] != 0.0 || !row.diaText[k].isEmpty(); };
    const auto lengthEntered = [&](int k) { return lengthsEntered && (row.len[k] != 0.0 || !row.lenText[k].isEmpty()); };
    if (!vb::toText(row.species).isEmpty()) {
        double sum = 0.0;
        bool text = false;
        for (int k = 0; k < 20; ++k) {
            sum += row.dia[k];
            text = text || !row.diaText[k].isEmpty();
        }
        if (sum == 0.0 && !text)   // a text is named below
            out << prefix + QStringLiteral(" - No Diameters Entered");
    } else {
        // The calculation leaves a row without a species out: its pieces would count nowhere.
        QString missing;
        // At most one missing-species message is given, and diameters go first: with Diameter 3
        // and Length 1 filled, only Diameter 3 is named.
        for (int k = 0; k < 20 && missing.isEmpty(); ++k)
            if (diameterEntered(k))
                missing = QStringLiteral(" - Missing Species for Diameter %1").arg(k + 1);
        for (int k = 0; k < 20 && missing.isEmpty(); ++k)
            if (lengthEntered(k))
                missing = QStringLiteral(" - Missing Species for Length %1").arg(k + 1);
        if (!missing.isEmpty())
            out << prefix + missing;
    }
    for (int k = 0; k < 20; ++k)
        if (!row.diaText[k].isEmpty())
            out << prefix + QStringLiteral(" - ") + ValidationText::NotANumber(QStringLiteral("Diameter %1").arg(k + 1), row.diaText[k]);
    if (lengthsEntered)
        for (int k = 0; k < 20; ++k)
            if (!row.lenText[k].isEmpty())
                out << prefix + QStringLiteral(" - ") + ValidationText::NotANumber(QStringLiteral("Length %1").arg(k + 1), row.lenText[k]);
    // 0 is an empty slot and 4 itself passes; 3.9 and negative diameters are listed.
    for (int k = 0; k < 20; ++k)
        if (row.dia[k] < 4.0 && row.dia[k] != 0.0)
            out << prefix + QStringLiteral(" - Diameter less than 4 inches for Diameter %1").arg(k + 1);
    if (lengthsEntered) {
        // A length held as text was already named above, so it is not also called missing.
        for (int k = 0; k < 20; ++k)
            if (row.dia[k] > 0.0 && row.len[k] == 0.0 && row.lenText[k].isEmpty())
                out << prefix + QStringLiteral(" - Missing Length for Diameter %1").arg(k + 1);
        for (int k = 0; k < 20; ++k)
            if (row.len[k] > 0.0 && row.dia[k] == 0.0 && row.diaText[k].isEmpty())
                out << prefix + QStringLiteral(" - Missing Diameter for Length %1").arg(k + 1);
    }
    return out;
}

QString OrphanPieceMessage(const PieceRow &row)
{
    const QString plotId = vb::isNull(row.plotId) ? QStringLiteral("none") : vb::plainText(row.plotId);
    return QStringLiteral("- 3.1\" + Material for Species: ") + vb::toText(row.species)
         + QStringLiteral(" - Row belongs to no plot (Plot ID %1)").arg(plotId);
}

QString JoinMessages(const QStringList &messages)
{
    // The last message gets a carriage return too; an empty list gives an empty text.
    QString list;
    for (const QString &m : messages)
        list += m + u'\r';
    return list;
}

}
