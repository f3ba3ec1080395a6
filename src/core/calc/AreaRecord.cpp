/*
 * Loads the InventoryArea row with the lowest rowid into a hash under lower-case field names, the
 * form in which value() and setValue() look them up.
 */
#include "calc/AreaRecord.h"
#include "inventory/Connection.h"
#include "support/Error.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace brn::calc {

AreaRecord AreaRecord::read(const Connection &inventory)
{
    QSqlQuery query = inventory.exec(QStringLiteral("SELECT rowid, * FROM InventoryArea ORDER BY rowid LIMIT 1"));
    if (!query.next())
        throw Error(ErrorNumber::NoCurrentRecord,
                    QStringLiteral("The inventory has no inventory-area record."));
    AreaRecord record;
    record.m_rowId = query.value(0).toLongLong();
    const QSqlRecord fields = query.record();
    // Column 0 is the rowid selected ahead of the star, so the table's fields start at 1.
    for (int i = 1; i < fields.count(); ++i) {
        const QString name = fields.fieldName(i).toLower();
        if (!record.m_values.contains(name)) {
            // A typed null is stored as an invalid QVariant, which value() also returns for a
            // missing field.
            const QVariant v = query.value(i);
            record.m_values.insert(name, v.isNull() ? QVariant() : v);
        }
    }
    return record;
}

}
