#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace brn {
class Connection;
}

namespace brn::calc {

// The results for the inventory-area record, gathered field by field and stored with one
// update. A field set twice keeps its last value.
class AreaWrites {
public:
    void set(const QString &field, const QVariant &value);
    void store(const Connection &inventory, qint64 rowId) const;
    // The first field set to a number that is not finite; empty when there is none.
    QString firstNonFinite() const;

private:
    QStringList m_fields;
    QVariantList m_values;
};

}
