#include "inventory/ChangedInventoryFile.h"
#include "inventory/AppState.h"
#include "support/UserDialogs.h"

#include <QFileInfo>

namespace brn {

std::optional<InventoryFileSeen> SeenInventoryFile(const QString &path, const std::optional<FileIdentity> &identity)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty() || !identity)
        return std::nullopt;
    return InventoryFileSeen{file, *identity};
}

bool ChangedSinceSeen(const std::optional<InventoryFileSeen> &seen, const QString &path)
{
    if (!seen || QFileInfo(path).canonicalFilePath() != seen->file)
        return false;
    // Size and modification time may be set back after a rewrite; the status-change time
    // may not, though a change of permissions alone moves it too.
    const std::optional<FileIdentity> now = FileIdentity::of(seen->file);
    return now && !(*now == seen->identity);
}

bool MayReplaceInventoryFile(AppState &state, const QString &name, const QString &file)
{
    if (!ChangedSinceSeen(state.inventoryFileSeen, file))
        return true;
    const QString question =
        QStringLiteral("%1 has been changed by another program since it was opened. Replace it with this inventory?")
            .arg(name);
    return state.dialogs
        && state.dialogs->message(question, MsgButtons::YesNoDefaultNo, MsgIcon::Exclamation) == MsgAnswer::Yes;
}

}
