#pragma once
#include "support/Error.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

struct sqlite3;

namespace brn {

// Told as soon as a transaction of its connection was rolled back, before anything else can
// write to the file: what it holds from the transaction can be set right while it is known.
// Told too when a transaction committed: nothing of it can be taken back any more.
class RollbackListener {
public:
    virtual ~RollbackListener() = default;
    virtual void rolledBack() = 0;
    virtual void committed() {}
};

// One SQLite connection with its own name; closed and removed when it goes.
// Values are always bound, never spliced into the SQL text.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    enum class Access { ReadWrite, ReadOnly };

    // Opens an existing database file; a missing file or a file that is not a
    // database throws brn::Error (SQLite would otherwise create an empty one), and so
    // does a side file beside it that SideFileRefusal refuses, then and whenever SQLite
    // would next open one (GuardSideFiles).
    void open(const QString &path, Access access = Access::ReadWrite);
    void close();
    bool isOpen() const;
    // True while a transaction is open: the file may then hold pages not yet committed.
    bool inTransaction() const;
    const QString &path() const { return m_path; }
    // Changes on every open, so a recordset can tell that its connection was reopened.
    quint64 serial() const { return m_serial; }
    // Transactions rolled back (by a call or by SQLite itself on an error): a recordset tells
    // by it that what it wrote in a transaction may be gone.
    quint64 rollbacks() const { return m_rollbacks; }
    // Tells listener of each rollback from now on, while it lives and the connection is open.
    void listenForRollbacks(std::weak_ptr<RollbackListener> listener) const;
    // Tells the listeners when a rollback happened since rollbacksBefore (a statement that
    // failed may have rolled back its transaction).
    void afterStatement(quint64 rollbacksBefore) const;
    // The open connection; throws brn::Error when closed.
    QSqlDatabase database() const;
    // SQLite's own handle while open (Qt keeps one for the connection's life), else null.
    sqlite3 *handle() const { return m_handle; }

    // Runs one statement with bound values; throws brn::Error on failure.
    QSqlQuery exec(const QString &sql, const QVariantList &binds = {}) const;
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &binds = {}) const;
    // Runs a script of statements separated by ";" at line ends ("--" comment lines skipped).
    void execScript(const QString &script) const;

    void beginTransaction() const;
    void commit() const;
    void rollback() const;

    // Writes the database this connection reads, as it reads it (from the file it has open,
    // whatever is at its path now), over target's in one step; throws brn::Error naming
    // target's file and the cause.
    void copyInto(const Connection &target) const;

    // Column names of a table in stored order (empty when there is no such table).
    QStringList columns(const QString &table) const;
    bool hasTable(const QString &table) const;

private:
    QString m_name;
    QString m_path;
    quint64 m_serial = 0;
    // Held while open: a look-up by name in Qt's registry takes a lock and copies a handle,
    // which per row of a large inventory cost a sixth of a calculation. Dropped before
    // removeDatabase, which otherwise finds the connection still in use.
    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr;
    quint64 m_rollbacks = 0;
    mutable std::vector<std::weak_ptr<RollbackListener>> m_rollbackListeners;
    mutable bool m_telling = false;
};

// Commits on commit(), rolls back when it goes out of scope without one.
class Transaction {
public:
    explicit Transaction(const Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    const Connection &m_connection;
    bool m_done = false;
};

// A failure SQLite reported for a statement. Its description names the statement, as the
// program's failure messages show it; cause() is SQLite's own words alone, for a line with
// no room for the statement.
class DatabaseError : public Error {
public:
    DatabaseError(int number, const QString &statement, const QString &cause)
        : Error(number, statement.isEmpty() ? cause : statement + QStringLiteral(": ") + cause), m_cause(cause)
    {
    }
    const QString &cause() const { return m_cause; }

private:
    QString m_cause;
};

[[noreturn]] void throwSqlError(const QSqlError &error, const QString &context);

}
