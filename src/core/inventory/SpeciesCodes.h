#pragma once
#include <QString>
#include <QVariant>

namespace brn {

class Connection;
struct AppState;

// The product family's species code of one of the program's codes: the first
// BRNSpecies row whose KVLSpeciesCode equals the code's text. A number is compared
// through its decimal text without leading zeros (15 looks for "15", not "015").
// Empty when no row matches, the row's value is missing, or the lookup fails.
QString GetBRNSpeciesCode(const Connection &lookup, const QVariant &code);
QString GetBRNSpeciesCode(const AppState &state, const QVariant &code);

// The program's species code of a family code: the SpeciesCode of the first Species
// row (in use or not) whose BRNSpecies equals the code; "000" when no row matches;
// empty when the lookup fails or the row's code is missing.
QString GetSpeciesCodeFromBRN(const Connection &lookup, const QString &code);
QString GetSpeciesCodeFromBRN(const AppState &state, const QString &code);

// The text a stored code value is compared as.
QString speciesCodeText(const QVariant &code);

// A code as the lookup stores it: three digits ("015" for 15 or "15"); other text as it is.
// Tool tips look family codes up through it, since lists and the piece grid hold the
// numeric value and a plain lookup of 15 would find nothing.
QString threeDigitSpeciesCode(const QVariant &code);

}
