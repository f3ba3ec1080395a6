#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <string_view>

namespace brn {

// Whether a name, as the file system keeps it, is one to look at.
using NameFilter = std::function<bool(std::string_view name)>;

// The names in a folder that wanted takes, in the order the folder lists them: only the
// list is read, no file in it is looked at and no other name converted or sorted, so that
// a folder that holds many other files (the temporary folder, a data folder) costs little.
// Empty when the folder cannot be read. folder may be an open descriptor of it, which stays
// open.
QList<QByteArray> namesIn(const QString &folder, const NameFilter &wanted);
QList<QByteArray> namesIn(int folder, const NameFilter &wanted);

// Whether part is six ASCII letters or digits: the random part of the names the program
// gives its temporary files and folders.
bool isRandomPart(std::string_view part);

}
