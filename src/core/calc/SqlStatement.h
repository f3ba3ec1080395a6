#pragma once
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace brn {
class Connection;
}

namespace brn::calc {

// One prepared statement run many times with new values: the calculation's only way to
// the inventory's tables. Failures throw brn::Error.
class SqlStatement {
public:
    SqlStatement(const Connection &connection, const QString &sql);

    void bind(int index, const QVariant &value) { m_query.bindValue(index, value); }
    void bind(int index, double value) { m_query.bindValue(index, value); }
    void bind(int index, qint64 value) { m_query.bindValue(index, value); }
    // Runs the statement with the values bound; a SELECT's rows then follow with next().
    void execute();
    bool next() { return m_query.next(); }
    QVariant value(int column) const;

private:
    QSqlQuery m_query;
    QString m_sql;
};

}
