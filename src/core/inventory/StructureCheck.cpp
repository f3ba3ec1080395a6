#include "inventory/StructureCheck.h"
#include "inventory/AppState.h"
#include "inventory/StructureConversion.h"
#include "support/FileIdentity.h"

namespace brn {

namespace {

std::optional<std::pair<FileIdentity, FileIdentity>> identities(const AppState &state, const QString &path)
{
    const std::optional<FileIdentity> file = FileIdentity::of(path);
    const std::optional<FileIdentity> templateFile = FileIdentity::of(state.folder.templatePath());
    if (!file || !templateFile)
        return std::nullopt;
    return std::pair{*file, *templateFile};
}

}

bool CheckInventoryStructure(AppState &state, const QString &path)
{
    const auto before = identities(state, path);
    if (before && before == state.completeFile)
        return true;
    ConvertDatabaseStructure(state, path);
    // A converted file is checked as it is by the next check; one left as it was is complete.
    if (before && before == identities(state, path))
        state.completeFile = before;
    return true;
}

}
