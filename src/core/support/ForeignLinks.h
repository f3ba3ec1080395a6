#pragma once
#include <QString>

namespace brn {

// Why nothing may be written through path: a symbolic link on the way to its file (path
// itself or a link it leads to) that another user made in a folder others may write in
// (writable to its group or to all, or sticky). Whoever may write there can put such a
// link in the place of a file this user writes, to have this user's own files
// overwritten. Names the link; empty when there is none.
QString ForeignLinkRefusal(const QString &path);

}
