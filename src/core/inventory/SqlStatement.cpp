/*
 * Runs a prepared SQLite statement directly on the connection's handle, for repeated use with new
 * values. Values are bound first, then run() executes once, or query() and repeated next() calls
 * walk the rows while the column readers look at the current one. The flag m_stepped records that
 * next() has started the statement, so that the following bind, run or query resets it first.
 * Result codes that mean failure end in fail(), which throws.
 */
#include "inventory/SqlStatement.h"
#include "inventory/Connection.h"
#include "inventory/DatabaseFiles.h"
#include "inventory/SideFileGuard.h"
#include "support/Error.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace brn {

namespace {

sqlite3 *handleOf(const Connection &connection)
{
    if (!connection.isOpen())
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    if (!connection.handle())
        throw Error(ErrorNumber::Database, QStringLiteral("The inventory connection is not an SQLite connection."));
    return connection.handle();
}

}

SqlStatement::SqlStatement(const Connection &connection, const QString &sql) : m_connection(&connection), m_db(handleOf(connection)), m_sql(sql)
{
    const QByteArray text = sql.toUtf8();
    // If this fails, SQLite leaves m_stmt null, so nothing leaks although the destructor does not
    // run after a throwing constructor.
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqlStatement::fail(int code) const
{
    // A side file refused by the guard reaches SQLite only as a general "cannot open" code, so the
    // recorded refusal is taken first to name the real cause. Otherwise the low byte of the code
    // is used: an extended code 2067 (unique constraint) counts as 19.
    if (const QString refused = TakeRefusedSideFile(); !refused.isEmpty())
        throw SideFileError(ErrorNumber::PermissionDenied, refused);
    // The same numbers as the connection gives for a failing statement.
    throw DatabaseError(ErrorNumber::Database + (code & 0xff), m_sql, QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void SqlStatement::resetForBinding()
{
    // Values can only be bound to a statement that was reset since it last ran.
    if (m_stepped) {
        // The reset keeps the bound values, so a caller may change one parameter and leave the
        // others as they were.
        sqlite3_reset(m_stmt);
        m_stepped = false;
    }
}

void SqlStatement::check(int rc) const
{
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqlStatement::bind(int index, double value)
{
    resetForBinding();
    // SQLite numbers parameters from 1, callers from 0: index 0 binds parameter 1.
    check(sqlite3_bind_double(m_stmt, index + 1, value));
}

void SqlStatement::bind(int index, qint64 value)
{
    resetForBinding();
    check(sqlite3_bind_int64(m_stmt, index + 1, value));
}

void SqlStatement::bind(int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        resetForBinding();
        check(sqlite3_bind_null(m_stmt, index + 1));
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        bind(index, value.toDouble());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        bind(index, value.toLongLong());
        return;
    default: {
        const QByteArray text = value.toString().toUtf8();
        resetForBinding();
        // SQLITE_TRANSIENT makes SQLite copy the bytes; text is a local that is gone before the
        // statement is stepped.
        check(sqlite3_bind_text(m_stmt, index + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT));
    }
    }
}

void SqlStatement::run()
{
    resetForBinding();
    // The count is read before the step, so that afterStatement receives the value from before
    // this statement ran.
    const quint64 rollbacks = m_connection->rollbacks();
    const int rc = sqlite3_step(m_stmt);
    // Resetting at once ends the statement, so it holds no read lock between runs. A returned row
    // is accepted but dropped.
    sqlite3_reset(m_stmt);
    m_connection->afterStatement(rollbacks);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(rc);
}

void SqlStatement::query()
{
    // Needed when the query is repeated without binding anything new; otherwise next() would carry
    // on from the old position.
    resetForBinding();
}

bool SqlStatement::next()
{
    m_stepped = true;
    const quint64 rollbacks = m_connection->rollbacks();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // A failed query is reset here, before afterStatement. A finished one is left until the next
    // bind, run or query; calling next() again after false would make SQLite start it over.
    if (rc != SQLITE_DONE)
        sqlite3_reset(m_stmt);
    m_connection->afterStatement(rollbacks);
    if (rc == SQLITE_DONE)
        return false;
    fail(rc);
}

QVariant SqlStatement::value(int column) const
{
    // The type is that of the value stored in this row, not the column's declared one, so it can
    // differ from row to row. Blobs are read as text.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(text(column));
    }
}

int SqlStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString SqlStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

int SqlStatement::columnIndex(const QString &name) const
{
    const int count = columnCount();
    // When a join returns two columns of the same name, the first is found.
    for (int column = 0; column < count; ++column)
        if (columnName(column).compare(name, Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool SqlStatement::isNumber(int column) const
{
    // Ask for the type before calling text() on the same column: SQLite leaves the type undefined
    // once it has converted a value.
    const int type = sqlite3_column_type(m_stmt, column);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

double SqlStatement::real(int column) const
{
    // SQLite gives 0 for Null here, so test isNull first where the two must differ.
    return sqlite3_column_double(m_stmt, column);
}

qint64 SqlStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QString SqlStatement::text(int column) const
{
    // The text must be fetched before its length, as this call may convert the value and
    // sqlite3_column_bytes then counts the converted bytes.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column)) : QString();
}

}
