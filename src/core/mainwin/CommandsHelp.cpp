#include "mainwin/CommandsHelp.h"
#include "inventory/AppState.h"
#include "inventory/InventoryFileDialogs.h"
#include "support/ProgramFolder.h"
#include "support/SettingsStore.h"

#include <QFileInfo>

namespace brn {

QString HelpFilePath(const ProgramFolder &folder)
{
    const QString classic = folder.file(QStringLiteral("help/kavelrypc3.HLP"));
    if (QFileInfo::exists(classic))
        return classic;
    return folder.file(QStringLiteral("help/kavelrypc3.chm"));
}

QString PhotoManagementToolPath(const ProgramFolder &folder)
{
    return folder.file(QStringLiteral("vistorb3.exe"));
}

QString PhotoSeriesViewerPath(const ProgramFolder &folder)
{
    return folder.file(QStringLiteral("qpv3.exe"));
}

QString HelpFileMissingMessage(const QString &path)
{
    return QStringLiteral("The help file is missing:\r") + path;
}

QString CompanionProgramMissingMessage(const QString &what, const QString &path)
{
    return QStringLiteral("The %1 is not available on this platform:\r").arg(what) + path;
}

QString CompanionProgramFailedMessage(const QString &what, const QString &path, const QString &cause)
{
    return QStringLiteral("The %1 could not be started:\r").arg(what) + path + QStringLiteral("\r") + cause;
}

void ReadPhotoDirSetting(AppState &state)
{
    const QString fallback = FindCDROMDrive() + QStringLiteral("photoimages/");
    state.gPhotoDir = state.settings ? state.settings->get(QStringLiteral("PhotoDir"), fallback) : fallback;
}

}
