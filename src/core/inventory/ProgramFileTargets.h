#pragma once
#include <QString>

namespace brn {

struct AppState;

// Why an inventory cannot be saved at path: it is one of the program's own files (the
// template, the lookup and photo databases, the working copy, the family file list, the
// report files, the lock file) under any name: the same file reached through a link or a
// second name, or a name of the program folder that differs only in case (a file system
// may fold case). Empty when path may take an inventory.
QString ProgramFileTargetRefusal(const AppState &state, const QString &path);

}
