#pragma once
#include <QHash>
#include <QString>
#include <QVariant>

namespace brn {
class Connection;
}

namespace brn::calc {

// The inventory-area record as the calculation reads it: the first row of InventoryArea,
// fields by name in any case. A field the table lacks reads as empty.
class AreaRecord {
public:
    // Throws brn::Error when the table has no row.
    static AreaRecord read(const Connection &inventory);

    qint64 rowId() const { return m_rowId; }
    QVariant value(const QString &name) const { return m_values.value(name.toLower()); }
    void setValue(const QString &name, const QVariant &value) { m_values.insert(name.toLower(), value); }

private:
    qint64 m_rowId = 0;
    QHash<QString, QVariant> m_values;
};

}
