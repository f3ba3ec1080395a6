/*
 * Trims a stored species into its key; the QVariant overload defers to the text one.
 */
#include "inventory/SpeciesKey.h"

namespace brn {

QString SpeciesKey(const QString &storedText)
{
    return storedText.trimmed();
}

QString SpeciesKey(const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return QString();
    return SpeciesKey(stored.toString());
}

}
