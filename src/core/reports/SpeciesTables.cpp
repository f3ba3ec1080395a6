#include "reports/SpeciesTables.h"
#include "inventory/Recordset.h"
#include "inventory/SpeciesKey.h"
#include "reports/LoadingReportCells.h"
#include "reports/LoadingReportRows.h"

#include <QMap>
#include <array>

namespace brn::reports {

namespace {

// The four class sums of one row of a query, T4 to T7; a sum over no rows counts as 0.
using ClassSums = std::array<double, 4>;

ClassSums classSums(const Recordset &rs)
{
    ClassSums sums{};
    for (int k = 4; k <= 7; ++k)
        sums[k - 4] = rs.value(QStringLiteral("T%1").arg(k)).toDouble();
    return sums;
}

// A species name passes the number format as text: padded on the left to four characters.
QString speciesCell(const QString &species)
{
    return FixedCell(species, 3, 0);
}

// One row per species of a species query. The query groups by the stored text, so the
// groups of texts that name one species (the grid's "Douglas-fir  " beside the import's
// "Douglas-fir") are added together here; a group without a name has no row. Rows follow
// the species names.
QList<QStringList> speciesRows(const Connection &inventory, const char *sql,
                               const std::function<QStringList(const ClassSums &)> &cellsOf, bool &hadRows)
{
    Recordset rs;
    rs.open(inventory, QString::fromLatin1(sql));
    hadRows = rs.recordCount() > 0;
    QMap<QString, ClassSums> bySpecies;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString species = SpeciesKey(rs.value(QStringLiteral("species")));
        if (species.isEmpty())
            continue;
        ClassSums &sums = bySpecies[species];
        const ClassSums group = classSums(rs);
        for (int i = 0; i < 4; ++i)
            sums[i] += group[i];
    }
    QList<QStringList> rows;
    for (auto it = bySpecies.cbegin(); it != bySpecies.cend(); ++it)
        rows << (QStringList{speciesCell(it.key())} << cellsOf(it.value()));
    return rows;
}

QStringList totalsRow(const Connection &inventory, const char *sql,
                      const std::function<QStringList(const ClassSums &)> &cellsOf)
{
    Recordset rs;
    rs.open(inventory, QString::fromLatin1(sql));
    rs.moveFirst();
    return QStringList{QStringLiteral("Total")} << cellsOf(classSums(rs));
}

}

SpeciesTableBody SpeciesDelineationBody(const Connection &inventory)
{
    auto loadings = [](const ClassSums &sums) {
        QStringList cells;
        double total = 0;
        for (double sum : sums) {
            cells << FixedCell(sum, 4, 2);
            total += sum;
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
    auto piecesCells = [](const ClassSums &sums, int totalDecimals) {
        QStringList cells;
        double total = 0;
        for (double sum : sums) {
            cells << FixedCell(sum, 4, 1);
            total += sum;
        }
        return cells << FixedCell(total, 4, totalDecimals);
    };
    SpeciesTableBody body;
    body.speciesRows = speciesRows(inventory, SpeciesPieceCountQuery,
                                   [&](const ClassSums &sums) { return piecesCells(sums, 2); }, body.queryHadRows);
    body.totalRow = totalsRow(inventory, SpeciesPieceCountTotalsQuery,
                              [&](const ClassSums &sums) { return piecesCells(sums, 1); });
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
