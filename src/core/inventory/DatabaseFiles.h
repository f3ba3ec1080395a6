#pragma once
#include <QString>
#include <QStringList>

namespace brn {

class Connection;

// The files SQLite keeps beside a database: its rollback journal, write-ahead log and
// shared-memory index. A leftover journal is played into whatever file next sits at the
// database's path, so none may outlive the file it belonged to.
QStringList DatabaseSideFiles(const QString &databasePath);

// Removes every side file of the database at databasePath; throws brn::Error naming the
// one that stays.
void RemoveDatabaseSideFiles(const QString &databasePath);

// Runs SQLite's quick check on an open database: empty when the file is sound, else the
// first problems it found.
QString DatabaseDamage(const Connection &db);

}
