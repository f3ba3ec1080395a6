#pragma once
#include "support/Error.h"

#include <QString>
#include <QStringList>

namespace brn {

class Connection;

// A database refused for what lies beside it, not for what it holds: a side file that
// SideFileRefusal refuses, or a journal of a change cut short that this connection cannot
// take back (CutShortChangeRefusal). The description names the side file and what to do.
class SideFileError : public Error {
public:
    using Error::Error;
};

// The files SQLite keeps beside a database: its rollback journal, write-ahead log and
// shared-memory index. A leftover journal is played into whatever file next sits at the
// database's path, so none may outlive the file it belonged to.
QStringList DatabaseSideFiles(const QString &databasePath);

// Why the side files of the database at databasePath (its links followed, as SQLite
// follows them) must not be used: the first of them that is there and is not a plain file
// of this user, of the database's owner or of a user who may write the database, named. A
// journal of anyone else would be played into the database, a named pipe would stop the
// program on its open. Empty when none is; each is looked at without following a link or
// opening it. It says what to do as well.
QString SideFileRefusal(const QString &databasePath);

// Why the database at databasePath cannot be read by a connection that does not write it
// while beside it a journal holds a change that was cut short: only a connection that
// writes the database takes the change back. Names the journal and who can take it back.
QString CutShortChangeRefusal(const QString &databasePath);

// Removes every side file of the database at databasePath; throws brn::Error naming the
// one that stays.
void RemoveDatabaseSideFiles(const QString &databasePath);

// Runs SQLite's quick check on an open database: empty when the file is sound, else the
// first problems it found.
QString DatabaseDamage(const Connection &db);

}
