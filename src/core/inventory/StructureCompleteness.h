#pragma once
#include "support/FileIdentity.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace brn {

class Connection;

// The tables, with their columns in stored order, and the saved queries of a database.
struct DatabaseStructure {
    struct Object {
        QString name;
        bool isView = false;
        QStringList columns;   // of a table
    };
    QList<Object> objects;
};

// The template's structure version and structure, as read from the file it names.
struct TemplateStructure {
    QString path;
    FileIdentity identity;
    QVariant version;
    DatabaseStructure structure;
};

// Reads the structure of an open database (SQLite's own tables left out).
DatabaseStructure ReadStructure(const Connection &db);

// What a file of the template's structure version lacks of the template's structure:
// each table, saved query and table column the program reads, named as "the table
// Material3Plus", "the query QryMaterialsOutput" or "the column Dia20 of Material3Plus".
// Names match without regard to case; what the file has beyond the template is no matter.
QStringList MissingStructure(const Connection &file, const DatabaseStructure &templateStructure);

// What a file of an earlier structure version lacks of what its conversion reads by name:
// the tables InventoryArea, Plot and Material3Plus, the plots' ID and the pieces' PlotID
// and species, named as MissingStructure names them. Other columns an earlier structure
// may well lack: the conversion gives them their defaults.
QStringList MissingForConversion(const Connection &file);

}
