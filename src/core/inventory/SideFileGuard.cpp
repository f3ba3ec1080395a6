#include "inventory/SideFileGuard.h"
#include "inventory/DatabaseFiles.h"

#include <QFile>
#include <mutex>
#include <utility>
#include <sqlite3.h>

namespace brn {

namespace {

sqlite3_vfs *s_system = nullptr;
sqlite3_vfs s_guarded{};
thread_local QString t_refused;

// SQLite opens a journal when a transaction starts and whenever it looks whether one is
// to be played back; the log and its index when it finds a log. Each time the side files
// are looked at first, as they may have changed since the database was opened.
int openGuarded(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    if (name && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) != 0) {
        const QString database = QFile::decodeName(sqlite3_filename_database(name));
        if (QString refusal = SideFileRefusal(database); !refusal.isEmpty()) {
            t_refused = std::move(refusal);
            file->pMethods = nullptr;   // nothing to close
            return SQLITE_CANTOPEN;
        }
    }
    return s_system->xOpen(s_system, name, file, flags, outFlags);
}

}

void GuardSideFiles()
{
    static std::once_flag once;
    std::call_once(once, [] {
        s_system = sqlite3_vfs_find(nullptr);
        if (!s_system)
            return;
        // The system's own functions do all else; they find what they keep in pAppData.
        s_guarded = *s_system;
        s_guarded.zName = "brn-guarded-side-files";
        s_guarded.xOpen = openGuarded;
        sqlite3_vfs_register(&s_guarded, 1);
    });
}

QString TakeRefusedSideFile()
{
    return std::exchange(t_refused, QString());
}

}
