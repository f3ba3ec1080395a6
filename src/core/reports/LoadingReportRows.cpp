/*
 * Builds the cell texts of the plot loading tables from recordset rows, without touching a
 * document. Plot rows and the Mean row take their values from LoadingValueCells, while the S.D.,
 * S.E. and % Err rows read stored statistics by field name. The column order is therefore written
 * down twice, and the two lists have to stay in step. Recordsets are read at their current row and
 * not moved, so the caller positions them.
 */
#include "reports/LoadingReportRows.h"
#include "inventory/Recordset.h"
#include "reports/LoadingReportCells.h"

namespace brn::reports {

namespace {

// Four digits, the point and two decimals: a value cell is 7 characters wide.
constexpr int Digits = 4, Decimals = 2;
// Must equal the number of cells LoadingValueCells returns and of names fieldsOf returns, since
// LoadingColumns is worked out from it.
constexpr int ValueColumns = 15;

// One missing field blanks the whole sum: without TPABrk2 the fine-class total and the plot total
// are blank, while TPABrk1 still prints in its own column.
QString sum(const Recordset &rs, std::initializer_list<const char *> fields)
{
    QVariantList values;
    for (const char *field : fields)
        values << rs.value(QString::fromLatin1(field));
    return FixedSum(values, Digits, Decimals);
}

// The plot's number as entered or imported.
QString plotNumber(const Recordset &plot)
{
    return StoredCell(plot.value(QStringLiteral("PlotNumber")), 3, 0);
}

// The cells before the values of a statistic row: the label alone (planar intercept) or an
// empty plot-number cell and the label with a colon (photo series).
QStringList statisticLead(LoadingTable table, const QString &label)
{
    if (table == LoadingTable::PlanarIntercept)
        return {label};
    return {QString(), label + u':'};
}

}

int LeadColumns(LoadingTable table)
{
    return table == LoadingTable::PlanarIntercept ? 1 : 2;
}

int LoadingColumns(LoadingTable table)
{
    return LeadColumns(table) + ValueColumns;
}

QStringList LoadingValueCells(LoadingTable table, const Recordset &rs, bool areaMeans)
{
    const bool storedLive = areaMeans && table == LoadingTable::PlanarIntercept;
    // A photo-series plot's loadings and depths are its input (a photo's, or the user's
    // own): they print as stored. Sums and area values are results, rounded.
    const bool input = !areaMeans && table == LoadingTable::PhotoSeries;
    auto valueCell = [&](const QString &field) {
        return input ? StoredCell(rs.value(field), Digits, Decimals) : FixedCell(rs.value(field), Digits, Decimals);
    };
    // The order here is the column order, with the subtotals in 4th and 9th place. The plot total
    // in 10th place adds the seven classes afresh, not the two rounded subtotals, so it can differ
    // from their printed sum in the last decimal.
    return {valueCell(QStringLiteral("TPABrk1")),
            valueCell(QStringLiteral("TPABrk2")),
            valueCell(QStringLiteral("TPABrk3")),
            sum(rs, {"TPABrk1", "TPABrk2", "TPABrk3"}),
            valueCell(QStringLiteral("TPABrk4")),
            valueCell(QStringLiteral("TPABrk5")),
            valueCell(QStringLiteral("TPABrk6")),
            valueCell(QStringLiteral("TPABrk7")),
            sum(rs, {"TPABrk4", "TPABrk5", "TPABrk6", "TPABrk7"}),
            sum(rs, {"TPABrk1", "TPABrk2", "TPABrk3", "TPABrk4", "TPABrk5", "TPABrk6", "TPABrk7"}),
            valueCell(QStringLiteral("HerbTonsPerAcre")),
            valueCell(QStringLiteral("woodyTonsPerAcre")),
            storedLive ? valueCell(QStringLiteral("TotLive")) : sum(rs, {"woodyTonsPerAcre", "HerbTonsPerAcre"}),
            valueCell(QStringLiteral("DuffDepthAvg")),
            valueCell(QStringLiteral("FuelBedDepthAvg"))};
}

QStringList LoadingPlotRow(LoadingTable table, const Recordset &plot)
{
    QStringList row{plotNumber(plot)};
    // A missing label reads as empty text; the blank between them is always there.
    if (table == LoadingTable::PhotoSeries)
        row << plot.value(QStringLiteral("BookLabel")).toString() + u' ' + plot.value(QStringLiteral("PhotoLabel")).toString();
    return row << LoadingValueCells(table, plot, false);
}

QList<QStringList> LoadingStatisticRows(LoadingTable table, const Recordset &area)
{
    QList<QStringList> rows{statisticLead(table, QStringLiteral("Mean")) << LoadingValueCells(table, area, true)};
    // The class fields follow one pattern, a prefix and TPABrk1 to TPABrk7; the other names vary
    // in wording and case, so they are written out. S.D. has to stay first, because its fields
    // serve below as the deviations for all three rows.
    const struct { const char *label, *prefix, *tot03, *tot3, *plot, *herb, *woody, *live, *duff, *bed; } kinds[] = {
        {"S.D.", "Std", "stdtottpa0to3", "stdtottpa3plus", "stdtottpaplot", "stdherbTPA", "stdwoodyTPA", "stdtotlive",
         "StdDuffDepth", "StdFuelBedDepth"},
        {"S.E.", "Serr", "serrtottpa0to3", "Serrtottpa3plus", "serrtottpaplot", "serrherbTPA", "serrwoodyTPA",
         "serrtotlive", "SerrDuffDepth", "SerrFuelBedDepth"},
        {"% Err", "Perr", "Perrtottpa0to3", "Perrtottpa3plus", "Perrtottpaplot", "perrherbTPA", "perrwoodyTPA",
         "perrtotlive", "PerrDuffDepth", "PerrFuelBedDepth"},
    };
    // Names the fields in column order: for S.D. the 1st is StdTPABrk1 and the 4th stdtottpa0to3,
    // under the same columns as in the Mean row.
    auto fieldsOf = [](const auto &k) {
        const QString p = QString::fromLatin1(k.prefix);
        return QStringList{p + "TPABrk1", p + "TPABrk2", p + "TPABrk3", QString::fromLatin1(k.tot03),
                           p + "TPABrk4", p + "TPABrk5", p + "TPABrk6", p + "TPABrk7",
                           QString::fromLatin1(k.tot3), QString::fromLatin1(k.plot),
                           QString::fromLatin1(k.herb), QString::fromLatin1(k.woody),
                           QString::fromLatin1(k.live), QString::fromLatin1(k.duff),
                           QString::fromLatin1(k.bed)};
    };
    const QStringList deviations = fieldsOf(kinds[0]);
    for (const auto &k : kinds) {
        const QStringList fields = fieldsOf(k);
        QStringList row = statisticLead(table, QString::fromLatin1(k.label));
        // Pairs each value with the deviation of its own column: where StdTPABrk1 is Null, the
        // S.E. below it prints blank even if SerrTPABrk1 holds 0.
        for (qsizetype i = 0; i < fields.size(); ++i)
            row << StatisticCell(area.value(fields[i]), area.value(deviations[i]), Digits, Decimals);
        rows << row;
    }
    return rows;
}

LoadingTotals LoadingTotalLines(const Recordset &area, bool fixedWidth)
{
    const QVariant total = area.value(QStringLiteral("tpatotal"));
    const QVariant needles = area.value(QStringLiteral("tpaneedles"));
    const QVariant herb = area.value(QStringLiteral("HerbTonsPerAcre"));
    const QVariant woody = area.value(QStringLiteral("woodyTonsPerAcre"));
    auto shown = [fixedWidth](const QString &cellText) { return fixedWidth ? cellText : cellText.trimmed(); };
    // With total 12.5, needles 0.75, herbs 0.1 and shrubs 0.4 the numbers are 0.75, 13.25 and
    // 13.75. A missing herb value blanks only the last, a missing needle value all three. The
    // needle cell keeps its padding whatever fixedWidth says.
    return {FixedCell(needles, Digits, Decimals),
            shown(FixedSum({total, needles}, Digits, Decimals)),
            shown(FixedSum({total, needles, herb, woody}, Digits, Decimals))};
}

}
