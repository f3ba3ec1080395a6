#pragma once
#include "inventory/InventoryKind.h"

#include <QDateTime>
#include <QString>

namespace brn {

struct AppState;
class Error;

// Records a saved inventory in the product family's list BRNFileList3.txt in the
// program folder: one line per path ("ext","path","date time"), the path's record
// rewritten with the new letter case and time when it is there (compared without regard
// to case), appended otherwise. The list is replaced atomically; quotes in a field are
// doubled. A failure shows "Problem saving to BRN list" with the cause and returns false.
bool UpdateFileList(AppState &state, const QString &path, const QString &extension);

// The update itself on a given list file and time; throws brn::Error on failure.
void UpdateFileListAt(const QString &listPath, const QString &path, const QString &extension,
                      const QDateTime &when);

// "ks3" for photo series, "ki3" otherwise.
QString FileListExtension(InventoryKind kind);

// The time as the list records it: month/day/year h:mm:ss AM/PM.
QString FileListTimestamp(const QDateTime &when);

}
