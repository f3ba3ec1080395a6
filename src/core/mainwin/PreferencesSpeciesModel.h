#pragma once
#include <QIdentityProxyModel>

namespace brn {

class Recordset;
class RecordsetModel;

// The species-use grid's model: column 0 "Use" as a check box that writes the flag at
// once, column 1 "Species" as read-only text (species texts are what stored
// inventories refer to, so they are not edited here).
class PreferencesSpeciesModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    enum Column { UseColumn = 0, SpeciesColumn = 1 };

    explicit PreferencesSpeciesModel(QObject *parent = nullptr);

    // Binds to a recordset opened by OpenSpeciesUseList that outlives the binding.
    void bind(Recordset *species);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A Use flag could not be written; the text says why.
    void writeFailed(const QString &errorLine);

private:
    RecordsetModel *m_rows;
};

}
