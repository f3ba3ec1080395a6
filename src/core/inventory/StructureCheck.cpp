#include "inventory/StructureCheck.h"
#include "inventory/AppState.h"
#include "inventory/StructureConversion.h"
#include "support/FileIdentity.h"

namespace brn {

bool CheckInventoryStructure(AppState &state, const QString &path)
{
    const QString templatePath = state.folder.templatePath();
    const std::optional<FileIdentity> file = FileIdentity::of(path);
    const std::optional<FileIdentity> templateFile = FileIdentity::of(templatePath);
    CheckedFiles &known = state.checkedFiles();
    if (file && templateFile && known.completeAgainst(file) == templateFile)
        return true;
    ConvertDatabaseStructure(state, path);
    // A converted file is checked as it is by the next check; one left as it was is complete.
    if (file && templateFile && file == FileIdentity::of(path) && templateFile == FileIdentity::of(templatePath))
        known.rememberComplete(file, *templateFile);
    return true;
}

}
