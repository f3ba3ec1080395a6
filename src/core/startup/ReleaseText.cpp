/*
 * Puts the version constants together: 1, 2 and 3 give "Release 1.2.3".
 */
#include "startup/ReleaseText.h"

namespace brn {

QString ReleaseText()
{
    return QStringLiteral("Release %1.%2.%3").arg(BRN_VERSION_MAJOR).arg(BRN_VERSION_MINOR).arg(BRN_VERSION_PATCH);
}

}
