#pragma once
#include <QString>

// Paths may come from the command line or old files written with backslashes:
// both separators split.
namespace brn {

// Part after the last separator; the whole path without one; empty when it ends with one.
QString GetFileName(const QString &path);
// Part before the last separator, without it; empty for a bare name.
QString GetFolder(const QString &path);
// Joins a folder and a name with the native separator of this platform ("/").
QString JoinPath(const QString &folder, const QString &name);

}
