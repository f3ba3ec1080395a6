#pragma once
#include <QString>

namespace brn {

struct AppState;

// Brings the inventory file at path to the template's structure, converting it when the
// versions differ, and rebuilds the working copy from the template. True when the file
// may be loaded; throws brn::Error when it cannot be (the file is then left untouched).
bool CheckInventoryStructure(AppState &state, const QString &path);

}
