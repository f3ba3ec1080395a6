/*
 * Maps species codes between the program's numbering and the product family's by looking them up
 * in the BRNSpecies and Species tables. The AppState overloads only supply gConnLookup. Database
 * errors are swallowed here and come back as an empty string, so a caller cannot tell a failed
 * lookup from a row whose code is missing.
 */
#include "inventory/SpeciesCodes.h"
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "support/Error.h"
#include "support/VbConversions.h"

#include <QSqlQuery>

namespace brn {

QString speciesCodeText(const QVariant &code)
{
    // 15.0 is the code 15: whole numbers lose their decimal point.
    return vb::plainText(code);
}

QString GetBRNSpeciesCode(const Connection &lookup, const QVariant &code)
{
    try {
        // Codes compare without regard to case, as the lookup tables always have.
        const QVariant family = lookup.scalar(
            QStringLiteral("SELECT BRNSpecies FROM BRNSpecies WHERE KVLSpeciesCode = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
            {speciesCodeText(code)});
        return family.isNull() ? QString() : family.toString();
    } catch (const Error &) {
        return {};
    }
}

QString GetBRNSpeciesCode(const AppState &state, const QVariant &code)
{
    return GetBRNSpeciesCode(state.gConnLookup, code);
}

QString GetSpeciesCodeFromBRN(const Connection &lookup, const QString &code)
{
    try {
        QSqlQuery query = lookup.exec(
            QStringLiteral("SELECT SpeciesCode FROM Species WHERE BRNSpecies = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
            {code});
        if (!query.next())
            return QStringLiteral("000");
        // A matching row with a Null code gives an empty string, which stays distinct from the
        // "000" of no match.
        const QVariant value = query.value(0);
        return value.isNull() ? QString() : value.toString();
    } catch (const Error &) {
        return {};
    }
}

QString GetSpeciesCodeFromBRN(const AppState &state, const QString &code)
{
    return GetSpeciesCodeFromBRN(state.gConnLookup, code);
}

QString threeDigitSpeciesCode(const QVariant &code)
{
    const QString text = speciesCodeText(code).trimmed();
    bool ok = false;
    const int number = text.toInt(&ok);
    // Only whole numbers from 0 to 999 are padded: 7 becomes "007", while "1000", "-1" and "12a"
    // come back unpadded, though trimmed.
    if (!ok || number < 0 || number > 999)
        return text;
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

}
