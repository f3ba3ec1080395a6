#pragma once
#include <QAbstractTableModel>
#include <QStringList>

namespace brn {

class Recordset;

// Table model over a recordset, for the grids: one column per listed field (all fields
// when none are listed). An edit writes the row at once through the recordset.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(QObject *parent = nullptr);

    // Binds to a recordset that outlives the binding (or is unbound first).
    void bind(Recordset *recordset, const QStringList &fields = {});
    void unbind();
    Recordset *recordset() const { return m_recordset; }
    const QStringList &fields() const { return m_fields; }
    int columnOfField(const QString &field) const;
    void setHeaders(const QStringList &headers);
    void setReadOnlyFields(const QStringList &fields);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Reread everything from the recordset (after a requery or a bulk write elsewhere).
    void refresh();
    // Why the last edit was refused: the error line, and the cause alone (SQLite's own
    // words without the statement) for a line with no room for more.
    QString lastError() const { return m_lastError; }
    QString lastCause() const { return m_lastCause; }

private:
    Recordset *m_recordset = nullptr;
    QStringList m_fields;
    QList<int> m_ordinals;
    QStringList m_headers;
    QStringList m_readOnly;
    QString m_lastError;
    QString m_lastCause;
    QMetaObject::Connection m_rowChanged;
    QMetaObject::Connection m_rowsReset;
};

}
