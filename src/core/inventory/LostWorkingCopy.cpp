#include "inventory/LostWorkingCopy.h"
#include "inventory/AppState.h"
#include "inventory/LifeCycleSupport.h"
#include "inventory/MainWindowServices.h"
#include "inventory/WorkingCopy.h"
#include "support/Error.h"
#include "support/PrivateTempFolder.h"
#include "support/UserDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brn {

namespace {

// Copies the database open on db, as its connection reads it, into a new file at path.
void copyOpenDatabase(const Connection &db, const QString &path)
{
    sqlite3 *target = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup *backup = sqlite3_backup_init(target, "main", db.handle(), "main");
        if (!backup) {
            rc = sqlite3_errcode(target);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finished : rc;
        }
    }
    const QString cause = QString::fromUtf8(target ? sqlite3_errmsg(target) : sqlite3_errstr(rc));
    sqlite3_close(target);
    if (rc != SQLITE_OK)
        throw Error(ErrorNumber::Database + rc, QStringLiteral("Cannot copy it to %1: %2").arg(path, cause));
}

}

QString WorkingCopyLoss(const AppState &state)
{
    const Connection &db = state.gConnInventory;
    if (!db.isOpen() || !db.handle())
        return {};
    const QString path = db.path();
    // SQLite compares the file it has open with the one the name leads to now.
    int moved = 0;
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
        struct stat info;
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
            return QStringLiteral("The working copy %1 was replaced by another run of the program in the same program "
                                  "folder (the folder could not be locked against it).")
                .arg(path);
        return QStringLiteral("The working copy %1 can no longer be written: it, or its folder, was renamed or deleted.")
            .arg(path);
    }
    // Every write makes a journal beside the working copy.
    const QString folder = QFileInfo(path).absolutePath();
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        const int cause = errno;
        return QStringLiteral("The working copy %1 can no longer be written: its folder %2 cannot be written (%3).")
            .arg(path, folder, QString::fromLocal8Bit(std::strerror(cause)));
    }
    return {};
}

void KeepWritableWorkingCopy(AppState &state)
{
    const QString loss = WorkingCopyLoss(state);
    if (loss.isEmpty())
        return;
    const auto cannotKeep = [&loss](const QString &why) {
        return Error(ErrorNumber::PathFileAccess,
                     loss + QStringLiteral(" What this window holds cannot be kept in a copy of its own: ") + why);
    };
    if (state.gConnInventory.inTransaction())
        throw cannotKeep(QStringLiteral("a change is still open."));
    auto own = std::make_unique<PrivateTempFolder>();
    if (!own->isValid())
        throw cannotKeep(own->errorString());
    const QString copy = own->filePath(QString::fromLatin1(ProgramFolder::WorkDbName));
    try {
        copyOpenDatabase(state.gConnInventory, copy);
        Connection trial;   // opened once aside: a copy that cannot be opened leaves all as it was
        openWorkingCopy(trial, copy);
    } catch (const Error &e) {
        throw cannotKeep(e.description());
    }

    const int position = state.gRsPlot.isOpen() ? state.gRsPlot.position() : -1;
    state.gWorkDbPath = copy;
    reopenWorkingCopy(state);
    // A copy of its own made before goes with the file it held, now closed.
    state.ownWorkingFolder = std::move(own);
    if (position > 0 && position < state.gRsPlot.recordCount())
        state.gRsPlot.setPosition(position);
    if (state.mainWindow) {
        try {
            state.mainWindow->syncGrids();
        } catch (const std::exception &) {
            // The piece grid follows the next change of the current plot.
        }
    }
    if (state.dialogs)
        state.dialogs->message(loss + QStringLiteral("\rWhat this window holds is kept in a working copy of its own, %1, "
                                                     "and is saved from there.")
                                          .arg(copy),
                               MsgButtons::Ok, MsgIcon::Exclamation);
}

}
