#pragma once

namespace brn::calc {

constexpr int SpeciesRowLimit = 26;       // species rows loaded from the lookup table
constexpr int ChinkapinSpeciesRow = 20;   // the row "Use Chinkapin" names; default row of a slot
constexpr int MixedSpeciesRow = 25;       // the row "Use Mixed" names
constexpr int CompositionSearchRows = 25; // rows searched for a composition code
constexpr int DominanceSpeciesCode = 122;
constexpr int DominancePercent = 50;      // dominant only when strictly above

constexpr int FineClasses = 3;            // size classes 1 to 3
constexpr int LargeClasses = 4;           // size classes 4 to 7
constexpr int PieceSlots = 20;            // Dia1..Dia20, Len1..Len20

constexpr double TonsPerAcreFactor = 11.64;     // sum of d² × gravity × slope ÷ feet → tons per acre
constexpr double CubicFeetFactor = 32.05;       // tons per acre ÷ gravity → cubic feet per acre
constexpr double PiecesPerAcreFactor = 68424.0; // ÷ transect feet × Σ 1/length → pieces per acre
constexpr double CountClassStep = 0.1;          // a count class starts 0.1 inch above the break below it

}
