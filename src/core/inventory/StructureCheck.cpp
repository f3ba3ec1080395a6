#include "inventory/StructureCheck.h"
#include "inventory/AppState.h"

namespace brn {

// Placeholder until the conversion lands: files of the current structure need nothing.
bool CheckInventoryStructure(AppState &state, const QString &path)
{
    Q_UNUSED(state);
    Q_UNUSED(path);
    return true;
}

}
