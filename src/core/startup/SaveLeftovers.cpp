/*
 * Clears what killed runs left by passing each replaceable file's path to removeTemporariesBeside
 * and gathering the failure lines.
 */
#include "startup/SaveLeftovers.h"
#include "support/FileOps.h"
#include "support/PrivateTempFolder.h"
#include "support/ProgramFolder.h"

namespace brn {

QStringList RemoveSaveLeftovers(const QString &programFolder)
{
    const ProgramFolder folder(programFolder);
    QStringList failures;
    // A failure is only noted, so the remaining paths still get their turn.
    for (const QString &own : {folder.workDbPath(), folder.fileListPath(), folder.reportExportPath(), folder.reportCopyPath()})
        failures << removeTemporariesBeside(own);
    return failures;
}

QStringList RemoveRunLeftovers(const QString &programFolder, const QString &tempFolder)
{
    return RemoveSaveLeftovers(programFolder) + RemoveAbandonedPrivateFolders(tempFolder);
}

}
