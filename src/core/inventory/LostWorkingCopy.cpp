#include "inventory/LostWorkingCopy.h"
#include "inventory/AppState.h"
#include "inventory/Connection.h"
#include "inventory/LifeCycleSupport.h"
#include "inventory/MainWindowServices.h"
#include "inventory/WorkingCopy.h"
#include "support/Error.h"
#include "support/PrivateTempFolder.h"
#include "support/UserDialogs.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brn {

namespace {

// A new working copy at path holding what db reads (from the file it has open).
void copyIntoNewWorkingCopy(const Connection &db, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw Error(ErrorNumber::PathFileAccess, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    file.close();
    Connection copy;   // an empty file opens as an empty database
    openWorkingCopy(copy, path);
    db.copyInto(copy);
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
    // Save reads the working copy by its name, which its permissions may no longer let this
    // user do, while the connection still reads and writes the file it has open.
    const QByteArray name = QFile::encodeName(path);
    if (::faccessat(AT_FDCWD, name.constData(), R_OK | W_OK, AT_EACCESS) != 0) {
        const int cause = errno;
        const bool readable = ::faccessat(AT_FDCWD, name.constData(), R_OK, AT_EACCESS) == 0;
        return QStringLiteral("The working copy %1 can no longer be %2 (%3).")
            .arg(path, readable ? QStringLiteral("written") : QStringLiteral("read"),
                 QString::fromLocal8Bit(std::strerror(cause)));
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
        copyIntoNewWorkingCopy(state.gConnInventory, copy);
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

void KeepWritableWorkingCopyBeforeTyped(AppState &state)
{
    try {
        KeepWritableWorkingCopy(state);
    } catch (const Error &e) {
        if (state.dialogs)
            state.dialogs->message(QStringLiteral("Error while storing the value typed:\r") + e.errorLine(), MsgButtons::Ok,
                                   MsgIcon::Critical);
    }
}

}
