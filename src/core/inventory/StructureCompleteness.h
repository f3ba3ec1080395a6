#pragma once
#include <QStringList>

namespace brn {

class Connection;

// What a file of the template's structure version lacks of the template's structure:
// each table, saved query and table column the program reads, named as "the table
// Material3Plus", "the query QryMaterialsOutput" or "the column Dia20 of Material3Plus".
// Names match without regard to case; what the file has beyond the template is no matter.
QStringList MissingStructure(const Connection &file, const Connection &templateDb);

}
