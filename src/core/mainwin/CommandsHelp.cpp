/*
 * Hands a web address to xdg-open, picks the help file to use and words the messages for when
 * either fails. A failed opening shows in one of two ways: OpenWebAddress returns false at once
 * when xdg-open is not found, and otherwise the callback is called later. True therefore means
 * only that a start was attempted.
 */
#include "mainwin/CommandsHelp.h"
#include "support/ProgramFolder.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace brn {

QString SupportPageFailedMessage(const QString &address, const QString &cause)
{
    return QStringLiteral("No web browser could open the support page:\r") + address + QStringLiteral("\r") + cause;
}

bool OpenWebAddress(const QString &address, QObject *context, std::function<void(const QString &cause)> failed)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    // No parent: a browser the opener still runs in the foreground outlives the program,
    // which would otherwise kill the opener on its way out. The opener writes where the
    // program does, so nothing the browser writes can fill a pipe nobody reads.
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Tied to context, so the callback is no longer called once that object is destroyed. The
    // captures are copies because they are used after this function has returned.
    QObject::connect(process, &QProcess::finished, context, [opener, failed](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit)
            failed(QStringLiteral("%1 ended abnormally.").arg(opener));
        else if (code != 0)
            failed(QStringLiteral("%1 could not open it (exit status %2).").arg(opener).arg(code));
    });
    QObject::connect(process, &QProcess::errorOccurred, context,
                     [process, opener, failed](QProcess::ProcessError error) {
                         // Other errors are passed over here: a crash also emits finished, and
                         // would be reported twice.
                         if (error == QProcess::FailedToStart)
                             failed(QStringLiteral("%1 could not be started: %2").arg(opener, process->errorString()));
                     });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // QProcess does not emit finished when the start fails, so the object needs this second way to
    // be deleted.
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    // Started last, so that the handlers are connected before any signal can come.
    process->start(opener, {address});
    return true;
}

QString HelpFilePath(const ProgramFolder &folder)
{
    const QString classic = folder.file(QStringLiteral("help/kavelrypc3.HLP"));
    if (QFileInfo::exists(classic))
        return classic;
    // Returned without a check that it exists, so the caller has to test the path.
    return folder.file(QStringLiteral("help/kavelrypc3.chm"));
}

QString HelpFileMissingMessage(const QString &path)
{
    return QStringLiteral("The help file is missing:\r") + path;
}

}
