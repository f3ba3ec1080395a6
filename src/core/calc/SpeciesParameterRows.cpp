/*
 * Fills fixed 1-based arrays with up to SpeciesRowLimit species and answers lookups by text key or
 * by code and DBH. LoadSpeciesParameterRows clears the arrays, reads all parameters from the
 * lookup table and finishes by building the text index that rowOfSpeciesKey depends on.
 * LoadFoliageRows writes only codes and foliage columns over what the arrays hold and leaves that
 * index alone, which is enough for FoliageFactor, as it searches by code.
 */
#include "calc/SpeciesParameterRows.h"
#include "calc/FieldReads.h"
#include "inventory/Connection.h"
#include "inventory/Recordset.h"
#include "inventory/SpeciesKey.h"
#include "support/Error.h"
#include "support/VbConversions.h"

#include <QSqlQuery>

namespace brn::calc {

namespace {

QString requireText(const QVariant &value)
{
    if (vb::isNull(value))
        throw Error(InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    return value.toString();
}

Error noCurrentRecord()
{
    return Error(ErrorNumber::NoCurrentRecord,
                 QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                "Requested operation requires a current record."));
}

// The foliage column of a DBH in whole inches (at least 1): classes 2 inches wide up to
// 6 inches, then 4 inches wide up to 34, then one open class.
int foliageColumnOfDbh(int dbh)
{
    // Integer division pairs the inches: DBH 1 and 2 give column 2, 3 and 4 give 3, 5 and 6 give
    // 4. Column 1 is never returned here.
    if (dbh <= 6)
        return (dbh + 1) / 2 + 1;
    // DBH 7 to 10 gives 5 + 0 = 5, 11 gives 6, and 34 gives 5 + 27 / 4 = 11, so the open class
    // follows at 12 without a gap.
    if (dbh <= 34)
        return 5 + (dbh - 7) / 4;
    return 12;
}

}

void SpeciesParameterRows::clear()
{
    *this = SpeciesParameterRows();
}

void SpeciesParameterRows::rebuildTextIndex()
{
    m_firstRowOfText.clear();
    for (int row = 1; row <= SpeciesRowLimit; ++row) {
        // Keys are built with SpeciesKey, so callers must pass a key made the same way. The
        // contains test keeps the lowest row when two texts give one key, because insert would
        // replace it.
        const QString text = SpeciesKey(gSpeciesTextOfRow[row]);
        if (!m_firstRowOfText.contains(text))
            m_firstRowOfText.insert(text, row);
    }
}

int SpeciesParameterRows::rowOfSpeciesKey(const QString &speciesKey) const
{
    return m_firstRowOfText.value(speciesKey, 0);
}

void LoadSpeciesParameterRows(SpeciesParameterRows &rows, const Connection &lookup)
{
    rows.clear();
    QSqlQuery query = lookup.exec(QStringLiteral(
        "SELECT SpeciesCode, SpeciesText, "
        "SpGravitySizeCls_1, SpGravitySizeCls_2, SpGravitySizeCls_3, SpGravitySizeCls_4, "
        "SlashDSqrSizeCls_1, SlashDSqrSizeCls_2, SlashDSqrSizeCls_3, "
        "NonSlashDSqrSizeCls_1, NonSlashDSqrSizeCls_2, NonSlashDSqrSizeCls_3, "
        "FlgeClass1, FlgeClass2, FlgeClass3, FlgeClass4, FlgeClass5, FlgeClass6, "
        "FlgeClass7, FlgeClass8, FlgeClass9, FlgeClass10, FlgeClass11, FlgeClass12 "
        "FROM Species ORDER BY rowid"));
    int row = 0;
    while (query.next()) {
        // Row 27 ends the load before anything is written, since the arrays end at index 26;
        // loadedRows then stays at 26.
        if (++row > SpeciesRowLimit)
            break;
        // The running column must follow the SELECT list exactly: 2 names, 4 gravities, 6
        // coefficients and 12 foliage classes. Coefficients 1 to 3 are the slash columns and 4 to
        // 6 the non-slash ones; index 7 is not loaded and stays 0.
        int column = 0;
        rows.gSpeciesCodeOfRow[row] = RequireInt16(query.value(column++));
        rows.gSpeciesTextOfRow[row] = requireText(query.value(column++));
        for (int sizeClass = 1; sizeClass <= 4; ++sizeClass)
            rows.gSpGravity[sizeClass][row] = RequireNumber(query.value(column++));
        for (int coefficient = 1; coefficient <= 6; ++coefficient)
            rows.gDiamSqCoef[coefficient][row] = RequireNumber(query.value(column++));
        for (int foliage = 1; foliage <= 12; ++foliage)
            rows.gFlgeClass[foliage][row] = RequireNumber(query.value(column++));
        // Counted only once the whole row has converted, so a throw midway leaves the row out of
        // the count.
        rows.loadedRows = row;
    }
    if (rows.loadedRows == 0)
        throw noCurrentRecord();
    rows.rebuildTextIndex();
}

void LoadFoliageRows(SpeciesParameterRows &rows, const Recordset &speciesInUse)
{
    if (!speciesInUse.isOpen())
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    // A cursor of its own: the species lists' recordset keeps its current row.
    Recordset cursor = speciesInUse.clone();
    int row = 0;
    for (cursor.moveFirst(); !cursor.eof(); cursor.moveNext()) {
        if (++row > SpeciesRowLimit)
            break;
        rows.gSpeciesCodeOfRow[row] = RequireInt16(cursor.value(QStringLiteral("SpeciesCode")));
        for (int foliage = 1; foliage <= 12; ++foliage)
            rows.gFlgeClass[foliage][row] = RequireNumber(cursor.value(QStringLiteral("FlgeClass%1").arg(foliage)));
        rows.loadedRows = row;
    }
}

std::optional<double> FoliageFactor(const SpeciesParameterRows &rows, int16_t speciesCode, int16_t dbh)
{
    // This must come before the search: unloaded rows hold code 0, so a code of 0 would otherwise
    // match one of them.
    if (speciesCode < 1 || dbh < 1)
        return 0.0;
    for (int row = 1; row <= SpeciesRowLimit; ++row)
        if (rows.gSpeciesCodeOfRow[row] == speciesCode)
            return rows.gFlgeClass[foliageColumnOfDbh(dbh)][row];
    return std::nullopt;
}

}
