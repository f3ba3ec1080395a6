/*
 * Splits paths at the last slash or backslash by string work alone, without touching the disk.
 */
#include "support/PathParts.h"

namespace brn {

static qsizetype lastSeparator(const QString &path)
{
    // A missing separator counts as -1, so GetFileName() of a bare name starts at 0.
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

QString GetFileName(const QString &path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString GetFolder(const QString &path)
{
    const qsizetype at = lastSeparator(path);
    return at < 0 ? QString() : path.left(at);
}

QString JoinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name;
}

}
