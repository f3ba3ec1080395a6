#pragma once
#include "support/FileIdentity.h"

#include <QString>
#include <optional>

namespace brn {

struct AppState;

// The inventory file as this program last read or wrote it: the file its name led to
// (links and "." or ".." resolved) and what it was then.
struct InventoryFileSeen {
    QString file;
    FileIdentity identity;
};

// path's file seen as identity; none when either cannot be told.
std::optional<InventoryFileSeen> SeenInventoryFile(const QString &path, const std::optional<FileIdentity> &identity);

// Whether the file at path is the one seen and another program changed or replaced it
// since. A file no longer there holds nothing to lose: not changed.
bool ChangedSinceSeen(const std::optional<InventoryFileSeen> &seen, const QString &path);

// Whether a save may replace file, which the user knows as name: at once unless another
// program changed it since this inventory was loaded from it or saved to it; then only
// when the user answers Yes to "<name> has been changed by another program since it was
// opened. Replace it with this inventory?" (No is the default).
bool MayReplaceInventoryFile(AppState &state, const QString &name, const QString &file);

}
