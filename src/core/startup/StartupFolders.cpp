/*
 * Settles which program folder to use and prepares the data folder for a run. Problems in
 * ResolveProgramFolder give an empty result, while PrepareStartupFolders collects them and carries
 * on, so one failed step does not prevent the others.
 */
#include "startup/StartupFolders.h"
#include "inventory/LookupSpeciesOrder.h"
#include "support/FileOps.h"
#include "support/PathParts.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace brn {

const char *const PlanarInterceptExampleName = "PIExample.ki3";
const char *const PhotoSeriesExampleName = "PSExample.kS3";

static void ensureFolder(const QString &path, QStringList &failures)
{
    // mkpath also makes missing parent folders.
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path))
        failures << QStringLiteral("Cannot create the folder %1").arg(path);
}

QString ResolveProgramFolder(const QString &executableDir, QString *error)
{
    const QString folder = ProgramFolder::resolve(executableDir, error);
    const QString installed = ProgramFolder::seedFolder(executableDir);
    // With no folder resolved or no seed folder there is no second lookup file to take the order
    // from, so the result goes back as it is.
    if (folder.isEmpty() || installed.isEmpty())
        return folder;
    const QString lookup = QString::fromLatin1(ProgramFolder::LookupName);
    if (!PutLookupSpeciesInInstalledOrder(JoinPath(installed, lookup), JoinPath(folder, lookup), error))
        return {};
    return folder;
}

QStringList PrepareStartupFolders(const ProgramFolder &folder)
{
    QStringList failures;
    const QString data = folder.dataFolder();
    ensureFolder(data, failures);
    ensureFolder(folder.photoImagesFolder(), failures);

    for (const char *name : {PlanarInterceptExampleName, PhotoSeriesExampleName}) {
        const QString copy = JoinPath(data, QString::fromLatin1(name));
        const QString original = folder.file(QString::fromLatin1(name));
        // An existing copy is kept, so changes made to an example last beyond the next start.
        if (QFileInfo::exists(copy))
            continue;
        if (!QFileInfo::exists(original))
            continue;   // not shipped with this build
        // Data may be shared with other users: a link at the example's name (one that leads
        // nowhere yet) is theirs to choose, not a place to write to.
        QString error;
        if (!replaceOwnFile(original, copy, &error))
            failures << error;
    }

    // Relative command-line paths are resolved against this folder, so this must happen before
    // CommandLineFilePath is called.
    if (!QDir::setCurrent(data))
        failures << QStringLiteral("Cannot make %1 the current folder").arg(data);
    return failures;
}

}
