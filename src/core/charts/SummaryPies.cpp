/*
 * Builds the two summary pies from one inventory-area row: tons per acre with a loading summary
 * below, and pieces per acre with the site average. Values are read through field as optional
 * numbers, and the emptiness of a missing number is carried through sum, decimals, fixed and
 * legend, so it shows as a blank and not as 0. Class texts come from PieClassTexts, and legend
 * joins each to its value and unit. The slices, class texts and colours are matched by index, so
 * their orders must agree.
 */
#include "charts/SummaryPies.h"
#include "charts/ChartNumbers.h"
#include "charts/SizeClassTexts.h"
#include "inventory/Recordset.h"
#include "support/FormatFixed.h"

#include <algorithm>
#include <initializer_list>

namespace brn {

namespace {

using Number = std::optional<double>;

Number field(const Recordset &area, const char *name)
{
    return ChartNumber(area.value(QString::fromLatin1(name)));
}

// A sum is empty as soon as one of its terms is.
Number sum(std::initializer_list<Number> terms)
{
    double total = 0;
    for (const Number &term : terms) {
        // Keeps a partial total from passing as a full one: 1.5 and an empty term give empty, not
        // 1.5.
        if (!term)
            return std::nullopt;
        total += *term;
    }
    return total;
}

QString decimals(const Number &value, int places)
{
    return value ? DecimalText(*value, places) : QString();
}

QString fixed(const Number &value)
{
    return value ? FormatFixed(*value, 4, 2) : QString();
}

const QString TonsUnit = QStringLiteral(" Tons per Acre ");
const QString PiecesUnit = QStringLiteral(" Pieces per Acre ");

// A legend text: the class text (padded to 12 characters unless it carries its own
// blanks), then the value text.
QString legend(const QString &classText, bool padded, const Number &value, int places, const QString &unit)
{
    // Padding lines up the values behind short class texts: 0" - .25" has 9 characters and gets 3
    // blanks. A text longer than 12 is kept whole.
    QString text = padded ? classText.leftJustified(12, u' ') : classText;
    if (value)
        text += QStringLiteral("  ") + DecimalText(*value, places) + unit;
    return text;
}

// The two-class open text ends in blanks of its own and is not padded.
bool paddedClassText(int classesInUse, int classIndex)
{
    // Index 1 is the second and, with two classes, the open one; PieClassTexts has already put
    // eight blanks after it.
    return !(classesInUse == 2 && classIndex == 1);
}

// The width counts the value alone, not the label, so each line passes a width suited to its own
// label. An empty value becomes blanks, and one wider than the width is not cut.
QString footerLine(const QString &label, const QString &value, int width)
{
    return label + value.rightJustified(width, u' ');
}

// In class order from the first 3.1+ class; PiecePie uses the class index directly.
const char *const PieceFields[] = {"pcBrk4", "pcBrk5", "pcBrk6", "pcBrk7"};

}

PieChartContent TonsPie(const Recordset &area, const ClassBreaks &breaks, int largeClassCount)
{
    const QStringList classTexts = PieClassTexts(breaks, largeClassCount, SummaryPie::Tons);
    // The same smaller count that PieClassTexts works with, so that padding is decided for the
    // texts actually returned.
    const int inUse = std::min(LargeClassCount(breaks), largeClassCount);   // the others have empty texts
    const Number needles = field(area, "tpaneedles");
    const Number fine[3] = {field(area, "TPABrk1"), field(area, "TPABrk2"), field(area, "TPABrk3")};
    // All four fields are read whatever the class count, because the footer sums them all.
    const Number large[4] = {field(area, "TPABrk4"), field(area, "TPABrk5"), field(area, "TPABrk6"),
                             field(area, "TPABrk7")};

    PieChartContent pie;
    pie.header = QStringLiteral("Total Tons per Acre by Size Class");
    pie.slices << PieSlice{needles, SummarySliceColours[0], legend(QStringLiteral("Needles"), true, needles, 2, TonsUnit)};
    for (int c = 0; c < 3; ++c)
        pie.slices << PieSlice{fine[c], SummarySliceColours[1 + c], legend(FineClassText(c + 1), true, fine[c], 2, TonsUnit)};
    // One slice for each class text, so largeClassCount must not exceed 4, the length of large.
    // Colours 0 to 3 are taken by the needles and fine classes.
    for (int c = 0; c < classTexts.size(); ++c)
        pie.slices << PieSlice{large[c], SummarySliceColours[4 + c],
                               legend(classTexts[c], paddedClassText(inUse, c), large[c], 2, TonsUnit)};

    const Number total = field(area, "tpatotal");
    const Number herb = field(area, "HerbTonsPerAcre");
    const Number shrub = field(area, "woodyTonsPerAcre");
    const Number fines = sum({fine[0], fine[1], fine[2]});
    // One class without a number empties this sum, and with it the 3.1+ line and the total KVL
    // line.
    const Number larges = sum({large[0], large[1], large[2], large[3]});
    // The total KVL line adds up the class sums, while the two totals after it start from the
    // stored tpatotal and add the needles, then herb and shrub as well. Any empty term blanks its
    // whole total.
    const QStringList lines = {
        footerLine(QStringLiteral("   Needle Loading (t/ac):"), decimals(needles, 2), 29),
        footerLine(QStringLiteral("   0-3") + InchMark + QStringLiteral(" KVL Loading (t/ac):"), fixed(fines), 24),
        footerLine(QStringLiteral("   Needle + 0-3") + InchMark + QStringLiteral(" KVL Loading (t/ac):"),
                   decimals(sum({needles, fines}), 2), 9),
        footerLine(QStringLiteral("   3.1+ ") + InchMark + QStringLiteral("KVL Loading (t/ac):"), fixed(larges), 22),
        footerLine(QStringLiteral("   Total KVL Loading (t/ac):"), fixed(sum({fines, larges})), 22),
        footerLine(QStringLiteral("   Total Needle + KVL Loading (t/ac):"), decimals(sum({total, needles}), 2), 7),
        footerLine(QStringLiteral("   Herb Loading (t/ac):    "), decimals(herb, 2), 30),
        footerLine(QStringLiteral("   Shrub Loading (t/ac):     "), decimals(shrub, 2), 27),
        footerLine(QStringLiteral("   Total Site Loading (t/ac):   "),
                   decimals(sum({total, needles, herb, shrub}), 2), 22),
        footerLine(QStringLiteral("   Average Fuel Bed Depth (inches):    "),
                   decimals(field(area, "FuelBedDepthAvg"), 2), 8),
        footerLine(QStringLiteral("   Average Duff Depth (inches):           "),
                   decimals(field(area, "DuffDepthAvg"), 2), 8),
    };
    // A carriage return separates the lines; none follows the last.
    pie.footer = lines.join(u'\r');
    return pie;
}

PieChartContent PiecePie(const Recordset &area, const ClassBreaks &breaks, int largeClassCount)
{
    const QStringList classTexts = PieClassTexts(breaks, largeClassCount, SummaryPie::Pieces);
    const int inUse = std::min(LargeClassCount(breaks), largeClassCount);   // the others have empty texts
    PieChartContent pie;
    pie.header = QStringLiteral("Piece Count per Acre by 3.1") + InchMark + QStringLiteral(" Size Class");
    for (int c = 0; c < classTexts.size(); ++c) {
        // A class without a number keeps its slice and class text but gets no value text.
        const Number pieces = field(area, PieceFields[c]);
        pie.slices << PieSlice{pieces, SummarySliceColours[c],
                               legend(classTexts[c], paddedClassText(inUse, c), pieces, 1, PiecesUnit)};
    }
    // The carriage returns set the line lower; without a number only the label remains.
    pie.footer = QStringLiteral(" \r \r \rTotal Site Avg. Pieces per Acre: ") + decimals(field(area, "Totpc"), 1);
    return pie;
}

}
