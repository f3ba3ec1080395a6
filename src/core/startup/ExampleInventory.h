#pragma once
#include <QString>

namespace brn {

// Builds an example inventory at target: a copy of the template with the script's area,
// plots and pieces. Species are given by code only; their texts are taken from the
// lookup database (composition slots and piece rows, stored as the main window stores
// them), and a code that is not a species in use there fails the build. Throws brn::Error.
void buildExampleInventory(const QString &target, const QString &templatePath,
                           const QString &lookupPath, const QString &script);

}
