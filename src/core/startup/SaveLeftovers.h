#pragma once
#include <QStringList>

namespace brn {

// Removes from the program folder the temporary files the program writes there while it
// replaces one of its own files (the working copy, the file list, the report scratch
// files) and that a run killed before the replacement left: this user's plain files with
// the program's temporary mark after one of those names, nothing else. Only for the run
// that holds the folder's lock: no other run then writes them. What cannot be removed is
// returned, one line each.
QStringList RemoveSaveLeftovers(const QString &programFolder);

}
