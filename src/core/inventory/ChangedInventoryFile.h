#pragma once
#include "support/FileIdentity.h"

#include <QString>
#include <optional>

namespace brn {

struct AppState;

// The inventory file as this program last read or wrote it: the name it was read or
// written under (made absolute), the file that name led to (links and "." or ".."
// resolved) and what that file was then.
struct InventoryFileSeen {
    QString name;
    QString file;
    FileIdentity identity;
};

// path's file seen as identity; none when either cannot be told.
std::optional<InventoryFileSeen> SeenInventoryFile(const QString &path, const std::optional<FileIdentity> &identity);

// Whether a save to name would replace what was not seen there: the name seen now leads
// to another file (another file or a link put in its place, or a link of its own
// pointed elsewhere), or the file seen was changed or replaced by another program since.
// Another name leads to the file seen only through its own links. A file no longer
// there holds nothing to lose: not changed.
bool ChangedSinceSeen(const std::optional<InventoryFileSeen> &seen, const QString &name);

// Whether a save may replace the file name leads to: at once unless ChangedSinceSeen says
// it holds what this run has not seen; then only when the user answers Yes to "<name> has
// been changed by another program since it was opened. Replace it with this inventory?"
// (No is the default).
bool MayReplaceInventoryFile(AppState &state, const QString &name);

}
