/*
 * Presents a recordset to Qt views and writes cell edits back through it, without keeping cell
 * values of its own. Binding resolves the shown fields to ordinals once; reads and edits then go
 * from column to ordinal. The recordset's notifier drives the way back: a changed row becomes
 * dataChanged at its position, a reset of the rows a model reset. A failed read gives an empty
 * result, while a failed edit returns false and leaves its reason to be asked for.
 */
#include "inventory/RecordsetModel.h"
#include "inventory/Connection.h"
#include "inventory/Recordset.h"
#include "support/Error.h"

#include <exception>

namespace brn {

RecordsetModel::RecordsetModel(QObject *parent) : QAbstractTableModel(parent) {}

void RecordsetModel::bind(Recordset *recordset, const QStringList &fields)
{
    beginResetModel();
    // The old connections go first: their handler uses m_recordset unchecked, which is null after
    // an unbind.
    disconnect(m_rowChanged);
    disconnect(m_rowsReset);
    m_recordset = recordset;
    m_fields = fields.isEmpty() && recordset ? recordset->fieldNames() : fields;
    m_ordinals.clear();
    // Runs parallel to m_fields. A name the recordset lacks gets -1, so its column stays in place,
    // reads as empty and refuses edits.
    for (const QString &f : m_fields)
        m_ordinals << (recordset ? recordset->fieldIndex(f) : -1);
    if (recordset && recordset->notifier()) {
        m_rowChanged = connect(recordset->notifier(), &RecordsetNotifier::rowChanged, this, [this](int dataRow) {
            // The signal carries a data row, shared by all clones; filter and sort decide where
            // this recordset shows it. At -1 it is not shown and there is nothing to repaint.
            int row = -1;
            try {
                row = m_recordset->positionOfDataRow(dataRow);
            } catch (...) {
                refresh();   // where the row stands is unknown: the view reads again
                return;
            }
            if (row >= 0)
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
        m_rowsReset = connect(recordset->notifier(), &RecordsetNotifier::rowsReset, this, &RecordsetModel::refresh);
    }
    endResetModel();
}

void RecordsetModel::unbind()
{
    bind(nullptr, {});
}

int RecordsetModel::columnOfField(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RecordsetModel::setHeaders(const QStringList &headers)
{
    m_headers = headers;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void RecordsetModel::setReadOnlyFields(const QStringList &fields)
{
    m_readOnly = fields;
}

// The recordset reads rows on demand and may fail (a closed or locked file, a failing
// filter): no error leaves a virtual that Qt calls, so a grid shows empty cells instead.
int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_recordset || !m_recordset->isOpen())
        return 0;
    try {
        return m_recordset->recordCount();
    } catch (...) {
        return 0;
    }
}

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole) || !m_recordset)
        return {};
    const int ordinal = m_ordinals.value(index.column(), -1);
    if (ordinal < 0)
        return {};
    try {
        // A view may still ask for a row that has gone since its last reset.
        if (index.row() >= m_recordset->recordCount())
            return {};
        return m_recordset->rowAt(index.row()).value(ordinal);
    } catch (...) {
        return {};
    }
}

bool RecordsetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_recordset)
        return false;
    const int ordinal = m_ordinals.value(index.column(), -1);
    if (ordinal < 0)
        return false;
    try {
        // An edit moves the bound recordset's own current row here and leaves it here. As a move,
        // this also stores any edit still pending on another row, so a failure may come from that
        // one.
        m_recordset->setPosition(index.row());
        m_recordset->setValue(ordinal, value);
        m_recordset->update();
        m_lastError.clear();
        m_lastCause.clear();
    } catch (const Error &e) {
        // Drops the buffered value, or the next move would try to store the refused edit again.
        m_recordset->cancelUpdate();
        m_lastError = e.errorLine();
        const auto *engine = dynamic_cast<const DatabaseError *>(&e);
        m_lastCause = engine ? engine->cause() : e.description();
        return false;
    } catch (const std::exception &e) {
        m_recordset->cancelUpdate();
        m_lastError = QString::fromLocal8Bit(e.what());
        m_lastCause = m_lastError;
        return false;
    }
    return true;
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && m_recordset && m_recordset->isUpdatable()
        && !m_readOnly.contains(m_fields.value(index.column()), Qt::CaseInsensitive))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return section < m_headers.size() ? m_headers[section] : m_fields.value(section);
    return section + 1;
}

void RecordsetModel::refresh()
{
    // An empty reset is enough: with no values held here, views ask for row count and cells anew.
    beginResetModel();
    endResetModel();
}

}
