#include "validate/PieceRowScreen.h"
#include "inventory/Connection.h"
#include "inventory/SqlStatement.h"
#include "support/Error.h"
#include "validate/ValidationRules.h"
#include "validate/ValueRanges.h"

#include <QStringList>
#include <sqlite3.h>

namespace brn {

namespace {

const char *const ScreenFunction = "brn_piece_row_to_read";
constexpr int PieceSlots = 20;
// The function's arguments: the log-lengths choice, species, Dia1..Dia20, Len1..Len20.
constexpr int LengthsArgument = 0;
constexpr int SpeciesArgument = 1;
constexpr int diaArgument(int k) { return 2 + k; }
constexpr int lenArgument(int k) { return 2 + PieceSlots + k; }
constexpr int ArgumentCount = 2 + 2 * PieceSlots;

bool readNumber(sqlite3_value *value, double &number)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        number = sqlite3_value_double(value);   // as the validation reads a stored number
        return true;
    default:
        return false;   // Null, text or blob: read by the validation's own pass
    }
}

// 1 when the row must be read one by one. The checks are the validation's own, on the same
// numbers, so a row they pass here passes there.
bool rowToRead(sqlite3_value **argv)
{
    PieceRow row;
    for (int k = 0; k < PieceSlots; ++k)
        if (!readNumber(argv[diaArgument(k)], row.dia[k]) || !readNumber(argv[lenArgument(k)], row.len[k]))
            return true;
    // Only whether the species is empty counts for the checks.
    sqlite3_value *species = argv[SpeciesArgument];
    switch (sqlite3_value_type(species)) {
    case SQLITE_NULL:
        break;
    case SQLITE_TEXT:
        if (sqlite3_value_bytes(species) > 0)
            row.species = QStringLiteral("named");
        break;
    default:
        return true;
    }
    const bool lengthsEntered = sqlite3_value_int(argv[LengthsArgument]) != 0;
    return !CheckPieceRow(row, QString(), lengthsEntered).isEmpty()
        || !CheckPieceRanges(row, QString(), lengthsEntered).isEmpty();
}

void screenFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc != ArgumentCount) {
        sqlite3_result_error(context, "wrong number of arguments", -1);
        return;
    }
    try {
        sqlite3_result_int(context, rowToRead(argv) ? 1 : 0);
    } catch (...) {
        sqlite3_result_int(context, 1);   // the rows are then read one by one
    }
}

QString screenSql()
{
    QStringList arguments{QStringLiteral("?"), QStringLiteral("species")};
    for (int k = 1; k <= PieceSlots; ++k)
        arguments << QStringLiteral("Dia%1").arg(k);
    for (int k = 1; k <= PieceSlots; ++k)
        arguments << QStringLiteral("Len%1").arg(k);
    return QStringLiteral("SELECT EXISTS (SELECT 1 FROM Material3plus WHERE %1(%2))")
        .arg(QString::fromLatin1(ScreenFunction), arguments.join(u','));
}

// The function lives as long as the connection's SQLite handle: it keeps no state, and
// only statements may call it (not a trigger or a view a file could bring).
void registerScreen(const Connection &inventory)
{
    const int rc = inventory.handle()
        ? sqlite3_create_function_v2(inventory.handle(), ScreenFunction, ArgumentCount,
                                     SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr, screenFunction,
                                     nullptr, nullptr, nullptr)
        : SQLITE_MISUSE;
    if (rc != SQLITE_OK)
        throw Error(ErrorNumber::Database, QStringLiteral("The piece check could not be set up: %1")
                                               .arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

}

bool AnyPieceRowToRead(const Connection &inventory, bool lengthsEntered)
{
    const QString sql = screenSql();
    std::optional<SqlStatement> screen;
    try {
        screen.emplace(inventory, sql);
    } catch (const Error &) {
        // First use on this connection: the function is not known yet.
        registerScreen(inventory);
        screen.emplace(inventory, sql);
    }
    screen->bind(0, qint64(lengthsEntered ? 1 : 0));
    screen->query();
    return !screen->next() || screen->integer(0) != 0;
}

}
