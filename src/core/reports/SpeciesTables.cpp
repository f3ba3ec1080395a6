#include "reports/SpeciesTables.h"
#include "inventory/Recordset.h"
#include "reports/LoadingReportCells.h"
#include "reports/LoadingReportRows.h"

namespace brn::reports {

namespace {

// A summed class: a sum over no rows counts as nothing there, 0.
double classSum(const Recordset &rs, int k)
{
    return rs.value(QStringLiteral("T%1").arg(k)).toDouble();
}

// A species name passes the number format as text: padded on the left to four characters.
QString speciesCell(const QVariant &species)
{
    return FixedCell(species, 3, 0);
}

// Rows of a species query whose species is named; a group without a name has no row.
QList<QStringList> speciesRows(const Connection &inventory, const char *sql,
                               const std::function<QStringList(const Recordset &)> &cellsOf, bool &hadRows)
{
    Recordset rs;
    rs.open(inventory, QString::fromLatin1(sql));
    hadRows = rs.recordCount() > 0;
    QList<QStringList> rows;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (IsBlankText(rs.value(QStringLiteral("species"))))
            continue;
        rows << (QStringList{speciesCell(rs.value(QStringLiteral("species")))} << cellsOf(rs));
    }
    return rows;
}

QStringList totalsRow(const Connection &inventory, const char *sql,
                      const std::function<QStringList(const Recordset &)> &cellsOf)
{
    Recordset rs;
    rs.open(inventory, QString::fromLatin1(sql));
    rs.moveFirst();
    return QStringList{QStringLiteral("Total")} << cellsOf(rs);
}

}

SpeciesTableBody SpeciesDelineationBody(const Connection &inventory)
{
    auto loadings = [](const Recordset &rs) {
        QStringList cells;
        double total = 0;
        for (int k = 4; k <= 7; ++k) {
            cells << FixedCell(classSum(rs, k), 4, 2);
            total += classSum(rs, k);
        }
        return cells << FixedCell(total, 4, 2);
    };
    SpeciesTableBody body;
    body.speciesRows = speciesRows(inventory, SpeciesLoadingQuery, loadings, body.queryHadRows);
    body.totalRow = totalsRow(inventory, SpeciesLoadingTotalsQuery, loadings);
    return body;
}

SpeciesTableBody PieceCountSpeciesBody(const Connection &inventory)
{
    // The piece rows hold pieces per acre already shared out over the plots, so their sums
    // are the area's pieces per acre by species and add up to the area mean.
    auto piecesCells = [](const Recordset &rs, int totalDecimals) {
        QStringList cells;
        double total = 0;
        for (int k = 4; k <= 7; ++k) {
            cells << FixedCell(classSum(rs, k), 4, 1);
            total += classSum(rs, k);
        }
        return cells << FixedCell(total, 4, totalDecimals);
    };
    SpeciesTableBody body;
    body.speciesRows = speciesRows(inventory, SpeciesPieceCountQuery,
                                   [&](const Recordset &rs) { return piecesCells(rs, 2); }, body.queryHadRows);
    body.totalRow = totalsRow(inventory, SpeciesPieceCountTotalsQuery,
                              [&](const Recordset &rs) { return piecesCells(rs, 1); });
    return body;
}

QList<QStringList> PieceCountPlotRows(const Recordset &plots)
{
    return AllPlotRows(plots, [](const Recordset &plot) {
        QStringList cells{FixedCell(plot.value(QStringLiteral("PlotNumber")), 3, 0)};
        for (const char *field : {"pcBrk4", "pcBrk5", "pcBrk6", "pcBrk7", "Totpc"})
            cells << FixedCell(plot.value(QString::fromLatin1(field)), 4, 1);
        return cells;
    });
}

QList<QStringList> PieceCountStatisticRows(const Recordset &area)
{
    const struct { const char *label; const char *fields[5]; } kinds[] = {
        {"Mean:", {"pcBrk4", "pcBrk5", "pcBrk6", "pcBrk7", "Totpc"}},
        {"S.D.:", {"stdpc4", "stdpc5", "stdpc6", "stdpc7", "stdpctot"}},
        {"S.E.:", {"serrpc4", "serrpc5", "serrpc6", "serrpc7", "serrpctot"}},
        {"% ERR:", {"Perrpc4", "Perrpc5", "Perrpc6", "Perrpc7", "Perrpctot"}},
    };
    QList<QStringList> rows;
    const auto &mean = kinds[0], &deviation = kinds[1];
    for (const auto &k : kinds) {
        QStringList cells{QString::fromLatin1(k.label)};
        for (int i = 0; i < 5; ++i) {
            const QVariant value = area.value(QString::fromLatin1(k.fields[i]));
            cells << (&k == &mean ? FixedCell(value, 4, 1)
                                  : StatisticCell(value, area.value(QString::fromLatin1(deviation.fields[i])), 4, 1));
        }
        rows << cells;
    }
    return rows;
}

}
