/*
 * Compares the inputs a report prints with two different sources. CheckInputDataTables builds the
 * full expected rows from a stored inventory and leaves the matching to CompareRows, while
 * CheckPrintedInputs starts from the printed rows, looks up the recorded plots of the same number
 * and checks the values the record holds for them. Both take the plot columns from InputFields and
 * InputDecimals, so the order of those two lists is the column order of the printed table.
 */
#include "ReportInputs.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace seq {

namespace {

// The input-data report's plot columns and the decimals it prints them with, at least.
const QStringList InputFields{"PlotNumber", "TrnsSlope", "FuelBedDepth1", "FuelBedDepth2", "FuelBedDepth3",
                              "DuffDepth1", "DuffDepth2", "ParticleCount0_25", "ParticleCount25_1",
                              "ParticleCount1_3", "HerbTonsPerAcre", "woodyTonsPerAcre"};
// Entry i belongs to InputFields[i]. The loops run to the size of InputFields and index both, so a
// field added there needs its decimals here at the same place.
const int InputDecimals[] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 2, 2};

// The record's plots of a printed plot number, none when it knows none of them for sure.
QList<const PlotRecord *> recordPlots(const InventoryRecord &record, const QString &printedNumber)
{
    bool ok = false;
    const double number = QLocale::c().toDouble(printedNumber.trimmed(), &ok);
    QList<const PlotRecord *> plots;
    // A cell that does not read as a number finds no plots, and the callers then skip the row.
    if (!ok)
        return plots;
    for (const PlotRecord &p : record.plots) {
        if (!SameNumber(p.number, number))
            continue;
        // One plot marked passOver makes the whole number uncertain, so plots already collected
        // are dropped too: a printed row could belong to either.
        if (p.passOver)
            return {};
        // The pointers lead into record.plots and hold as long as the record lives and its list is
        // not changed.
        plots << &p;
    }
    return plots;
}

// Printed inputs of plot rows against the values the record holds, for the record's
// plots of the same number (one of them must agree).
struct InputColumn {
    // Counted from 0 in the printed row, where cell 0 is the plot number.
    int column;
    QString field;
    int decimals;
};

// Takes each printed row on its own. A row passes when one recorded plot of its number agrees in
// every column checked; otherwise the differences from the first such plot are reported. Plots
// that are recorded but not printed are not noticed here.
void checkPrintedInputs(Findings &found, const QString &where, const QList<QStringList> &rows,
                        const QList<InputColumn> &columns, bool roundedValues, const InventoryRecord &record)
{
    for (const QStringList &row : rows) {
        const QList<const PlotRecord *> plots = recordPlots(record, CellOf(row, 0));
        if (plots.isEmpty())
            continue;
        QString first;
        bool agrees = false;
        for (const PlotRecord *plot : plots) {
            QStringList wrong;
            for (const auto &[column, field, decimals] : columns) {
                // A field the record has no entry for is unknown, not blank, and is left
                // unchecked.
                if (!plot->values.contains(field))
                    continue;
                // NaN is how the record marks a value known to be blank: the cell must then print
                // nothing. Any other value, 0 included, is compared as a number.
                const double v = plot->values.value(field);
                const Expect e = std::isnan(v) ? BlankCell() : NumberCell(roundedValues ? Expect::Rounded : Expect::AsStored, v, decimals);
                if (!Matches(CellOf(row, column), e))
                    wrong << QStringLiteral("%1 prints \"%2\", entered %3").arg(field, CellOf(row, column).trimmed(), DescribeExpected(e));
            }
            agrees = agrees || wrong.isEmpty();
            if (first.isEmpty())
                first = wrong.join(QStringLiteral("; "));
        }
        if (!agrees)
            found.add(where, QStringLiteral("plot %1: %2").arg(CellOf(row, 0).trimmed(), first));
    }
}

// The pieces printed by plot number against the pieces the record holds.
void checkPrintedPieces(Findings &found, const QList<QStringList> &rows, bool lengths, const InventoryRecord &record)
{
    // Pieces are grouped by plot number as text, so two plots that share a number are compared as
    // one pool of pieces.
    QMap<QString, QList<Piece>> printed;
    for (const QStringList &row : rows) {
        const QString number = CellOf(row, 0).trimmed();
        // Cells 0 and 1 are the plot number and the species, the pieces follow. "4.5/12" is read
        // as diameter 4.5 and length 12.
        for (int c = 2; c < row.size(); ++c) {
            const QStringList parts = row[c].trimmed().split(u'/');
            // An empty cell or one that is no number reads as 0, which marks an unused piece slot.
            const double dia = QLocale::c().toDouble(parts.value(0));
            if (dia == 0)
                continue;
            // Without log lengths both sides get length 0, so the comparison rests on species and
            // diameter.
            printed[number] << Piece{CellOf(row, 1).trimmed(), dia, lengths ? QLocale::c().toDouble(parts.value(1)) : 0};
        }
    }
    QMap<QString, QList<Piece>> entered;
    QSet<QString> unknown;
    for (const PlotRecord &plot : record.plots) {
        if (plot.id == 0)
            continue;   // pieces of no plot: not printed
        // The key must be spelled as the report prints it: plot 12 becomes "12", not "12.0", or
        // the two sides would never meet.
        const QString number = QLocale::c().toString(plot.number, 'g', 15);
        if (plot.passOver)
            unknown << number;
        for (const Piece &p : plot.pieces)
            if (!p.species.trimmed().isEmpty())
                entered[number] << Piece{p.species.trimmed(), p.dia, lengths ? p.len : 0};
    }
    // The numbers of both sides are joined, so a plot with pieces on one side alone is compared
    // with an empty list and reported.
    QSet<QString> numbers(printed.keyBegin(), printed.keyEnd());
    for (auto it = entered.keyBegin(); it != entered.keyEnd(); ++it)
        numbers << *it;
    auto listed = [](QList<Piece> pieces) {
        std::sort(pieces.begin(), pieces.end());
        QStringList t;
        for (const Piece &p : pieces)
            t << QStringLiteral("%1 %2/%3").arg(p.species, NumberText(p.dia), NumberText(p.len));
        return t.join(QStringLiteral(", "));
    };
    for (const QString &number : numbers) {
        if (unknown.contains(number))
            continue;
        QList<Piece> a = printed.value(number), b = entered.value(number);
        // Sorting makes the order of the pieces irrelevant, while their count still matters: two
        // equal pieces entered and one printed is a difference.
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b)
            found.add(QStringLiteral("\"3.1\"+ Material\""),
                      QStringLiteral("plot %1 prints the pieces [%2], entered [%3]").arg(number, listed(a), listed(b)));
    }
}

}

// Checks the plot table first and stops when it is missing. The expected piece rows are then built
// before the piece table is looked for, because whether there are any decides if the report should
// have that table at all.
void CheckInputDataTables(Findings &found, const ReportText &report, const StoredInventory &s, const QString &source)
{
    const QList<QStringList> *plotTable = TableTitled(report, QStringLiteral("Plot Data"));
    if (!plotTable) {
        found.add(QStringLiteral("\"Plot Data\""), QStringLiteral("no such table"));
        return;
    }
    QList<ExpectedRow> plots;
    for (const QVariantMap &plot : s.plots) {
        ExpectedRow r;
        for (int i = 0; i < InputFields.size(); ++i)
            r << AsStoredCell(StoredInventory::field(plot, InputFields[i]), InputDecimals[i]);
        plots << r;
    }
    CompareRows(found, QStringLiteral("\"Plot Data\""), InputFields, BodyRows(*plotTable, 3), plots, source);

    const bool lengths = LogLengthsOn(s);
    QList<ExpectedRow> pieces;
    for (const QVariantMap &piece : s.pieces) {
        const QVariant plotNumber = StoredInventory::field(piece, QStringLiteral("PlotNumber"));
        // A piece row without a plot number or without a species is not expected in print, and it
        // does not count as a piece for the "No 3 inch plus material" line either.
        if (plotNumber.isNull() || IsBlankValue(StoredInventory::field(piece, QStringLiteral("species"))))
            continue;
        ExpectedRow r{PlainCell(plotNumber), TextCell(StoredInventory::field(piece, QStringLiteral("species")).toString())};
        // A piece row stores its pieces side by side in twenty numbered slots, Dia1 with Len1 up
        // to Dia20 with Len20. Empty slots stay in the row as cells, so that the columns line up.
        for (int k = 1; k <= 20; ++k) {
            const QVariant dia = StoredInventory::field(piece, QStringLiteral("Dia%1").arg(k));
            r << (lengths ? PlainPairCell(dia, StoredInventory::field(piece, QStringLiteral("Len%1").arg(k))) : PlainCell(dia));
        }
        pieces << r;
    }
    const QString material = QStringLiteral("3.1\"+ Material");
    const QList<QStringList> *pieceTable = TableTitled(report, material);
    const bool noneLine = report.paragraphs.contains(QStringLiteral("   No 3 inch plus material"));
    // Three facts must fit together. With no expected rows there is to be no table but the line;
    // with one or more, a table and no line. Any other mix is reported once and the cells are not
    // compared.
    if (pieces.isEmpty() != (pieceTable == nullptr) || pieces.isEmpty() != noneLine) {
        found.add(u'"' + material + u'"',
                  QStringLiteral("%1 holds %2 piece rows with a species; the report prints %3 and %4 \"No 3 inch plus material\"")
                      .arg(source).arg(pieces.size())
                      .arg(pieceTable ? QStringLiteral("a pieces table") : QStringLiteral("no pieces table"),
                           noneLine ? QStringLiteral("the line") : QStringLiteral("no line")));
        return;
    }
    if (!pieceTable)
        return;
    // The caption stands in the third cell of the second row. value() gives an empty row for a
    // table that short, so the caption is then reported as empty.
    const QString caption = CellOf(pieceTable->value(1), 2).trimmed();
    const QString expectedCaption = lengths ? QStringLiteral("Diameters and Lengths (in/ft)") : QStringLiteral("Diameters (in)");
    if (caption != expectedCaption)
        found.add(u'"' + material + u'"', QStringLiteral("captioned \"%1\", %2 has the log lengths %3")
                                               .arg(caption, source, lengths ? QStringLiteral("on") : QStringLiteral("off")));
    QStringList columns{QStringLiteral("plot"), QStringLiteral("species")};
    for (int k = 1; k <= 20; ++k)
        columns << QStringLiteral("piece %1").arg(k);
    // The first two rows are title and caption; all the rows after them are compared.
    CompareRows(found, u'"' + material + u'"', columns, pieceTable->mid(2), pieces, source);
}

QList<Finding> CheckPrintedInputs(ReportKind kind, const QString &name, const ReportText &report,
                                  const InventoryRecord &record, bool logLengths,
                                  const QMap<QString, PhotoValues> *photos, const QSet<QString> &known)
{
    Findings inputs(QStringLiteral("report-inputs"), name);
    QList<Finding> found;
    if (kind == ReportKind::InterceptInput) {
        if (const QList<QStringList> *plots = TableTitled(report, QStringLiteral("Plot Data"))) {
            QList<InputColumn> columns;
            // Starts at 1 because column 0, the plot number, is what the recorded plots are looked
            // up by.
            for (int i = 1; i < InputFields.size(); ++i)
                columns << InputColumn{i, InputFields[i], InputDecimals[i]};
            checkPrintedInputs(inputs, QStringLiteral("\"Plot Data\""), BodyRows(*plots, 3), columns, false, record);
        }
        // Without a piece table the check still runs on no rows, so that pieces entered but not
        // printed are reported.
        if (const QList<QStringList> *pieces = TableTitled(report, QStringLiteral("3.1\"+ Material")))
            checkPrintedPieces(inputs, pieces->mid(2), logLengths, record);
        else
            checkPrintedPieces(inputs, {}, logLengths, record);
    } else if (const QList<QStringList> *table = TableTitled(report, QStringLiteral("Fuel Loading and Depth Results"))) {
        const bool photo = kind == ReportKind::PhotoLoading;
        // The columns before the first value: the plot number, and for photo plots the labels as
        // well. All positions below count from here.
        const int lead = photo ? 2 : 1;
        // The offsets skipped, lead + 3, 8, 9 and 12, are totals, which nobody enters. For a
        // planar-intercept report herb is column 11, for a photo report column 12.
        QList<InputColumn> columns{{lead + 10, QStringLiteral("HerbTonsPerAcre"), 2},
                                   {lead + 11, QStringLiteral("woodyTonsPerAcre"), 2}};
        if (photo)
            columns << QList<InputColumn>{{lead + 0, "TPABrk1", 2}, {lead + 1, "TPABrk2", 2}, {lead + 2, "TPABrk3", 2},
                                          {lead + 4, "TPABrk4", 2}, {lead + 5, "TPABrk5", 2}, {lead + 6, "TPABrk6", 2},
                                          {lead + 7, "TPABrk7", 2}, {lead + 13, "DuffDepthAvg", 2},
                                          {lead + 14, "FuelBedDepthAvg", 2}};
        checkPrintedInputs(inputs, QStringLiteral("\"Fuel Loading and Depth Results\""), BodyRows(*table, 5), columns,
                           !photo, record);

        // The photo labels: "*" exactly while a value differs from its chosen photo's.
        if (photo && photos && !known.contains(QStringLiteral("photo-mark"))) {
            // Label faults are collected under a check name of their own, apart from the values.
            Findings labels(QStringLiteral("report-photo-labels"), name);
            for (const QStringList &row : BodyRows(*table, 5)) {
                const QList<const PlotRecord *> plots = recordPlots(record, CellOf(row, 0));
                // With several plots of one number it is open which of them the row shows, so no
                // label can be expected.
                if (plots.size() != 1)
                    continue;
                const QString label = ExpectedPhotoLabel(*plots.first(), *photos, record.mode == QLatin1String("MB"));
                // The book label, a blank, the photo label.
                const QString printed = CellOf(row, 1).mid(CellOf(row, 1).indexOf(u' ') + 1);
                // An empty expected label means there is nothing to hold the cell against. A cell
                // without a blank is compared whole, since indexOf gives -1 and the cut then
                // starts at 0.
                if (!label.isEmpty() && printed != label)
                    labels.add(QStringLiteral("plot %1").arg(CellOf(row, 0).trimmed()),
                               QStringLiteral("prints the photo label \"%1\"; the values and photos accepted give \"%2\"")
                                   .arg(printed, label));
            }
            found << labels.take();
        }
    }
    return found << inputs.take();
}

}
