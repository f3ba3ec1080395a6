/*
 * Helpers that pass status text and the recalculation flag on to the main window when there is
 * one, ask before a path is replaced, and run an outside program to its end.
 */
#include "inventory/SystemHelpers.h"
#include "inventory/AppState.h"
#include "inventory/MainWindowServices.h"

#include <QFileInfo>
#include <QProcess>

namespace brn {

void ShowStatus(AppState &state, StatusMode mode, const QString &text)
{
    if (state.mainWindow)
        state.mainWindow->showStatus(mode, text);
}

void SetNeedsCalc(AppState &state)
{
    // The flag is set even without a window.
    state.gNeedsCalc = true;
    if (state.mainWindow)
        state.mainWindow->setCalcEnabled(true);
}

MsgAnswer ConfirmReplace(UserDialogs &dialogs, const QString &path)
{
    if (!QFileInfo::exists(path))
        return MsgAnswer::Yes;
    return dialogs.message(path + QStringLiteral(" exists. Do you wish to replace it?"), MsgButtons::YesNo,
                           MsgIcon::Exclamation, QString());
}

RunResult RunAndWait(const QString &commandLine)
{
    RunResult result;
    // Quotes group words: "a b" c gives two parts, the program and one argument. No shell is
    // involved.
    const QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty()) {
        result.error = QStringLiteral("No program was named.");
        return result;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(parts.first(), parts.mid(1));
    // -1 means no time limit, here and for the finish.
    if (!process.waitForStarted(-1)) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    process.waitForFinished(-1);
    result.exitCode = process.exitCode();
    return result;
}

}
