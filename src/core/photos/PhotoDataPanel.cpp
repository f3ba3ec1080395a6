/*
 * Builds the label and value rows that describe the current photo, from the depths and vegetation
 * through the size classes to the totals. Rows 0 to 9 keep fixed places because the photo choices
 * read some of them by number; the book's class breaks only add rows after these. Values are
 * formatted row by row, and a last pass replaces the negative ones.
 */
#include "photos/PhotoDataPanel.h"
#include "inventory/Recordset.h"
#include "support/VbConversions.h"

namespace brn {

namespace {

const QString Inch = QStringLiteral("\"");
const QString Indent(8, u' ');

// A field of the current photo, or Null when there is no current photo.
QVariant field(const Recordset &photos, const char *name)
{
    if (photos.eof() || photos.bof())
        return {};
    // A failed read becomes Null, so one bad field costs its own row and not the whole panel.
    try {
        return photos.value(QString::fromLatin1(name));
    } catch (const std::exception &) {
        return {};
    }
}

QVariant twoDecimals(const Recordset &photos, const char *name)
{
    return FormatTwoDecimals(field(photos, name));
}

}

QVector<PanelRow> PhotoDataRows(const Recordset &photos, const std::optional<BookBreaks> &book)
{
    const int n = book ? BreakCount(*book) : 0;
    // Ten fixed rows, n + 1 classes above 3 inches and three totals make 14 + n. With two breaks
    // that is 16 rows: classes in 10 to 12, totals in 13 to 15.
    QVector<PanelRow> rows(14 + n);

    rows[0] = {QStringLiteral("Average Duff Depth (in):"), twoDecimals(photos, "AverageDuffDepth")};
    rows[1] = {QStringLiteral("Average Fuel Bed Depth (in):"), twoDecimals(photos, "AverageFuelbedDepth")};
    const QVariant vegType = field(photos, "VegType");
    rows[2] = {QStringLiteral("Vegetation Type:"), vb::isNull(vegType) ? QVariant() : QVariant(vb::toText(vegType))};
    // Tested separately because the leading blank would otherwise turn a missing photo's Null into
    // a text.
    const bool havePhoto = !photos.eof() && !photos.bof();
    rows[3] = {QStringLiteral("Activity Type:     "),
               havePhoto ? QVariant(u' ' + vb::toText(field(photos, "Activity"))) : QVariant()};
    rows[4] = {QStringLiteral("Herb Loading (t/ac)"), twoDecimals(photos, "HerbTonsPerAcre")};
    rows[5] = {QStringLiteral("Shrub Loading (t/ac)"), twoDecimals(photos, "woodyTonsPerAcre")};
    // The value is an empty text, not Null, since Null stands for a value that could not be read.
    rows[6] = {QStringLiteral("KVL Loading (t/ac)"), QString()};
    rows[7] = {Indent + u'0' + Inch + QStringLiteral(" to .25") + Inch + u':', twoDecimals(photos, "TonsPerAcreBreak1")};
    rows[8] = {Indent + QStringLiteral(".26") + Inch + QStringLiteral(" to 1") + Inch + u':',
               twoDecimals(photos, "TonsPerAcreBreak2")};
    rows[9] = {Indent + QStringLiteral("1.1") + Inch + QStringLiteral(" to 3") + Inch + u':',
               twoDecimals(photos, "TonsPerAcreBreak3")};

    if (n == 0) {
        rows[10] = {Indent + QStringLiteral("3.1") + Inch + QStringLiteral("+  :"), twoDecimals(photos, "TonsPerAcreBreak4")};
    } else {
        // Holds three breaks, so n must not exceed 3 for the indexing below.
        const double breaks[3] = {book->inches4, book->inches5, book->inches6};
        rows[10] = {Indent + QStringLiteral("3.1") + Inch + QStringLiteral(" to ") + UpperBound(breaks[0]) + Inch
                        + QStringLiteral(":  "),
                    twoDecimals(photos, "TonsPerAcreBreak4")};
        // Each middle class starts just after the previous break. With n = 3, row 11 reads
        // TonsPerAcreBreak5 and row 12 TonsPerAcreBreak6.
        for (int k = 1; k < n; ++k)
            rows[10 + k] = {Indent + LowerBoundAfter(breaks[k - 1]) + Inch + QStringLiteral(" to ")
                                + UpperBound(breaks[k]) + Inch + QStringLiteral(":  "),
                            twoDecimals(photos, k == 1 ? "TonsPerAcreBreak5" : "TonsPerAcreBreak6")};
        // The open-ended last class takes the field after those already used: with n = 2, rows 10
        // and 11 use breaks 4 and 5, so row 12 reads TonsPerAcreBreak6.
        const char *lastField = n == 1 ? "TonsPerAcreBreak5" : n == 2 ? "TonsPerAcreBreak6" : "TonsPerAcreBreak7";
        rows[10 + n] = {Indent + LowerBoundAfter(breaks[n - 1]) + Inch + QStringLiteral(" + :"),
                        twoDecimals(photos, lastField)};
    }
    rows[11 + n] = {Indent + QStringLiteral("Total 0") + Inch + QStringLiteral(" to 3") + Inch + QStringLiteral(": "),
                    twoDecimals(photos, "Oto3FL")};
    const QVariant total = field(photos, "TotalFL");
    const QVariant fine = field(photos, "Oto3FL");
    // Stays Null when either figure is missing. It is worked out from the recorded numbers, not
    // the formatted ones: 12.5 in total with 4.25 fine gives 8.25. A fine value of -1 would
    // wrongly give 13.5 without the first test.
    QVariant largeTotal;
    if (IsNumberBelowZero(total) || IsNumberBelowZero(fine))
        largeTotal = QStringLiteral("N/A");   // a difference with a value not available is none either
    else if (!vb::isNull(total) && !vb::isNull(fine))
        largeTotal = FormatTwoDecimals(vb::toDouble(total) - vb::toDouble(fine));
    rows[12 + n] = {Indent + QStringLiteral("Total 3") + Inch + QStringLiteral("+ : "), largeTotal};
    rows[13 + n] = {Indent + QStringLiteral("Total: "), FormatTwoDecimals(total)};

    // Runs after all rows are filled, so it also catches a computed difference below zero, such as
    // a total of 3 with 4 fine.
    for (PanelRow &row : rows)
        if (IsNumberBelowZero(row.value))
            row.value = QStringLiteral("N/A");
    return rows;
}

}
