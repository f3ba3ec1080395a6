#include "reports/LoadingReportRows.h"
#include "inventory/Recordset.h"
#include "reports/LoadingReportCells.h"

namespace brn::reports {

namespace {

constexpr int Digits = 4, Decimals = 2;

QString cell(const Recordset &rs, const QString &field)
{
    return FixedCell(rs.value(field), Digits, Decimals);
}

QString sum(const Recordset &rs, std::initializer_list<const char *> fields)
{
    QVariantList values;
    for (const char *field : fields)
        values << rs.value(QString::fromLatin1(field));
    return FixedSum(values, Digits, Decimals);
}

QString plotNumber(const Recordset &plot)
{
    return FixedCell(plot.value(QStringLiteral("PlotNumber")), 3, 0);
}

// One statistic row: its label cell(s) and the fields of columns 2 to 16 (PI) or 3 to 16 (PS).
QStringList statisticCells(const Recordset &area, const QStringList &fields)
{
    QStringList cells;
    for (const QString &field : fields)
        cells << cell(area, field);
    return cells;
}

}

QStringList PILoadingPlotRow(const Recordset &plot)
{
    return {plotNumber(plot),
            cell(plot, QStringLiteral("TPABrk1")),
            cell(plot, QStringLiteral("TPABrk2")),
            cell(plot, QStringLiteral("TPABrk3")),
            sum(plot, {"TPABrk1", "TPABrk2", "TPABrk3"}),
            cell(plot, QStringLiteral("TPABrk4")),
            cell(plot, QStringLiteral("TPABrk5")),
            cell(plot, QStringLiteral("TPABrk6")),
            cell(plot, QStringLiteral("TPABrk7")),
            sum(plot, {"TPABrk4", "TPABrk5", "TPABrk6", "TPABrk7"}),
            sum(plot, {"TPABrk1", "TPABrk2", "TPABrk3", "TPABrk4", "TPABrk5", "TPABrk6", "TPABrk7"}),
            cell(plot, QStringLiteral("HerbTonsPerAcre")),
            cell(plot, QStringLiteral("woodyTonsPerAcre")),
            sum(plot, {"woodyTonsPerAcre", "HerbTonsPerAcre"}),
            cell(plot, QStringLiteral("DuffDepthAvg")),
            cell(plot, QStringLiteral("FuelBedDepthAvg"))};
}

QList<QStringList> PILoadingStatisticRows(const Recordset &area)
{
    QStringList mean{QStringLiteral("Mean"),
                     cell(area, QStringLiteral("TPABrk1")),
                     cell(area, QStringLiteral("TPABrk2")),
                     cell(area, QStringLiteral("TPABrk3")),
                     sum(area, {"TPABrk1", "TPABrk2", "TPABrk3"}),
                     cell(area, QStringLiteral("TPABrk4")),
                     cell(area, QStringLiteral("TPABrk5")),
                     cell(area, QStringLiteral("TPABrk6")),
                     cell(area, QStringLiteral("TPABrk7")),
                     sum(area, {"TPABrk4", "TPABrk5", "TPABrk6", "TPABrk7"}),
                     sum(area, {"TPABrk1", "TPABrk2", "TPABrk3", "TPABrk4", "TPABrk5", "TPABrk6", "TPABrk7"}),
                     cell(area, QStringLiteral("HerbTonsPerAcre")),
                     cell(area, QStringLiteral("woodyTonsPerAcre")),
                     cell(area, QStringLiteral("TotLive")),
                     cell(area, QStringLiteral("DuffDepthAvg")),
                     cell(area, QStringLiteral("FuelBedDepthAvg"))};
    QList<QStringList> rows{mean};
    const struct { const char *label, *prefix, *tot03, *tot3, *plot, *herb, *woody, *live, *duff, *bed; } kinds[] = {
        {"S.D.", "Std", "stdtottpa0to3", "stdtottpa3plus", "stdtottpaplot", "stdherbTPA", "stdwoodyTPA", "stdtotlive",
         "StdDuffDepth", "StdFuelBedDepth"},
        {"S.E.", "Serr", "serrtottpa0to3", "Serrtottpa3plus", "serrtottpaplot", "serrherbTPA", "serrwoodyTPA",
         "serrtotlive", "SerrDuffDepth", "SerrFuelBedDepth"},
        {"% Err", "Perr", "Perrtottpa0to3", "Perrtottpa3plus", "Perrtottpaplot", "perrherbTPA", "perrwoodyTPA",
         "perrtotlive", "PerrDuffDepth", "PerrFuelBedDepth"},
    };
    for (const auto &k : kinds) {
        const QString p = QString::fromLatin1(k.prefix);
        rows << (QStringList{QString::fromLatin1(k.label)}
                 << statisticCells(area, {p + "TPABrk1", p + "TPABrk2", p + "TPABrk3", QString::fromLatin1(k.tot03),
                                          p + "TPABrk4", p + "TPABrk5", p + "TPABrk6", p + "TPABrk7",
                                          QString::fromLatin1(k.tot3), QString::fromLatin1(k.plot),
                                          QString::fromLatin1(k.herb), QString::fromLatin1(k.woody),
                                          QString::fromLatin1(k.live), QString::fromLatin1(k.duff),
                                          QString::fromLatin1(k.bed)}));
    }
    return rows;
}

// Columns 3 to 16 of a photo-series row, from a plot or the area record.
static QStringList psValueCells(const Recordset &plot)
{
    return {cell(plot, QStringLiteral("TPABrk1")),
            cell(plot, QStringLiteral("TPABrk2")),
            cell(plot, QStringLiteral("TPABrk3")),
            sum(plot, {"TPABrk1", "TPABrk2", "TPABrk3"}),
            cell(plot, QStringLiteral("TPABrk4")),
            cell(plot, QStringLiteral("TPABrk5")),
            cell(plot, QStringLiteral("TPABrk6")),
            sum(plot, {"TPABrk4", "TPABrk5", "TPABrk6"}),
            sum(plot, {"TPABrk1", "TPABrk2", "TPABrk3", "TPABrk4", "TPABrk5", "TPABrk6"}),
            cell(plot, QStringLiteral("HerbTonsPerAcre")),
            cell(plot, QStringLiteral("woodyTonsPerAcre")),
            sum(plot, {"woodyTonsPerAcre", "HerbTonsPerAcre"}),
            cell(plot, QStringLiteral("DuffDepthAvg")),
            cell(plot, QStringLiteral("FuelBedDepthAvg"))};
}

QStringList PSLoadingPlotRow(const Recordset &plot)
{
    // A missing label reads as empty text; the blank between them is always there.
    const QString photos = plot.value(QStringLiteral("BookLabel")).toString() + u' '
                           + plot.value(QStringLiteral("PhotoLabel")).toString();
    return QStringList{plotNumber(plot), photos} << psValueCells(plot);
}

QList<QStringList> PSLoadingStatisticRows(const Recordset &area)
{
    // Column 1 stays empty; the label stands in column 2.
    QStringList mean{QString(), QStringLiteral("Mean:")};
    mean << psValueCells(area);
    QList<QStringList> rows{mean};
    const struct { const char *label, *prefix, *tot03, *tot3, *plot, *herb, *woody, *live, *duff, *bed; } kinds[] = {
        {"S.D.:", "Std", "stdtottpa0to3", "stdtottpa3plus", "stdtottpaplot", "stdherbTPA", "stdwoodyTPA", "stdtotlive",
         "StdDuffDepth", "StdFuelBedDepth"},
        {"S.E.:", "Serr", "serrtottpa0to3", "Serrtottpa3plus", "serrtottpaplot", "serrherbTPA", "serrwoodyTPA",
         "serrtotlive", "SerrDuffDepth", "SerrFuelBedDepth"},
        {"% Err:", "Perr", "Perrtottpa0to3", "Perrtottpa3plus", "Perrtottpaplot", "perrherbTPA", "perrwoodyTPA",
         "perrtotlive", "PerrDuffDepth", "PerrFuelBedDepth"},
    };
    for (const auto &k : kinds) {
        const QString p = QString::fromLatin1(k.prefix);
        rows << (QStringList{QString(), QString::fromLatin1(k.label)}
                 << statisticCells(area, {p + "TPABrk1", p + "TPABrk2", p + "TPABrk3", QString::fromLatin1(k.tot03),
                                          p + "TPABrk4", p + "TPABrk5", p + "TPABrk6",
                                          QString::fromLatin1(k.tot3), QString::fromLatin1(k.plot),
                                          QString::fromLatin1(k.herb), QString::fromLatin1(k.woody),
                                          QString::fromLatin1(k.live), QString::fromLatin1(k.duff),
                                          QString::fromLatin1(k.bed)}));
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
    return {FixedCell(needles, Digits, Decimals),
            shown(FixedSum({total, needles}, Digits, Decimals)),
            shown(FixedSum({total, needles, herb, woody}, Digits, Decimals))};
}

}
