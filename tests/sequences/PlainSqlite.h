#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// Rows of a query on a database file, read through a connection of its own (not the
// program's recordsets): what any other tool would find in the file.
class PlainSqlite {
public:
    explicit PlainSqlite(const QString &path);
    ~PlainSqlite();
    PlainSqlite(const PlainSqlite &) = delete;
    PlainSqlite &operator=(const PlainSqlite &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    QString error() const { return m_error; }
    QList<QVariantList> rows(const QString &sql, const QVariantList &bound = {});
    // The same rows by column name, the names in lower case (SQLite matches them so).
    QList<QVariantMap> records(const QString &sql, const QVariantList &bound = {});

private:
    QList<QVariantList> query(const QString &sql, const QVariantList &bound, QStringList *names);
    struct sqlite3 *m_db = nullptr;
    QString m_error;
};
