#pragma once
#include <QDir>
#include <QStringList>

namespace brn {

// Removes from the program folder the temporary files the program writes there while it
// replaces one of its own files (the working copy, the file list, the report scratch
// files) and that a run killed before the replacement left: this user's plain files with
// the program's temporary mark after one of those names that no running program holds,
// nothing else (see removeTemporariesBeside). For the run that holds the folder's lock.
// What cannot be removed is returned, one line each.
QStringList RemoveSaveLeftovers(const QString &programFolder);

// What killed runs left that a run clears as it starts, once it holds its program folder:
// RemoveSaveLeftovers there, and RemoveAbandonedPrivateFolders in tempFolder. What cannot
// be removed is returned, one line each.
QStringList RemoveRunLeftovers(const QString &programFolder, const QString &tempFolder = QDir::tempPath());

}
