/*
 * Prepares one statement on the connection's database, runs it on request and turns a failure of
 * either step into a throw carrying the SQL text.
 */
#include "calc/SqlStatement.h"
#include "inventory/Connection.h"

#include <QSqlError>

namespace brn::calc {

SqlStatement::SqlStatement(const Connection &connection, const QString &sql)
    : m_query(connection.database()), m_sql(sql)
{
    // Set before prepare, so the driver need not cache rows for moving backwards.
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throwSqlError(m_query.lastError(), sql);
}

void SqlStatement::execute()
{
    if (!m_query.exec())
        throwSqlError(m_query.lastError(), m_sql);
}

QVariant SqlStatement::value(int column) const
{
    const QVariant v = m_query.value(column);
    return v.isNull() ? QVariant() : v;
}

}
