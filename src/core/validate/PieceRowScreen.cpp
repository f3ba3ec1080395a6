#include "validate/PieceRowScreen.h"
#include "inventory/Connection.h"
#include "inventory/SqlStatement.h"
#include "support/Error.h"
#include "validate/ValidationRules.h"
#include "validate/ValueRanges.h"

#include <QStringList>
#include <algorithm>
#include <future>
#include <optional>
#include <thread>
#include <vector>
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

// The rows whose rowid lies in [?2, ?3], or all rows without those bounds.
QString screenSql(bool inRange)
{
    QStringList arguments{QStringLiteral("?1"), QStringLiteral("species")};
    for (int k = 1; k <= PieceSlots; ++k)
        arguments << QStringLiteral("Dia%1").arg(k);
    for (int k = 1; k <= PieceSlots; ++k)
        arguments << QStringLiteral("Len%1").arg(k);
    return QStringLiteral("SELECT EXISTS (SELECT 1 FROM Material3plus WHERE %1%2(%3))")
        .arg(inRange ? QStringLiteral("rowid BETWEEN ?2 AND ?3 AND ") : QString(), QString::fromLatin1(ScreenFunction),
             arguments.join(u','));
}

// The function lives as long as the connection's SQLite handle: it keeps no state, and
// only statements may call it (not a trigger or a view a file could bring).
int registerScreen(sqlite3 *db)
{
    return db ? sqlite3_create_function_v2(db, ScreenFunction, ArgumentCount,
                                           SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                                           screenFunction, nullptr, nullptr, nullptr)
              : SQLITE_MISUSE;
}

bool screenOnConnection(const Connection &inventory, bool lengthsEntered)
{
    const QString sql = screenSql(false);
    std::optional<SqlStatement> screen;
    try {
        screen.emplace(inventory, sql);
    } catch (const Error &) {
        // First use on this connection: the function is not known yet.
        if (const int rc = registerScreen(inventory.handle()); rc != SQLITE_OK)
            throw Error(ErrorNumber::Database, QStringLiteral("The piece check could not be set up: %1")
                                                   .arg(QString::fromUtf8(sqlite3_errstr(rc))));
        screen.emplace(inventory, sql);
    }
    screen->bind(0, qint64(lengthsEntered ? 1 : 0));
    screen->query();
    return !screen->next() || screen->integer(0) != 0;
}

// Below this many rows one pass is quick enough; above it the rows are judged in parts.
constexpr qint64 RowsForParts = 20000;
constexpr unsigned MostParts = 4;

enum class PartResult { Clean, ToRead, Failed };

// One part of the rows on a read-only connection of its own to the same file.
PartResult screenPart(const QByteArray &path, const QByteArray &sql, bool lengthsEntered, qint64 first, qint64 last)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    PartResult result = PartResult::Failed;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK
        && sqlite3_busy_timeout(db, 2000) == SQLITE_OK
        && sqlite3_exec(db, "PRAGMA cache_size = 16", nullptr, nullptr, nullptr) == SQLITE_OK   // read once, in order
        && registerScreen(db) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) == SQLITE_OK
        && sqlite3_bind_int(statement, 1, lengthsEntered ? 1 : 0) == SQLITE_OK
        && sqlite3_bind_int64(statement, 2, first) == SQLITE_OK && sqlite3_bind_int64(statement, 3, last) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        result = sqlite3_column_int(statement, 0) != 0 ? PartResult::ToRead : PartResult::Clean;
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return result;
}

// The same judgement in parts side by side, on as many cores; nullopt when it cannot be
// made that way (few rows, one core, an open transaction, a part that failed).
std::optional<bool> screenInParts(const Connection &inventory, bool lengthsEntered)
{
    // Other connections see what is committed: everything, while no transaction is open.
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores < 2 || inventory.inTransaction() || inventory.path().isEmpty())
        return std::nullopt;
    SqlStatement bounds(inventory, QStringLiteral("SELECT min(rowid), max(rowid) FROM Material3plus"));
    bounds.query();
    if (!bounds.next() || bounds.isNull(0))
        return std::nullopt;
    const qint64 low = bounds.integer(0), high = bounds.integer(1);
    if (high - low < RowsForParts)
        return std::nullopt;
    const qint64 parts = std::min(cores, MostParts);
    const QByteArray path = inventory.path().toUtf8();
    const QByteArray sql = screenSql(true).toUtf8();
    std::vector<std::future<PartResult>> results;
    const qint64 span = (high - low) / parts + 1;
    for (qint64 part = 0; part < parts; ++part) {
        const qint64 first = low + part * span;
        const qint64 last = part + 1 == parts ? high : first + span - 1;
        results.push_back(std::async(std::launch::async, screenPart, path, sql, lengthsEntered, first, last));
    }
    bool toRead = false, failed = false;
    for (std::future<PartResult> &result : results) {
        const PartResult r = result.get();
        toRead = toRead || r == PartResult::ToRead;
        failed = failed || r == PartResult::Failed;
    }
    if (failed)
        return std::nullopt;
    return toRead;
}

}

bool AnyPieceRowToRead(const Connection &inventory, bool lengthsEntered)
{
    try {
        if (const std::optional<bool> inParts = screenInParts(inventory, lengthsEntered))
            return *inParts;
    } catch (const std::exception &) {
        // Judged in one pass below, which says what fails.
    }
    return screenOnConnection(inventory, lengthsEntered);
}

}
