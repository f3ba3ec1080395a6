/*
 * Opens a database file read-only through the SQLite C API and turns query results into Qt values.
 * rows and records both go through query, which prepares, binds, steps and finalizes one statement
 * per call. A failed open leaves m_db null and every later query empty; the reason is kept for
 * error().
 */
#include "PlainSqlite.h"

#include <sqlite3.h>

PlainSqlite::PlainSqlite(const QString &path)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it has to be copied before the close. SQLite
        // can hand back a handle even when opening fails, and that handle still needs closing.
        m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("cannot open");
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

PlainSqlite::~PlainSqlite()
{
    sqlite3_close(m_db);
}

QList<QVariantList> PlainSqlite::rows(const QString &sql, const QVariantList &bound)
{
    return query(sql, bound, nullptr);
}

QList<QVariantMap> PlainSqlite::records(const QString &sql, const QVariantList &bound)
{
    QStringList names;
    const QList<QVariantList> values = query(sql, bound, &names);
    QList<QVariantMap> result;
    for (const QVariantList &row : values) {
        QVariantMap record;
        // If two columns share a name, the later one replaces the earlier in the map.
        for (int c = 0; c < row.size() && c < names.size(); ++c)
            record.insert(names[c], row[c]);
        result << record;
    }
    return result;
}

QList<QVariantList> PlainSqlite::query(const QString &sql, const QVariantList &bound, QStringList *names)
{
    QList<QVariantList> result;
    if (!m_db)
        return result;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return result;
    }
    for (int i = 0; i < bound.size(); ++i) {
        // Parameters count from 1. Numbers are bound as numbers, since SQLite does not treat 5 and
        // '5' as equal without a column affinity; other types go in as text.
        const QVariant &v = bound.at(i);
        if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(statement, i + 1, v.toDouble());
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(statement, i + 1, v.toLongLong());
        else {
            const QByteArray text = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because text is gone before the
            // statement is stepped.
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    if (names)
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            *names << QString::fromUtf8(sqlite3_column_name(statement, c)).toLower();
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER: row << QVariant(qint64(sqlite3_column_int64(statement, c))); break;
            case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(statement, c)); break;
            case SQLITE_NULL: row << QVariant(); break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c))));
            }
        }
        result << row;
    }
    sqlite3_finalize(statement);
    return result;
}
