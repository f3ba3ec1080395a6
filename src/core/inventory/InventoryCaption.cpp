/*
 * Puts the inventory file name, unshortened, into the window's caption text.
 */
#include "inventory/InventoryCaption.h"

namespace brn {

QString InventoryCaption(const QString &inventoryFile)
{
    return QStringLiteral("Kavelry- PC (") + inventoryFile + u')';
}

}
