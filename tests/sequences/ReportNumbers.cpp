/*
 * Works out what a report should print and notes each cell that differs. CheckReportNumbers is the
 * entry: it picks the checks by report kind and can run a loading report twice, against the
 * inventory it was printed from and against a fresh calculation. The loading table rests on one
 * fixed order of fifteen values, shared by the column names, the expected rows, the statistic
 * fields and the recomputed quantities, so a change of order has to be made in all of them. All
 * checks write to one Findings object, which is emptied at the end, before the recorded inputs are
 * compared.
 */
#include "ReportNumbers.h"
#include "PrintedCells.h"
#include "ReportInputs.h"

#include <QLocale>
#include <array>
#include <cmath>
#include <optional>

namespace seq {

namespace {

// The plot loading table ("Fuel Loading and Depth Results").
const QStringList ValueColumnNames{
    "0-.25\"", ".26-1\"", "1.1-3\"", "total 0-3\"", "3.1\"+ class 1", "3.1\"+ class 2", "3.1\"+ class 3",
    "3.1\"+ class 4", "total 3.1\"+", "plot total", "Herb", "Shrub", "live total", "duff depth", "high particle depth"};

// Gives the fifteen cells from the first value column on, in the order of ValueColumnNames. It
// serves plot rows and the area's mean row alike, as both name these fields the same way;
// areaMeans tells them apart where the printing differs.
ExpectedRow loadingValues(const QVariantMap &row, bool photo, bool areaMeans)
{
    auto f = [&row](const char *name) { return StoredInventory::field(row, QString::fromLatin1(name)); };
    // A photo plot's values print with all the decimals they hold. Calculated values, and the
    // means of either kind of plot, are rounded to two.
    auto value = [&](const char *name) { return photo && !areaMeans ? AsStoredCell(f(name), 2) : RoundedCell(f(name), 2); };
    // Totals are added from the unrounded parts and rounded once. Three parts of 0.004 print as
    // 0.00 each, yet their total of 0.012 prints as 0.01.
    auto sum = [&](std::initializer_list<const char *> names) {
        QVariantList values;
        for (const char *n : names)
            values << f(n);
        return RoundedSumCell(values, 2);
    };
    // The live total of the planar-intercept mean row is read from its own field, TotLive; in the
    // other rows it is the sum of shrub and herb.
    return {value("TPABrk1"), value("TPABrk2"), value("TPABrk3"), sum({"TPABrk1", "TPABrk2", "TPABrk3"}),
            value("TPABrk4"), value("TPABrk5"), value("TPABrk6"), value("TPABrk7"),
            sum({"TPABrk4", "TPABrk5", "TPABrk6", "TPABrk7"}),
            sum({"TPABrk1", "TPABrk2", "TPABrk3", "TPABrk4", "TPABrk5", "TPABrk6", "TPABrk7"}),
            value("HerbTonsPerAcre"), value("woodyTonsPerAcre"),
            areaMeans && !photo ? RoundedCell(f("TotLive"), 2) : sum({"woodyTonsPerAcre", "HerbTonsPerAcre"}),
            value("DuffDepthAvg"), value("FuelBedDepthAvg")};
}

// One printed statistic row: its label and the area fields behind it, one for each value column
// and in the same order.
struct StatisticKind {
    const char *label;
    QStringList fields;
};

// S.D. has to stay first: checkLoadingTable takes the fields of entry 0 as the deviations that
// decide whether any of the three rows is blank.
QList<StatisticKind> loadingStatistics()
{
    // The prefix makes the names of the seven class fields, such as "StdTPABrk1". The other names
    // follow no single pattern in spelling and are passed in full.
    auto fieldsOf = [](const QString &p, const char *tot03, const char *tot3, const char *plot, const char *herb,
                       const char *woody, const char *live, const char *duff, const char *bed) {
        return QStringList{p + "TPABrk1", p + "TPABrk2", p + "TPABrk3", tot03, p + "TPABrk4", p + "TPABrk5",
                           p + "TPABrk6", p + "TPABrk7", tot3, plot, herb, woody, live, duff, bed};
    };
    return {{"S.D.", fieldsOf("Std", "stdtottpa0to3", "stdtottpa3plus", "stdtottpaplot", "stdherbTPA", "stdwoodyTPA",
                              "stdtotlive", "StdDuffDepth", "StdFuelBedDepth")},
            {"S.E.", fieldsOf("Serr", "serrtottpa0to3", "Serrtottpa3plus", "serrtottpaplot", "serrherbTPA",
                              "serrwoodyTPA", "serrtotlive", "SerrDuffDepth", "SerrFuelBedDepth")},
            {"% Err", fieldsOf("Perr", "Perrtottpa0to3", "Perrtottpa3plus", "Perrtottpaplot", "perrherbTPA",
                               "perrwoodyTPA", "perrtotlive", "PerrDuffDepth", "PerrFuelBedDepth")}};
}

// The blank between the labels stays even when one of them is empty. CheckPrintedInputs relies on
// it, cutting the printed cell at its first blank to get the photo label.
QString bookAndPhoto(const QVariantMap &plot)
{
    return StoredInventory::field(plot, QStringLiteral("BookLabel")).toString() + u' '
         + StoredInventory::field(plot, QStringLiteral("PhotoLabel")).toString();
}

// Checks the table from top to bottom: the plot rows, the mean and statistic rows found by label,
// then the needle and total lines, whose value has no fixed column.
void checkLoadingTable(Findings &found, const QList<QStringList> &table, bool photo, const StoredInventory &s,
                       const QString &source)
{
    const int lead = photo ? 2 : 1;
    const QString where = QStringLiteral("\"Fuel Loading and Depth Results\"");
    // These names are used in messages and must match the cells one for one, hence the extra name
    // for photo reports.
    QStringList columns{QStringLiteral("plot")};
    if (photo)
        columns << QStringLiteral("photo labels");
    columns << ValueColumnNames;

    QList<ExpectedRow> plots;
    for (const QVariantMap &plot : s.plots) {
        // The plot number comes first because CompareRows pairs printed and expected rows by their
        // first cell.
        ExpectedRow row{AsStoredCell(StoredInventory::field(plot, QStringLiteral("PlotNumber")), 0)};
        if (photo)
            row << TextCell(bookAndPhoto(plot));
        plots << (row << loadingValues(plot, photo, false));
    }
    CompareRows(found, where, columns, BodyRows(table, 5), plots, source);

    // The area's rows: means, statistics, the needle and total lines.
    const int labelColumn = photo ? 1 : 0;
    // Photo reports have their row labels in the second column and end them with a colon: "Mean:"
    // instead of "Mean".
    const QString colon = photo ? QStringLiteral(":") : QString();
    auto compareLabelled = [&](const QString &label, const ExpectedRow &values) {
        const QStringList *row = RowLabelled(table, labelColumn, label + colon);
        // A missing row is reported once, not as fifteen wrong cells.
        if (!row) {
            found.add(where, QStringLiteral("no \"%1\" row").arg(label + colon));
            return;
        }
        for (int c = 0; c < values.size(); ++c)
            if (!Matches(CellOf(*row, lead + c), values[c]))
                found.add(where, QStringLiteral("%1 %2 prints \"%3\", %4 gives %5")
                                     .arg(label, columns.value(lead + c), CellOf(*row, lead + c).trimmed(), source,
                                          DescribeExpected(values[c])));
    };
    compareLabelled(QStringLiteral("Mean"), loadingValues(s.area, photo, true));
    const QList<StatisticKind> kinds = loadingStatistics();
    for (const StatisticKind &k : kinds) {
        ExpectedRow values;
        // Each term is paired with the deviation of the same column, so S.E. and % Err are
        // expected blank wherever S.D. has no value.
        for (int i = 0; i < k.fields.size(); ++i)
            values << StatisticTermCell(s.areaField(k.fields[i]), s.areaField(kinds[0].fields[i]), 2);
        compareLabelled(QString::fromLatin1(k.label), values);
    }
    const QVariant total = s.areaField(QStringLiteral("tpatotal")), needles = s.areaField(QStringLiteral("tpaneedles"));
    // These totals too are added from stored values before rounding, not from the rounded figures
    // in the rows above.
    QList<QPair<QString, Expect>> lines{
        {QStringLiteral("Needle Loading (Tons Per Acre)"), RoundedCell(needles, 2)},
        {QStringLiteral("Total Needle and Kavel Loading (Tons Per Acre)"), RoundedSumCell({total, needles}, 2)}};
    if (!photo)
        lines << QPair<QString, Expect>{QStringLiteral("Total Needle, Kavel, Herb and Shrub Loading (Tons Per Acre)"),
                                        RoundedSumCell({total, needles, s.areaField(QStringLiteral("HerbTonsPerAcre")),
                                                    s.areaField(QStringLiteral("woodyTonsPerAcre"))}, 2)};
    for (const auto &[caption, value] : lines) {
        const QString label = caption + colon;
        const QStringList *row = nullptr;
        // The caption is looked for in the first column for both kinds of report, unlike the
        // statistic labels. The search runs to the end, so the last row with the caption counts.
        for (const QStringList &r : table)
            if (CellOf(r, 0).trimmed() == label)
                row = &r;
        QString printed;
        // The value is the first filled cell after the caption. If there is none the text stays
        // empty, which agrees with a blank expected value.
        for (int c = 1; row && c < row->size(); ++c)
            if (!(*row)[c].trimmed().isEmpty()) {
                printed = (*row)[c];
                break;
            }
        if (!row)
            found.add(where, QStringLiteral("no line \"%1\"").arg(label));
        else if (!Matches(printed, value))
            found.add(where, QStringLiteral("\"%1\" prints \"%2\", %3 gives %4")
                                 .arg(label, printed.trimmed(), source, DescribeExpected(value)));
    }
}

// The area's rows as the statistics of the plots' own values, computed here: the mean over
// every plot (an empty value counts 0), the sample deviation over the values there (blank
// below two), the standard error over the square root of the plot count and the percent
// error of that mean (0 for a deviation or a mean of 0). Values are the calculation's,
// unrounded: the printed plot rows are rounded.
struct Spread {
    double mean = 0;
    // Without a value when fewer than two numbers are there, which is not the same as a deviation
    // of 0.
    std::optional<double> deviation;
};

// Keeps two means apart. For the values 2, none and 4 the reported mean is 6 / 3 = 2, but the
// deviation is taken around 6 / 2 = 3, giving the square root of (1 + 1) / 1, about 1.41.
Spread spreadOf(const QList<std::optional<double>> &values)
{
    Spread s;
    double sum = 0, count = 0;
    for (const auto &v : values) {
        s.mean += v.value_or(0);
        if (v) {
            sum += *v;
            ++count;
        }
    }
    // No plots give a mean of 0 and avoid a division by zero.
    s.mean = values.isEmpty() ? 0 : s.mean / double(values.size());
    if (count >= 2) {
        // The mean of the values present, not s.mean: with the latter each empty value would shift
        // the centre and enlarge the deviation.
        const double m = sum / count;
        double squares = 0;
        for (const auto &v : values)
            if (v)
                squares += (*v - m) * (*v - m);
        s.deviation = std::sqrt(squares / (count - 1));
    }
    return s;
}

// Mean, S.D., S.E. and % Err of one column as printed: blank error terms without a deviation.
QList<Expect> statisticsOf(const QList<std::optional<double>> &values, int decimals, double percentMean)
{
    // With the values 2, none and 4 and a percentMean of 2: deviation 1.414, standard error 1.414
    // / 1.732 = 0.816, percent error 0.816 / 2 * 100 = 40.82.
    const Spread s = spreadOf(values);
    const double n = double(values.size());
    QList<Expect> cells{NumberCell(Expect::Rounded, s.mean, decimals)};
    // Still four cells, since the callers index the result by the position of the row label.
    if (!s.deviation)
        return cells << BlankCell() << BlankCell() << BlankCell();
    // n counts the plots with an empty value as well, so the divisor can be larger than the count
    // behind the deviation.
    const double error = *s.deviation == 0 || n == 0 ? 0 : *s.deviation / std::sqrt(n);
    // The percent error is stored as a text of two decimals, which the report rounds again.
    // Printed with two, the one rounding is the report's: left to the comparison, so that a
    // tie (40.625 computed as 40.62499…) may go either way.
    const double exact = error == 0 || percentMean == 0 ? 0 : error / percentMean * 100;
    // With one decimal the two roundings show: 40.846 is first 40.85, which can print as 40.9,
    // where a single rounding gives 40.8.
    const double percent = decimals >= 2 ? exact : std::round(exact * 100) / 100;
    return cells << NumberCell(Expect::Rounded, *s.deviation, decimals) << NumberCell(Expect::Rounded, error, decimals)
                 << NumberCell(Expect::Rounded, percent, decimals);
}

// A plot's fifteen loading-table quantities, unrounded; none where the value is empty and
// the calculation leaves it out of the deviation.
QList<std::optional<double>> plotQuantities(const QVariantMap &plot, bool photo)
{
    // Three readings of a field: f keeps an empty value empty, z turns it into 0, and input picks
    // between them by the kind of plot.
    auto f = [&plot](const char *name) { return NumberOf(StoredInventory::field(plot, QString::fromLatin1(name))); };
    auto z = [&f](const char *name) { return f(name).value_or(0); };
    // An empty photo value stays out of the deviation; for planar intercept it takes part as 0.
    // Herb and shrub go through f directly and stay out for both kinds.
    auto input = [&](const char *name) { return photo ? f(name) : std::optional<double>(z(name)); };
    // Totals are built from z, so they exist for every plot and count in the deviation even when
    // parts are empty.
    const double t123 = z("TPABrk1") + z("TPABrk2") + z("TPABrk3");
    const double t4567 = z("TPABrk4") + z("TPABrk5") + z("TPABrk6") + z("TPABrk7");
    // The order is that of ValueColumnNames. checkAreaStatistics depends on the plot total being
    // at index 9.
    return {input("TPABrk1"), input("TPABrk2"), input("TPABrk3"), t123,
            input("TPABrk4"), input("TPABrk5"), input("TPABrk6"), input("TPABrk7"), t4567, t123 + t4567,
            f("HerbTonsPerAcre"), f("woodyTonsPerAcre"), z("HerbTonsPerAcre") + z("woodyTonsPerAcre"),
            input("DuffDepthAvg"), input("FuelBedDepthAvg")};
}

// Turns the plots into columns, computes the four statistics of each column and compares them with
// the printed rows. It does not use the area's stored statistics, so it can find a fault in those
// that checkLoadingTable, which compares print with storage, would accept.
void checkAreaStatistics(Findings &found, const QList<QStringList> &table, bool photo, const StoredInventory &s)
{
    const int lead = photo ? 2 : 1;
    const QString colon = photo ? QStringLiteral(":") : QString();
    const QString where = QStringLiteral("\"Fuel Loading and Depth Results\"");
    const QString source = QStringLiteral("the statistics of the calculated plots");
    const QStringList labels{QStringLiteral("Mean"), QStringLiteral("S.D."), QStringLiteral("S.E."), QStringLiteral("% Err")};
    // One list for each value column. Every plot adds an entry to each, empty or not, so the list
    // size is the plot count that statisticsOf divides by.
    QList<QList<std::optional<double>>> columns(ValueColumnNames.size());
    QList<double> needles;
    for (const QVariantMap &plot : s.plots) {
        const QList<std::optional<double>> q = plotQuantities(plot, photo);
        for (int c = 0; c < q.size(); ++c)
            columns[c] << q[c];
        needles << NumberOf(StoredInventory::field(plot, QStringLiteral("tpaneedles"))).value_or(0);
    }
    for (int c = 0; c < columns.size(); ++c) {
        // The needles change the base of the percentage but not the printed mean. With a mean plot
        // total of 10, mean needles of 2 and a standard error of 3, the percent error is 3 / 12 =
        // 25, not 30.
        double percentMean = spreadOf(columns[c]).mean;
        // The plot total's percent error is of the mean with the plots' needles (planar intercept).
        if (!photo && c == 9)
            for (double n : needles)
                percentMean += s.plots.isEmpty() ? 0 : n / double(s.plots.size());
        const QList<Expect> expected = statisticsOf(columns[c], 2, percentMean);
        for (int k = 0; k < labels.size(); ++k) {
            // A missing row is passed over here because checkLoadingTable, which runs before this,
            // has already reported it.
            const QStringList *row = RowLabelled(table, photo ? 1 : 0, labels[k] + colon);
            if (row && !Matches(CellOf(*row, lead + c), expected[k]))
                found.add(where, QStringLiteral("%1 %2 prints \"%3\", %4 give %5")
                                     .arg(labels[k], ValueColumnNames[c], CellOf(*row, lead + c).trimmed(), source,
                                          DescribeExpected(expected[k])));
        }
    }
}

// The same recomputation for the piece counts. An empty count is taken as 0 before the statistics,
// so all plots enter the deviation, and two plots are enough to have one.
void checkPieceCountStatistics(Findings &found, const QList<QStringList> &table, const StoredInventory &s)
{
    const QStringList fields{"pcBrk4", "pcBrk5", "pcBrk6", "pcBrk7", "Totpc"};
    const QStringList labels{"Mean:", "S.D.:", "S.E.:", "% ERR:"};
    for (int c = 0; c < fields.size(); ++c) {
        QList<std::optional<double>> values;
        for (const QVariantMap &plot : s.plots)
            values << NumberOf(StoredInventory::field(plot, fields[c])).value_or(0);
        // One decimal is asked for, so the percent error goes through the double rounding in
        // statisticsOf.
        const QList<Expect> expected = statisticsOf(values, 1, spreadOf(values).mean);
        for (int k = 0; k < labels.size(); ++k) {
            const QStringList *row = RowLabelled(table, 0, labels[k]);
            if (row && !Matches(CellOf(*row, 1 + c), expected[k]))
                found.add(QStringLiteral("\"Piece Count\""),
                          QStringLiteral("%1 %2 prints \"%3\", the statistics of the calculated plots give %4")
                              .arg(labels[k], fields[c], CellOf(*row, 1 + c).trimmed(), DescribeExpected(expected[k])));
        }
    }
}

// A species as the user sees it: its text without the blanks around it.
QString speciesName(const QVariantMap &piece)
{
    return StoredInventory::field(piece, QStringLiteral("species")).toString().trimmed();
}

// Species whose pieces store their text in more than one way (blanks around it).
QSet<QString> speciesStoredTwoWays(const StoredInventory &s)
{
    // Groups the stored spellings under the trimmed name. "PP" and "PP " both land under "PP",
    // whose set then has two entries; many rows with the same spelling still make one.
    QMap<QString, QSet<QString>> texts;
    for (const QVariantMap &piece : s.pieces)
        if (!speciesName(piece).isEmpty())
            texts[speciesName(piece)] << StoredInventory::field(piece, QStringLiteral("species")).toString();
    QSet<QString> twoWays;
    for (auto it = texts.begin(); it != texts.end(); ++it)
        if (it->size() > 1)
            twoWays << it.key();
    return twoWays;
}

// A species table: per species the sums of four class fields and their total, and the
// total row over every piece row.
void checkSpeciesTable(Findings &found, const QList<QStringList> &table, const QString &title, const StoredInventory &s,
                       const QString &fieldPrefix, int decimals, int speciesTotalDecimals, const QSet<QString> &passOver,
                       const QString &source)
{
    // Keyed by the trimmed name, so spellings that differ in outer blanks add up to one expected
    // row. A new key starts with four zeros.
    QMap<QString, std::array<double, 4>> sums;
    std::array<double, 4> all{};
    for (const QVariantMap &piece : s.pieces) {
        for (int k = 0; k < 4; ++k) {
            // The four classes are the fields numbered 4 to 7 after the prefix, and an empty field
            // adds 0.
            const double v = NumberOf(StoredInventory::field(piece, fieldPrefix + QString::number(k + 4))).value_or(0);
            // Counted before the species is looked at: pieces without a species, and those of
            // species passed over, are part of the Total row though they have no row in the
            // comparison.
            all[k] += v;
            if (!speciesName(piece).isEmpty())
                sums[speciesName(piece)][k] += v;
        }
    }
    // The total is the sum of the unrounded classes: four classes of 0.004 print 0.00 each but a
    // total of 0.02.
    auto row = [&](const QString &name, const std::array<double, 4> &v, int totalDecimals) {
        ExpectedRow r{TextCell(name)};
        for (double x : v)
            r << NumberCell(Expect::Rounded, x, decimals);
        return r << NumberCell(Expect::Rounded, v[0] + v[1] + v[2] + v[3], totalDecimals);
    };
    // Species passed over are taken out of the expected rows and the printed rows alike; removing
    // them from one side alone would report each as missing or surplus.
    QList<ExpectedRow> expected;
    for (auto it = sums.begin(); it != sums.end(); ++it)
        if (!passOver.contains(it.key()))
            expected << row(it.key(), it.value(), speciesTotalDecimals);
    QList<QStringList> printed;
    for (const QStringList &r : BodyRows(table, 3))
        if (!passOver.contains(CellOf(r, 0).trimmed()))
            printed << r;
    const QStringList columns{QStringLiteral("species"), QStringLiteral("class 1"), QStringLiteral("class 2"),
                              QStringLiteral("class 3"), QStringLiteral("class 4"), QStringLiteral("total")};
    const QString where = u'"' + title + u'"';
    CompareRows(found, where, columns, printed, expected, source);
    // The Total row is compared on its own, as BodyRows stops before it. Its sum takes the
    // decimals of the classes, while the species rows have their own number of decimals for the
    // sum.
    const QStringList *total = RowLabelled(table, 0, QStringLiteral("Total"));
    if (!total)
        found.add(where, QStringLiteral("no Total row"));
    else
        CompareRows(found, where + QStringLiteral(" Total"), columns, {*total}, {row(QStringLiteral("Total"), all, decimals)},
                    source);
}

// Compares the printed piece counts with the stored ones, plot rows first and then the area's four
// rows. It shows that storage and print agree; whether the stored statistics follow from the plots
// is left to checkPieceCountStatistics.
void checkPieceCountTable(Findings &found, const QList<QStringList> &table, const StoredInventory &s, const QString &source)
{
    const QStringList fields{"pcBrk4", "pcBrk5", "pcBrk6", "pcBrk7", "Totpc"};
    const QStringList columns{"plot", "class 1", "class 2", "class 3", "class 4", "total"};
    QList<ExpectedRow> plots;
    for (const QVariantMap &plot : s.plots) {
        ExpectedRow r{RoundedCell(StoredInventory::field(plot, QStringLiteral("PlotNumber")), 0)};
        for (const QString &f : fields)
            r << RoundedCell(StoredInventory::field(plot, f), 1);
        plots << r;
    }
    const QString where = QStringLiteral("\"Piece Count\"");
    CompareRows(found, where, columns, BodyRows(table, 4), plots, source);
    // S.D. must stay the second entry, since kinds[1] supplies the deviations for the three
    // statistic rows. In each list the names run in column order: classes 1 to 4, then the total.
    const QList<QPair<QString, QStringList>> kinds{
        {"Mean:", fields},
        {"S.D.:", {"stdpc4", "stdpc5", "stdpc6", "stdpc7", "stdpctot"}},
        {"S.E.:", {"serrpc4", "serrpc5", "serrpc6", "serrpc7", "serrpctot"}},
        {"% ERR:", {"Perrpc4", "Perrpc5", "Perrpc6", "Perrpc7", "Perrpctot"}}};
    for (const auto &[label, names] : kinds) {
        const QStringList *row = RowLabelled(table, 0, label);
        if (!row) {
            found.add(where, QStringLiteral("no \"%1\" row").arg(label));
            continue;
        }
        for (int i = 0; i < names.size(); ++i) {
            const QVariant value = s.areaField(names[i]);
            // The mean prints whenever it has a value; the other three also need a deviation in
            // the same column.
            const Expect e = label == QLatin1String("Mean:") ? RoundedCell(value, 1) : StatisticTermCell(value, s.areaField(kinds[1].second[i]), 1);
            if (!Matches(CellOf(*row, 1 + i), e))
                found.add(where, QStringLiteral("%1 %2 prints \"%3\", %4 gives %5")
                                     .arg(label, columns[1 + i], CellOf(*row, 1 + i).trimmed(), source, DescribeExpected(e)));
        }
    }
}

// The parameters block: the foliage percent, the transect lengths (planar intercept) and
// the composition's percents and diameters, as the boxes hold them.
void checkParameters(Findings &found, const QList<QStringList> &block, bool photo, const StoredInventory &s,
                     const QString &source)
{
    const QString where = QStringLiteral("the parameters block");
    // An empty box passes for a stored 0 or nothing, but a box that prints something is compared
    // in plain form, with no rounding to fixed decimals.
    auto same = [](const QString &printed, const QVariant &stored) {
        // An empty box is what a stored 0 or nothing shows.
        if (printed.trimmed().isEmpty())
            return NumberOf(stored).value_or(0) == 0;
        return Matches(printed, PlainCell(stored));
    };
    // Label and value share one cell, so the cell is found by how it begins and the rest of it is
    // the value.
    const QString foliageHead = QStringLiteral("Percent Foliage Retained (%): ");
    for (const QString &cell : block.value(0))
        if (cell.startsWith(foliageHead)) {
            const QVariant stored = s.areaField(QStringLiteral("NeedlesRetainedPercent"));
            if (!same(cell.mid(foliageHead.size()), stored))
                found.add(where, QStringLiteral("the foliage percent prints \"%1\", %2 holds %3")
                                     .arg(cell.mid(foliageHead.size()).trimmed(), source, OptionalNumberText(NumberOf(stored))));
        }
    // The first of three neighbouring columns: species, percent, diameter. In the planar-intercept
    // block they stand further right, after the transect lengths in column 4.
    const int speciesColumn = photo ? 4 : 9;
    // Slots 1 to 3 are the rows at index 3 to 5. In a planar-intercept block the same rows also
    // carry the first three transect lengths, so one loop reads both.
    for (int slot = 1; slot <= 3; ++slot) {
        const QStringList row = block.value(2 + slot);
        if (!photo) {
            const QStringList fields{"TrnsLen0_25", "TrnsLen25_1", "TrnsLen1_3", "TrnsLen3"};
            const QVariant stored = s.areaField(fields[slot - 1]);
            if (!same(CellOf(row, 4), stored))
                found.add(where, QStringLiteral("transect length %1 prints \"%2\", %3 holds %4")
                                     .arg(slot).arg(CellOf(row, 4).trimmed(), source, OptionalNumberText(NumberOf(stored))));
        }
        // Percent and diameter are compared just for a slot that prints a species.
        if (CellOf(row, speciesColumn).trimmed().isEmpty())
            continue;
        QString percent = CellOf(row, speciesColumn + 1).trimmed(), diameter = CellOf(row, speciesColumn + 2).trimmed();
        // The unit sign is cut off before the comparison, which needs a bare number: "60%" becomes
        // "60". Without a sign nothing is cut.
        percent.chop(percent.endsWith(u'%') ? 1 : 0);
        diameter.chop(diameter.endsWith(u'"') ? 1 : 0);
        const QVariant storedPercent = s.areaField(QStringLiteral("SpeciesPercent%1").arg(slot));
        const QVariant storedDiameter = s.areaField(QStringLiteral("Species%1DBH").arg(slot));
        if (!same(percent, storedPercent))
            found.add(where, QStringLiteral("composition %1 prints %2%, %3 holds %4")
                                 .arg(slot).arg(percent, source, OptionalNumberText(NumberOf(storedPercent))));
        if (!same(diameter, storedDiameter))
            found.add(where, QStringLiteral("composition %1 prints the diameter %2\", %3 holds %4")
                                 .arg(slot).arg(diameter, source, OptionalNumberText(NumberOf(storedDiameter))));
    }
    // There are four transect lengths but three composition slots, so the last length, in the row
    // at index 6, is read after the loop.
    if (!photo) {
        const QStringList row = block.value(6);
        const QVariant stored = s.areaField(QStringLiteral("TrnsLen3"));
        if (!same(CellOf(row, 4), stored))
            found.add(where, QStringLiteral("transect length 4 prints \"%1\", %2 holds %3")
                                 .arg(CellOf(row, 4).trimmed(), source, OptionalNumberText(NumberOf(stored))));
    }
}

QString reportName(ReportKind kind)
{
    return kind == ReportKind::InterceptLoading ? QStringLiteral("Planar Intercept Output")
         : kind == ReportKind::InterceptInput   ? QStringLiteral("Input Data")
                                                : QStringLiteral("Photo Series Loading");
}

// Runs the checks of one loading report against one inventory. The parameters are checked even
// when the loading table is missing, but nothing after that table is. A photo report is done after
// the loading table; the species and piece-count tables belong to the planar-intercept report.
void checkLoadingReport(Findings &found, ReportKind kind, const ReportText &report, const StoredInventory &s,
                        const QSet<QString> &speciesPassedOver, const QString &source, bool withStatistics)
{
    const bool photo = kind == ReportKind::PhotoLoading;
    if (!report.tables.isEmpty())
        checkParameters(found, report.tables.first(), photo, s, source);
    const QList<QStringList> *table = TableTitled(report, QStringLiteral("Fuel Loading and Depth Results"));
    if (!table) {
        found.add(QStringLiteral("\"Fuel Loading and Depth Results\""), QStringLiteral("no such table"));
        return;
    }
    checkLoadingTable(found, *table, photo, s, source);
    // Runs after checkLoadingTable, which reports missing rows for both.
    if (withStatistics)
        checkAreaStatistics(found, *table, photo, s);
    if (photo)
        return;
    // Piece rows are read under the prefix "TPABkr", while plots and area use "TPABrk". The two
    // spellings are separate field names and must not be made alike here.
    if (const QList<QStringList> *species = TableTitled(report, QStringLiteral("Species Delineation")))
        checkSpeciesTable(found, *species, QStringLiteral("Species Delineation"), s, QStringLiteral("TPABkr"), 2, 2,
                          speciesPassedOver, source);
    else
        found.add(QStringLiteral("\"Species Delineation\""), QStringLiteral("no such table"));
    const QList<QStringList> *pieceCount = TableTitled(report, QStringLiteral("Piece Count"));
    const QList<QStringList> *pieceSpecies = TableTitled(report, QStringLiteral("Piece Count Species Delineation"));
    // Both piece-count tables must be there when the log lengths are on, and neither when they are
    // off. One finding covers any other case, and the cells are then not compared.
    if (LogLengthsOn(s) != (pieceCount != nullptr) || LogLengthsOn(s) != (pieceSpecies != nullptr)) {
        found.add(QStringLiteral("\"Piece Count\""), QStringLiteral("%1 has the log lengths %2; the piece-count tables %3 printed")
                                                         .arg(source, LogLengthsOn(s) ? QStringLiteral("on") : QStringLiteral("off"),
                                                              pieceCount ? QStringLiteral("are") : QStringLiteral("are not")));
        return;
    }
    if (pieceCount)
        checkPieceCountTable(found, *pieceCount, s, source);
    if (pieceCount && withStatistics)
        checkPieceCountStatistics(found, *pieceCount, s);
    // Counts and the Total row print one decimal, a species' own total two.
    if (pieceSpecies)
        checkSpeciesTable(found, *pieceSpecies, QStringLiteral("Piece Count Species Delineation"), s,
                          QStringLiteral("pcBrk"), 1, 2, speciesPassedOver, source);
}

}

// Any of the sources may be absent, and the comparison that needs it is then left out; with none
// of them the result is empty.
QList<Finding> CheckReportNumbers(ReportKind kind, const ReportText &report, const ReportSources &sources,
                                  const QSet<QString> &known)
{
    const QString name = reportName(kind);
    Findings numbers(QStringLiteral("report-numbers"), name);
    // With the species-blanks fault passed over, species stored two ways are left to it.
    auto speciesPassedOver = [&known](const StoredInventory &s) {
        return known.contains(QStringLiteral("species-blanks")) ? speciesStoredTwoWays(s) : QSet<QString>();
    };
    if (kind == ReportKind::InterceptInput) {
        // The input-data report holds no calculated results, so it is compared with the inventory
        // it was printed from and not with a fresh calculation.
        if (sources.printedFrom) {
            if (!report.tables.isEmpty())
                checkParameters(numbers, report.tables.first(), false, *sources.printedFrom, sources.sourceName);
            CheckInputDataTables(numbers, report, *sources.printedFrom, sources.sourceName);
        }
    } else {
        // The first pass asks whether the print matches its source, without recomputed statistics.
        // The second asks whether a new calculation gives the same numbers and adds the
        // statistics, which need the unrounded plot values. A wrong number can thus be reported by
        // both, with the source named in each message.
        if (sources.printedFrom)
            checkLoadingReport(numbers, kind, report, *sources.printedFrom, speciesPassedOver(*sources.printedFrom),
                               sources.sourceName, false);
        if (sources.calculated)
            checkLoadingReport(numbers, kind, report, *sources.calculated, speciesPassedOver(*sources.calculated),
                               QStringLiteral("a fresh calculation of the saved file"), true);
    }
    // Collected before the recorded inputs are added, so the number findings come first in the
    // result.
    QList<Finding> found = numbers.take();
    // The log-lengths setting comes from the inventory printed from. Without one it counts as off,
    // and recorded pieces are compared by species and diameter alone.
    if (sources.record)
        found << CheckPrintedInputs(kind, name, report, *sources.record,
                                    sources.printedFrom && LogLengthsOn(*sources.printedFrom), sources.photos, known);
    return found;
}

}
