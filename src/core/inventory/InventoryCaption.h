#pragma once
#include <QString>

namespace brn {

// The main window's caption for an inventory file: "Kavelry- PC (<file>)".
QString InventoryCaption(const QString &inventoryFile);

}
