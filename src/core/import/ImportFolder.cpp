/*
 * Picks the folder the import dialog opens in and tests the file chosen there before an import
 * starts.
 */
#include "import/ImportFolder.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace brn {

QString PrepareImportFolder(const ProgramFolder &folder)
{
    const QString import = folder.importFolder();
    if (!QFileInfo::exists(import))
        QDir().mkpath(import);
    // The result of mkpath is not looked at: this test covers a failed creation as well as a plain
    // file of that name.
    return QFileInfo(import).isDir() ? import : folder.path();
}

QString ImportFilePath(const QString &folder, const QString &fileName)
{
    return QDir(folder).filePath(fileName);
}

QString ImportChoiceProblem(const QString &folder, const QString &fileName)
{
    if (fileName.isEmpty())
        return QStringLiteral("Please select a file to scan");
    if (!QFileInfo(ImportFilePath(folder, fileName)).isFile())
        return QStringLiteral("File does not exist, can't import");
    return {};
}

}
