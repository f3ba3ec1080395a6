/*
 * Wraps one Qt SQLite connection and turns its failures into thrown errors. open takes SQLite's
 * own handle and sets a hook on it that counts rollbacks; exec, execScript, commit and rollback
 * note the count beforehand, and afterStatement tells the listeners when it has moved. Closing
 * drops the listeners, so they must register again after a reopen. Transaction ties begin, commit
 * and rollback to a scope, and copyInto goes past Qt to SQLite's backup calls.
 */
#include "inventory/Connection.h"
#include "inventory/DatabaseFiles.h"
#include "inventory/SideFileGuard.h"
#include "support/Error.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <sqlite3.h>

namespace brn {

// Shared by connection names and serials, so neither repeats within a run.
static QAtomicInt s_connectionCounter;

void throwSqlError(const QSqlError &error, const QString &context)
{
    // SQLite names only its own failure to open the file the guard refused.
    if (const QString refused = TakeRefusedSideFile(); !refused.isEmpty())
        throw SideFileError(ErrorNumber::PermissionDenied, refused);
    const QString cause = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    bool ok = false;
    // SQLite's result code is added to the base number: a busy database, code 5, gives Database +
    // 5. Without a usable code the base number stands alone.
    const int code = error.nativeErrorCode().toInt(&ok);
    throw DatabaseError(ok && code != 0 ? ErrorNumber::Database + code : ErrorNumber::Database, context, cause);
}

Connection::Connection()
    : m_name(QStringLiteral("brn-connection-%1").arg(s_connectionCounter.fetchAndAddOrdered(1)))
{
}

Connection::~Connection()
{
    close();
}

void Connection::open(const QString &path, Access access)
{
    close();
    if (!QFileInfo(path).isFile())
        throw Error(ErrorNumber::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    GuardSideFiles();
    // Drops a refusal left over from earlier work, which throwSqlError would otherwise report as
    // the cause of a failure here.
    TakeRefusedSideFile();
    if (const QString refusal = SideFileRefusal(path); !refusal.isEmpty())
        throw SideFileError(ErrorNumber::PermissionDenied, refusal);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (access == Access::ReadOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            const QSqlError error = db.lastError();
            // Qt finds the connection still in use unless this copy goes before removeDatabase;
            // the error is copied out first because it comes from db.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throwSqlError(error, path);
        }
        m_db = db;
    }
    m_path = path;
    // The added 1 keeps a serial from being 0, the value of a closed connection. With the counter
    // at 0, a new connection is named with 0 and its first open, if nothing else counted between,
    // gets serial 2.
    m_serial = quint64(s_connectionCounter.fetchAndAddOrdered(1)) + 1;
    if (const QVariant handle = m_db.driver()->handle();
        handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3 *const *>(handle.constData());
    // SQLite keeps the address of m_rollbacks, so the object must stay where it is while open.
    if (m_handle)
        sqlite3_rollback_hook(m_handle, [](void *count) { ++*static_cast<quint64 *>(count); }, &m_rollbacks);
    try {
        // Forces a read of the header: a file that is not a database fails here.
        exec(QStringLiteral("PRAGMA schema_version"));
        exec(QStringLiteral("PRAGMA busy_timeout = 2000"));
    } catch (...) {
        // SQLite's own text ("attempt to write a readonly database") names nothing of the cause.
        const bool cutShort = m_handle && sqlite3_extended_errcode(m_handle) == SQLITE_READONLY_ROLLBACK;
        // The extended error code has to be read before this, as close() drops the handle.
        close();
        if (cutShort)
            throw SideFileError(ErrorNumber::PermissionDenied, CutShortChangeRefusal(path));
        throw;
    }
}

void Connection::close()
{
    if (!m_db.isValid())
        return;
    m_handle = nullptr;
    if (m_db.isOpen())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    m_path.clear();
    m_serial = 0;
    m_rollbackListeners.clear();
}

bool Connection::isOpen() const
{
    return m_db.isOpen();
}

bool Connection::inTransaction() const
{
    return m_handle && !sqlite3_get_autocommit(m_handle);
}

QSqlDatabase Connection::database() const
{
    if (!isOpen())
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    return m_db;
}

QSqlQuery Connection::exec(const QString &sql, const QVariantList &binds) const
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throwSqlError(query.lastError(), sql);
    for (int i = 0; i < binds.size(); ++i)
        query.bindValue(i, binds.at(i));
    const quint64 rollbacks = m_rollbacks;
    const bool ran = query.exec();
    // The listeners are told before the error is thrown: a failed statement may have undone the
    // whole transaction, and whoever catches the error may write next.
    afterStatement(rollbacks);
    if (!ran)
        throwSqlError(query.lastError(), sql);
    return query;
}

void Connection::listenForRollbacks(std::weak_ptr<RollbackListener> listener) const
{
    // Expired listeners are cleared only when the vector is about to grow, so registering does not
    // scan the list each time.
    if (m_rollbackListeners.size() == m_rollbackListeners.capacity())
        std::erase_if(m_rollbackListeners, [](const std::weak_ptr<RollbackListener> &l) { return l.expired(); });
    m_rollbackListeners.push_back(std::move(listener));
}

void Connection::afterStatement(quint64 rollbacksBefore) const
{
    // m_telling keeps a rollback caused by a listener's own statement from starting a second round
    // inside this one.
    if (m_rollbacks == rollbacksBefore || m_telling)
        return;
    m_telling = true;
    // A listener may run statements of its own and so add listeners: it is told from a copy.
    const std::vector<std::weak_ptr<RollbackListener>> listeners = m_rollbackListeners;
    for (const std::weak_ptr<RollbackListener> &weak : listeners)
        if (const std::shared_ptr<RollbackListener> listener = weak.lock()) {
            try {
                listener->rolledBack();
            } catch (...) {
                // It sets itself right when next used; the rollback itself went through.
            }
        }
    m_telling = false;
}

QVariant Connection::scalar(const QString &sql, const QVariantList &binds) const
{
    QSqlQuery query = exec(sql, binds);
    if (!query.next())
        return {};
    return query.value(0);
}

void Connection::execScript(const QString &script) const
{
    // Lines are gathered until one ends in ";", so a ";" within a line does not split it and each
    // statement must end its own line. "CREATE TABLE A (", "X);", "DROP TABLE B" runs as two
    // statements, the last by the block after the loop. A failure leaves the earlier statements in
    // effect unless the caller opened a transaction.
    QString statement;
    const QStringList lines = script.split(u'\n');
    for (const QString &line : lines) {
        if (line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        statement += line + u'\n';
        if (line.trimmed().endsWith(u';')) {
            QSqlQuery query(database());
            const quint64 rollbacks = m_rollbacks;
            const bool ran = query.exec(statement);
            afterStatement(rollbacks);
            if (!ran)
                throwSqlError(query.lastError(), statement.trimmed());
            statement.clear();
        }
    }
    if (!statement.trimmed().isEmpty()) {
        QSqlQuery query(database());
        const quint64 rollbacks = m_rollbacks;
        const bool ran = query.exec(statement);
        afterStatement(rollbacks);
        if (!ran)
            throwSqlError(query.lastError(), statement.trimmed());
    }
}

void Connection::beginTransaction() const
{
    if (!database().transaction())
        throwSqlError(database().lastError(), QStringLiteral("begin transaction"));
}

void Connection::commit() const
{
    // A commit can fail and leave the transaction open, as when another connection holds a lock,
    // or fail with a rollback. Only the latter moves the count; committed() is told after success
    // alone.
    const quint64 rollbacks = m_rollbacks;
    const bool committed = database().commit();
    afterStatement(rollbacks);
    if (!committed)
        throwSqlError(database().lastError(), QStringLiteral("commit"));
    // A statement refused later, outside any transaction, counts as a rollback too: what
    // the listeners kept of this transaction must not be taken back then.
    for (const std::weak_ptr<RollbackListener> &weak : std::vector(m_rollbackListeners))
        if (const std::shared_ptr<RollbackListener> listener = weak.lock())
            listener->committed();
}

void Connection::rollback() const
{
    // Qt's result is not looked at, since the count shows whether a rollback took place. With no
    // transaction open the listeners hear nothing.
    const quint64 rollbacks = m_rollbacks;
    database().rollback();
    afterStatement(rollbacks);
}

void Connection::copyInto(const Connection &target) const
{
    sqlite3 *into = target.handle();
    if (!m_handle || !into)
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("Cannot write %1: a connection is closed.").arg(target.path()));
    // Stands when no backup could be started and the target reports no code of its own.
    int rc = SQLITE_ERROR;
    if (sqlite3_backup *copy = sqlite3_backup_init(into, "main", m_handle, "main")) {
        const int stepped = sqlite3_backup_step(copy, -1);
        const int finished = sqlite3_backup_finish(copy);
        // A step stopped by a lock is not repeated by sqlite3_backup_finish, which may then return
        // SQLITE_OK, so the step's own code must be kept unless it was SQLITE_DONE.
        rc = stepped == SQLITE_DONE ? finished : stepped;
    } else if (const int refused = sqlite3_errcode(into); refused != SQLITE_OK) {
        rc = refused;
    }
    if (rc != SQLITE_OK)
        throw Error(ErrorNumber::Database + rc,
                    QStringLiteral("Cannot write %1: %2").arg(target.path(), QString::fromUtf8(sqlite3_errmsg(into))));
}

QStringList Connection::columns(const QString &table) const
{
    QStringList names;
    const QSqlRecord record = database().record(table);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

bool Connection::hasTable(const QString &table) const
{
    // Views count too, and case does not matter, as in SQLite's own name matching.
    const QVariant found = scalar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"),
        {table});
    return found.isValid();
}

Transaction::Transaction(const Connection &connection) : m_connection(connection)
{
    // When this throws, the destructor does not run. SQLite refuses a begin inside an open
    // transaction, so a nested Transaction fails without rolling back the outer one.
    m_connection.beginTransaction();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    // A destructor must not throw: a connection closed meanwhile has nothing to undo.
    try {
        m_connection.rollback();
    } catch (...) {
    }
}

void Transaction::commit()
{
    m_connection.commit();
    // Set only once the commit went through; after a throw the destructor still rolls back.
    m_done = true;
}

}
