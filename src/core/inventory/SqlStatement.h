#pragma once
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace brn {

class Connection;

// One prepared statement on an open connection, run many times with new values: the way
// bulk readers and writers (the calculation, recordsets) reach the tables. It works on the
// connection's own SQLite handle, so it takes part in the connection's transaction, and
// reads values without Qt's per-value overhead. Failures throw brn::Error.
class SqlStatement {
public:
    SqlStatement(const Connection &connection, const QString &sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    // Indexes of bound values and of columns are 0-based.
    void bind(int index, double value);
    void bind(int index, qint64 value);
    void bind(int index, const QVariant &value);

    // Runs a statement that returns no rows; the bound values stay for the next run.
    void run();
    // Starts a query with the values bound; its rows follow with next().
    void query();
    bool next();

    int columnCount() const;
    QString columnName(int column) const;
    // The column of that name (compared as SQLite compares names), or -1.
    int columnIndex(const QString &name) const;

    QVariant value(int column) const;   // Null is an invalid QVariant
    bool isNull(int column) const;
    // True when the stored value is a number (not text, not Null).
    bool isNumber(int column) const;
    double real(int column) const;
    qint64 integer(int column) const;
    // The column as text; empty when the field is empty.
    QString text(int column) const;

private:
    void resetForBinding();
    void check(int rc) const;
    [[noreturn]] void fail(int code) const;

    const Connection *m_connection = nullptr;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_stepped = false;
    QString m_sql;
};

}
