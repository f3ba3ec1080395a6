/*
 * Cuts a filter string into description and pattern pairs.
 */
#include "support/UserDialogs.h"

namespace brn {

QList<QPair<QString, QString>> parseDialogFilter(const QString &filter)
{
    QList<QPair<QString, QString>> pairs;
    const QStringList parts = filter.split(u'|');
    // The empty part after a closing '|' has no partner and is left out.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            continue;
        pairs.append({parts[i], parts[i + 1]});
    }
    return pairs;
}

}
