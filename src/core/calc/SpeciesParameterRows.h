#pragma once
#include "calc/CalcConstants.h"

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace brn {
class Connection;
class Recordset;
}

namespace brn::calc {

// The calculation's copy of the first 26 rows of the lookup table Species. Indexes are
// 1-based as the rows, size classes and columns are counted; a row that was not loaded
// holds code 0, empty text and zero parameters.
struct SpeciesParameterRows {
    std::array<int16_t, SpeciesRowLimit + 1> gSpeciesCodeOfRow{};
    std::array<QString, SpeciesRowLimit + 1> gSpeciesTextOfRow{};
    std::array<std::array<double, SpeciesRowLimit + 1>, 5> gSpGravity{};   // [size class 1..4][row]
    std::array<std::array<double, SpeciesRowLimit + 1>, 8> gDiamSqCoef{};  // [column 1..7][row]
    std::array<std::array<double, SpeciesRowLimit + 1>, 13> gFlgeClass{};  // [foliage class 1..12][row]
    int loadedRows = 0;

    // The first row whose text names the species of the key (SpeciesKey: the text without
    // the blanks around it, case mattering); 0 when none does.
    int rowOfSpeciesKey(const QString &speciesKey) const;

    void clear();
    void rebuildTextIndex();

private:
    QHash<QString, int> m_firstRowOfText;
};

// Loads rows 1 to 26 of Species in stored order, every parameter column. A missing table
// or column, an empty table, a code that is no number or an empty value throws brn::Error.
void LoadSpeciesParameterRows(SpeciesParameterRows &rows, const Connection &lookup);

// Loads the codes and foliage columns of the first 26 species of the recordset of species
// in use (photo-series needle loading). Throws brn::Error on an empty or non-numeric value.
void LoadFoliageRows(SpeciesParameterRows &rows, const Recordset &speciesInUse);

// Foliage factor of a species at a DBH in whole inches: 0 for a code below 1 or a DBH
// below 1; none when the code is in no row.
std::optional<double> FoliageFactor(const SpeciesParameterRows &rows, int16_t speciesCode, int16_t dbh);

}
