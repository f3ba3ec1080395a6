/*
 * Builds inventories for tests and looks at what ended up on disk. Stored values are read back
 * through a connection opened just for that read, so they come from the file rather than from the
 * state's own connection. External tools all run through one runner that reports failure as text,
 * which the access list helpers pass on. A guard object makes a folder unwritable for as long as
 * it lives.
 */
#include "InventoryFixtures.h"
#include "inventory/Connection.h"
#include "inventory/CreateInventory.h"
#include "inventory/SaveInventory.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>

namespace fixtures {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool createSaved(TestProgramFolder &f, brn::InventoryKind kind, const QString &path)
{
    f.state.gInventoryType = kind;
    f.state.gInventoryFile = path;
    return brn::CreateNewInventory(f.state) && brn::SaveInventory(f.state);
}

void addPlots(brn::AppState &state, int count, int first)
{
    brn::Transaction transaction(state.gConnInventory);
    // The values cycle, so they repeat in long runs: i = 35 gives slope 10 + 5 = 15 and particle
    // count 35 % 17 = 1.
    for (int i = 0; i < count; ++i)
        state.gConnInventory.exec(QStringLiteral("INSERT INTO Plot (PlotNumber, TrnsSlope, ParticleCount0_25) VALUES (?, ?, ?)"),
                                  {first + i, 10 + i % 30, i % 17});
    transaction.commit();
    // The rows went in through the connection, past this recordset, so it is queried again once
    // they are committed.
    state.gRsPlot.requery();
}

QVariant storedAreaField(const QString &file, const QString &field)
{
    brn::Connection connection;
    connection.open(file);
    // A placeholder can bind a value but not a column name, so the name is put into the text.
    return connection.scalar(QStringLiteral("SELECT \"%1\" FROM InventoryArea").arg(field));
}

int storedPlotCount(const QString &file)
{
    brn::Connection connection;
    connection.open(file);
    return connection.scalar(QStringLiteral("SELECT count(*) FROM Plot")).toInt();
}

QStringList otherFiles(const QString &folder, const QStringList &expected)
{
    QStringList others = QDir(folder).entryList(QDir::Files);
    for (const QString &name : expected)
        others.removeAll(name);
    return others;
}

QStringList commandAs(uid_t user, const QStringList &command)
{
    const QString id = QString::number(user);
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                       QStringLiteral("--clear-groups")}
        + command;
}

QString runProgram(const QString &program, const QStringList &arguments, std::optional<uid_t> user)
{
    QStringList command = QStringList{program} + arguments;
    if (user)
        command = commandAs(*user, command);
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The list is passed by reference, so start sees it without the program name that takeFirst
    // removed.
    run.start(command.takeFirst(), command);
    // This is false both after 60 seconds and when the program never started; error() tells the
    // two apart.
    if (!run.waitForFinished(60000))
        return program + (run.error() == QProcess::FailedToStart ? QStringLiteral(" cannot be started (failed)")
                                                                 : QStringLiteral(" did not finish (failed)"));
    const QString said = QString::fromLocal8Bit(run.readAll()).trimmed();
    return run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0 ? said : said + QStringLiteral(" (failed)");
}

QString letUserBWrite(const QString &path)
{
    return letUserWrite(path, UserB);
}

QString letUserWrite(const QString &path, uid_t user)
{
    // setfacl is silent on success, so any text, even a bare "(failed)", means the entry was not
    // set.
    const QString said = runProgram(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:%1:rw").arg(user), path});
    return said.isEmpty() ? QString() : QStringLiteral("no access control list can be set here: ") + said;
}

QString accessOf(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    // The mask drops the file type bits: mode 0100640 is shown as 640.
    return QStringLiteral("%1:%2 %3\n").arg(info.st_uid).arg(info.st_gid).arg(info.st_mode & 07777, 0, 8)
        + runProgram(QStringLiteral("getfacl"), {QStringLiteral("-c"), QStringLiteral("-n"), QStringLiteral("-p"), path});
}

ReadOnlyFolder::ReadOnlyFolder(const QString &path) : m_path(path)
{
    if (geteuid() == 0) {
        // Permissions do not stop the superuser; the immutable attribute does.
        m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    } else {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    }
    QFile probe(QDir(path).filePath(QStringLiteral("probe.tmp")));
    // Trying to create a file decides the result, so a chattr that did not work leaves active()
    // false.
    m_active = !probe.open(QIODevice::WriteOnly);
    if (!m_active)
        probe.remove();
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // While the attribute is set, not even the superuser can delete the folder's contents.
    if (m_immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    else
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}
