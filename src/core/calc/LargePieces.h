#pragma once
#include <QString>
#include <array>

namespace brn::calc {

struct CalcState;

// What one 3.1+ piece row gets written: its class values divided by the plot count.
struct PieceRowResults {
    bool hasSpecies = false;           // false: only the piece counts are written (as 0)
    std::array<double, 5> tpa{};       // TPABkr4..7 [1..4]
    std::array<double, 5> cfpa{};      // CFPABrk4..7 [1..4]
    std::array<double, 5> pieces{};    // pcBrk4..7 [1..4]
    double totalPieces = 0;            // Totpc
};

// Loading class of a diameter that is not 0, by the breaks B1..B3 of gLargeBreaks:
// 1..4 for size classes 4..7. A break of 0 ends the classes there.
int LoadingClassOf(const CalcState &state, double diameter);
// Count class 1..4 (size classes 4..7), or 0 when the diameter falls between classes.
int CountClassOf(const CalcState &state, double diameter);

// Walks one piece row whose diameters and lengths are in gPieceDia and gPieceLen: finds its
// species row, sorts the pieces into classes, adds the row's loadings (and, when pieces are
// counted, its pieces per acre over a transect of countTransectFeet) to the plot.
PieceRowResults ProcessPieceRow(CalcState &state, const QString &speciesText, bool countPieces,
                                double countTransectFeet);

}
