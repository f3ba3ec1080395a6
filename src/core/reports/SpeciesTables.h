#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace brn {
class Connection;
class Recordset;
}

namespace brn::reports {

// The queries of the species and piece-count tables, as the inventory stores them.
inline constexpr const char *SpeciesLoadingQuery =
    "SELECT Species, Sum(TPABkr4) as [T4], Sum(TPABkr5) as [T5], Sum(TPABkr6) as [T6], Sum(TPABkr7) AS [T7] "
    "FROM [QryMaterialsOutput] where species <> ' ' GROUP BY [species];";
inline constexpr const char *SpeciesLoadingTotalsQuery =
    "SELECT Sum(TPABkr4) as [T4], Sum(TPABkr5) as [T5], Sum(TPABkr6) as [T6], Sum(TPABkr7) AS [T7] FROM [material3plus]";
inline constexpr const char *SpeciesPieceCountQuery =
    "SELECT Species, Sum(pcBrk4) as [T4], Sum(pcBrk5) as [T5], Sum(pcBrk6) as [T6], Sum(pcBrk7) AS [T7] "
    "FROM [Material3Plus] where species <> ' ' GROUP BY [species];";
inline constexpr const char *SpeciesPieceCountTotalsQuery =
    "SELECT Sum(pcBrk4) as [T4], Sum(pcBrk5) as [T5], Sum(pcBrk6) as [T6], Sum(pcBrk7) AS [T7] FROM material3plus";

// Body of a species table: one row of six cells per species, then the Total row.
struct SpeciesTableBody {
    QList<QStringList> speciesRows;
    QStringList totalRow;
    // True when the species query returned a row (the loading table then starts a page).
    bool queryHadRows = false;
};

// "Species Delineation": the area's 3.1+ loadings by species (tons per acre).
SpeciesTableBody SpeciesDelineationBody(const Connection &inventory);
// "Piece Count Species Delineation": the area's pieces per acre by species.
SpeciesTableBody PieceCountSpeciesBody(const Connection &inventory);

// "Piece Count": one row per plot (plot number, classes 4 to 7, total), walked on a clone.
QList<QStringList> PieceCountPlotRows(const Recordset &plots);
// Its Mean:, S.D.:, S.E.: and % ERR: rows from the inventory-area record.
QList<QStringList> PieceCountStatisticRows(const Recordset &area);

}
