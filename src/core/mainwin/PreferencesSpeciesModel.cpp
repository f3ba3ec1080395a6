/*
 * Presents the species list as a two-column grid by wrapping a RecordsetModel in an identity
 * proxy. Reads pass through the proxy to the recordset, with the Use flag turned into a check
 * state on the way; a tick goes the other way, as the stored yes or no value, straight into the
 * source model. bind supplies the recordset and fixes the column order the rest relies on.
 */
#include "mainwin/PreferencesSpeciesModel.h"
#include "inventory/RecordsetModel.h"
#include "mainwin/Preferences.h"
#include "support/ButtonColours.h"

namespace brn {

PreferencesSpeciesModel::PreferencesSpeciesModel(QObject *parent)
    : QIdentityProxyModel(parent), m_rows(new RecordsetModel(this))
{
    setSourceModel(m_rows);
}

void PreferencesSpeciesModel::bind(Recordset *species)
{
    // The field order has to match the Column enum: UseColumn is 0 and SpeciesColumn is 1.
    m_rows->bind(species, {QStringLiteral("Use"), QStringLiteral("SpeciesText")});
    m_rows->setHeaders({QStringLiteral("Use"), QStringLiteral("Species")});
}

QVariant PreferencesSpeciesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const bool useColumn = index.column() == UseColumn;
    switch (role) {
    case Qt::CheckStateRole:
        if (!useColumn)
            return {};
        // The flag is read through the base class, because this override returns an empty value
        // for the Use column's EditRole.
        return SpeciesUseIsSet(QIdentityProxyModel::data(index, Qt::EditRole)) ? Qt::Checked : Qt::Unchecked;
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The flag shows as its check box only.
        return useColumn ? QVariant() : QIdentityProxyModel::data(index, role);
    case Qt::TextAlignmentRole:
        return useColumn ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return useColumn ? colourFromNumber(0xC0FFC0) : colourFromNumber(0xFFFFFF);
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

bool PreferencesSpeciesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != UseColumn || role != Qt::CheckStateRole)
        return false;
    const bool use = value.toInt() == Qt::Checked;
    // The view sends a check state, but the source stores the flag as an edit value. When the
    // write fails, the source's error text goes out by signal and false tells the view that
    // nothing was set.
    if (!m_rows->setData(mapToSource(index), SpeciesUseValue(use), Qt::EditRole)) {
        emit writeFailed(m_rows->lastError());
        return false;
    }
    return true;
}

Qt::ItemFlags PreferencesSpeciesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == UseColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant PreferencesSpeciesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignCenter);
    return QIdentityProxyModel::headerData(section, orientation, role);
}

}
