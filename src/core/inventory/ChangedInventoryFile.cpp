#include "inventory/ChangedInventoryFile.h"
#include "inventory/AppState.h"
#include "support/FileOps.h"
#include "support/UserDialogs.h"

#include <QFileInfo>

namespace brn {

namespace {

// The file name leads to now, resolved as the file seen was; where nothing is there yet,
// the resolved folder with the name the last link gives.
QString fileNameLeadsTo(const QString &name)
{
    const QFileInfo file(finalLinkTarget(QFileInfo(name).absoluteFilePath()));
    if (const QString canonical = file.canonicalFilePath(); !canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? file.absoluteFilePath() : folder + u'/' + file.fileName();
}

}

std::optional<InventoryFileSeen> SeenInventoryFile(const QString &path, const std::optional<FileIdentity> &identity)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty() || !identity)
        return std::nullopt;
    return InventoryFileSeen{QFileInfo(path).absoluteFilePath(), file, *identity};
}

bool ChangedSinceSeen(const std::optional<InventoryFileSeen> &seen, const QString &name)
{
    if (!seen)
        return false;
    if (fileNameLeadsTo(name) != seen->file)
        return QFileInfo(name).absoluteFilePath() == seen->name;
    // Size and modification time may be set back after a rewrite; the status-change time
    // may not, though a change of permissions alone moves it too.
    const std::optional<FileIdentity> now = FileIdentity::of(seen->file);
    return now && !(*now == seen->identity);
}

bool MayReplaceInventoryFile(AppState &state, const QString &name)
{
    if (!ChangedSinceSeen(state.inventoryFileSeen, name))
        return true;
    const QString question =
        QStringLiteral("%1 has been changed by another program since it was opened. Replace it with this inventory?")
            .arg(name);
    return state.dialogs
        && state.dialogs->message(question, MsgButtons::YesNoDefaultNo, MsgIcon::Exclamation) == MsgAnswer::Yes;
}

}
