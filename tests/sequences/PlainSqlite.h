#pragma once
#include <QList>
#include <QString>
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

private:
    struct sqlite3 *m_db = nullptr;
    QString m_error;
};
