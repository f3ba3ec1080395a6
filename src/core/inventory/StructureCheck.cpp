#include "inventory/StructureCheck.h"
#include "inventory/StructureConversion.h"

namespace brn {

bool CheckInventoryStructure(AppState &state, const QString &path)
{
    ConvertDatabaseStructure(state, path);
    return true;
}

}
