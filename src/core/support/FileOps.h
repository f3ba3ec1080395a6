#pragma once
#include <QString>

namespace brn {

// Copies source over target so that target holds either its old content or the whole
// new one, never a mix: the copy goes to a temporary file in target's folder, is flushed
// to disk and renamed over target. On failure target is untouched and error says why.
bool replaceFileAtomically(const QString &source, const QString &target, QString *error = nullptr);

// path when nothing is there yet, else the first free "name (2).ext", "name (3).ext", ...
// beside it: a backup never replaces an earlier one.
QString nextFreeFileName(const QString &path);

// Writes text the same way.
bool writeFileAtomically(const QString &target, const QByteArray &content, QString *error = nullptr);

}
