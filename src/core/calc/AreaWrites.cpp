/*
 * Gathers field values in two parallel lists and writes them to one InventoryArea row with a
 * single UPDATE. Index i in both lists is the same field, so set() must change them together.
 */
#include "calc/AreaWrites.h"
#include "inventory/Connection.h"

#include <cmath>

namespace brn::calc {

void AreaWrites::set(const QString &field, const QVariant &value)
{
    const qsizetype at = m_fields.indexOf(field);
    if (at >= 0) {
        m_values[at] = value;
        return;
    }
    m_fields << field;
    m_values << value;
}

// Checks values held as doubles only; other types pass unchecked.
QString AreaWrites::firstNonFinite() const
{
    for (qsizetype i = 0; i < m_values.size(); ++i)
        if (m_values[i].typeId() == QMetaType::Double && !std::isfinite(m_values[i].toDouble()))
            return m_fields[i];
    return QString();
}

void AreaWrites::store(const Connection &inventory, qint64 rowId) const
{
    if (m_fields.isEmpty())
        return;
    QStringList assignments;
    for (const QString &field : m_fields)
        assignments << field + QStringLiteral(" = ?");
    // The row id goes last because its placeholder, in the WHERE clause, follows those of the
    // assignments.
    QVariantList binds = m_values;
    binds << rowId;
    // The field names are the calculation's own constants; every value is bound.
    inventory.exec(QStringLiteral("UPDATE InventoryArea SET %1 WHERE rowid = ?").arg(assignments.join(QStringLiteral(", "))),
                   binds);
}

}
