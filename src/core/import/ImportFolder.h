#pragma once
#include <QString>

namespace brn {

class ProgramFolder;

// The folder the import dialog starts in: Import under the program folder, created when
// nothing of that name exists there; the program folder itself when Import is no folder.
QString PrepareImportFolder(const ProgramFolder &folder);

// What the Import command of the dialog finds wrong with its choice, or empty text.
QString ImportChoiceProblem(const QString &folder, const QString &fileName);

// The full path of a file chosen in a folder.
QString ImportFilePath(const QString &folder, const QString &fileName);

}
