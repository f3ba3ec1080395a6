#pragma once
#include <QStringList>

namespace brn {

// Whether name is a temporary file the program writes in its program folder and renames
// over its target when done: "W_O_R_K.MDB.new." or "BRNFileList3.txt." and six letters or
// digits. A run killed before the rename leaves it behind.
bool IsSaveLeftover(const QString &name);

// Removes the plain files of the program folder that IsSaveLeftover names; nothing else.
// Only for the run that holds the folder's lock: no other run then writes them. What
// cannot be removed is returned, one line each.
QStringList RemoveSaveLeftovers(const QString &programFolder);

}
