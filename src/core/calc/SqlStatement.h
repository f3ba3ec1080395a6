#pragma once
#include <QString>
#include <QVariant>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace brn {
class Connection;
}

namespace brn::calc {

// One prepared statement on an open connection, run many times with new values: the
// calculation's way to the inventory's tables. It works on the connection's own SQLite
// handle, so it takes part in the connection's transaction, and reads values without
// wrapping each in a QVariant. Failures throw brn::Error.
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

    QVariant value(int column) const;
    // The column as a number: nothing when empty or a text that is no number.
    std::optional<double> number(int column) const;
    qint64 integer(int column) const;
    // The column as text; empty when the field is empty.
    QString text(int column) const;

private:
    void resetForBinding();
    void check(int rc) const;
    [[noreturn]] void fail(int code) const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_stepped = false;
    QString m_sql;
};

}
