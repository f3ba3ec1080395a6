#include "inventory/Recordset.h"
#include "inventory/Connection.h"
#include "inventory/SqlStatement.h"
#include "support/Error.h"
#include "support/VbConversions.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <numeric>

namespace brn {

struct Recordset::Data {
    const Connection *connection = nullptr;
    quint64 connectionSerial = 0;
    QString sql;
    QVariantList binds;
    QString table;             // base table of an updatable recordset
    QStringList fields;
    QHash<QString, int> byLowerName;
    std::vector<Recordset::Row> rows;
    std::vector<qint64> rowIds;
    std::vector<bool> deleted;
    quint64 generation = 0;    // bumped when rows are added, deleted or reread
    RecordsetNotifier notifier;
};

static const QString RowIdColumn = QStringLiteral("__brn_rowid__");

static QVariant normalized(const QVariant &v)
{
    return v.isNull() ? QVariant() : v;
}

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;

static void loadRows(Recordset::Data &d)
{
    static const QRegularExpression selectStar(
        QStringLiteral(R"(^\s*select\s+\*\s+from\s+\[?([A-Za-z_][A-Za-z0-9_]*)\]?(?=\s|;|$))"),
        QRegularExpression::CaseInsensitiveOption);
    QString sql = d.sql;
    d.table.clear();
    // Only a plain one-table select is updatable; a join or a list of tables is read-only.
    static const QRegularExpression plainTail(QStringLiteral(R"(^\s*(;\s*)?$|^\s+(where|order|limit)\b)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = selectStar.match(sql);
    if (m.hasMatch() && plainTail.match(sql.mid(m.capturedEnd(0))).hasMatch()) {
        const QVariant type = d.connection->scalar(
            QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE"), {m.captured(1)});
        if (type.toString() == QLatin1String("table")) {
            d.table = m.captured(1);
            sql = QStringLiteral("SELECT rowid AS %1, * FROM %2%3")
                      .arg(RowIdColumn, d.table, sql.mid(m.capturedEnd(0)));
        }
    }
    // Read on the connection's own handle: Qt's per-value path made opening a large
    // inventory several times slower than the reading itself.
    SqlStatement query(*d.connection, sql);
    for (int i = 0; i < d.binds.size(); ++i)
        query.bind(i, d.binds.at(i));
    query.query();
    const int first = d.table.isEmpty() ? 0 : 1;
    d.fields.clear();
    d.byLowerName.clear();
    for (int i = first; i < query.columnCount(); ++i) {
        const QString name = query.columnName(i);
        d.fields << name;
        const QString lower = name.toLower();
        if (!d.byLowerName.contains(lower))
            d.byLowerName.insert(lower, i - first);
    }
    d.rows.clear();
    d.rowIds.clear();
    d.deleted.clear();
    const int n = d.fields.size();
    while (query.next()) {
        Recordset::Row row(n);
        for (int i = 0; i < n; ++i)
            row[i] = query.value(i + first);
        d.rows.push_back(std::move(row));
        d.rowIds.push_back(first ? query.integer(0) : -1);
        d.deleted.push_back(false);
    }
    ++d.generation;
}

void Recordset::open(const Connection &connection, const QString &sql, const QVariantList &binds)
{
    auto data = std::make_shared<Data>();
    data->connection = &connection;
    data->connectionSerial = connection.serial();
    data->sql = sql;
    data->binds = binds;
    loadRows(*data);
    m_data = data;
    m_filter = nullptr;
    m_sortField.clear();
    m_adding = false;
    m_pending.clear();
    m_pendingSet.clear();
    m_viewGeneration = ~quint64(0);
    m_currentDataRow = -1;
    m_currentDeleted = false;
    m_position = 0;
    ensureView();
    m_currentDataRow = m_view.empty() ? -1 : m_view.front();
}

void Recordset::close()
{
    m_data.reset();
    m_view.clear();
    m_position = -1;
    m_currentDataRow = -1;
    m_currentDeleted = false;
    m_adding = false;
    m_pending.clear();
    m_pendingSet.clear();
}

bool Recordset::isOpen() const
{
    return bool(m_data);
}

const QString &Recordset::sql() const
{
    static const QString empty;
    return m_data ? m_data->sql : empty;
}

void Recordset::requery()
{
    if (!m_data)
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    if (!m_data->connection->isOpen() || m_data->connection->serial() != m_data->connectionSerial)
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("The connection of this recordset was closed."));
    cancelUpdate();
    loadRows(*m_data);
    emit m_data->notifier.rowsReset();
    m_currentDeleted = false;
    m_position = 0;
    ensureView();
    m_currentDataRow = m_view.empty() ? -1 : m_view.front();
}

void Recordset::ensureView() const
{
    if (!m_data) {
        m_view.clear();
        return;
    }
    if (m_viewGeneration == m_data->generation)
        return;
    const int keep = m_currentDataRow;
    m_view.clear();
    m_view.reserve(m_data->rows.size());
    for (int i = 0; i < int(m_data->rows.size()); ++i) {
        if (m_data->deleted[i])
            continue;
        if (m_filter && !m_filter(m_data->rows[i], *this))
            continue;
        m_view.push_back(i);
    }
    if (!m_sortField.isEmpty()) {
        const int f = fieldIndex(m_sortField);
        if (f >= 0) {
            const auto &rows = m_data->rows;
            const bool asc = m_sortAscending;
            std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
                const QVariant &va = rows[a][f];
                const QVariant &vb = rows[b][f];
                const int c = QVariant::compare(va, vb) == QPartialOrdering::Less ? -1
                            : QVariant::compare(va, vb) == QPartialOrdering::Greater ? 1 : 0;
                return asc ? c < 0 : c > 0;
            });
        }
    }
    m_viewGeneration = m_data->generation;
    if (keep >= 0) {
        const auto it = std::find(m_view.begin(), m_view.end(), keep);
        if (it != m_view.end()) {
            const_cast<Recordset *>(this)->m_position = int(it - m_view.begin());
            return;
        }
    }
    if (keep >= 0 && keep < int(m_data->deleted.size()) && m_data->deleted[keep])
        m_currentDeleted = true;
    Recordset *self = const_cast<Recordset *>(this);
    self->m_position = std::clamp(m_position, -1, int(m_view.size()));
    m_currentDataRow = (m_position >= 0 && m_position < int(m_view.size())) ? m_view[m_position] : -1;
}

bool Recordset::eof() const
{
    ensureView();
    return m_adding ? false : (m_position >= int(m_view.size()) || m_view.empty());
}

bool Recordset::bof() const
{
    ensureView();
    return m_adding ? false : (m_position < 0 || m_view.empty());
}

void Recordset::commitPendingOnMove()
{
    ensureView();
    if (m_currentDeleted) {
        cancelUpdate();   // its row is gone: there is nothing to write to
        return;
    }
    if (editPending())
        update();
}

void Recordset::setPosition(int position)
{
    commitPendingOnMove();
    ensureView();
    m_position = std::clamp(position, -1, int(m_view.size()));
    m_currentDataRow = (m_position >= 0 && m_position < int(m_view.size())) ? m_view[m_position] : -1;
    m_currentDeleted = false;
}

void Recordset::moveFirst() { setPosition(0); }
void Recordset::moveLast() { ensureView(); setPosition(int(m_view.size()) - 1 < 0 ? 0 : int(m_view.size()) - 1); }
void Recordset::moveNext()
{
    ensureView();
    // When another copy deleted the current row, the next row already stands at its place.
    setPosition(m_currentDeleted ? m_position : m_position + 1);
}
void Recordset::movePrevious() { ensureView(); setPosition(m_position - 1); }

int Recordset::position() const
{
    ensureView();
    return m_position;
}

int Recordset::recordCount() const
{
    ensureView();
    return int(m_view.size());
}

int Recordset::fieldCount() const
{
    return m_data ? int(m_data->fields.size()) : 0;
}

QString Recordset::fieldName(int ordinal) const
{
    return m_data && ordinal >= 0 && ordinal < m_data->fields.size() ? m_data->fields.at(ordinal) : QString();
}

const QStringList &Recordset::fieldNames() const
{
    static const QStringList none;
    return m_data ? m_data->fields : none;
}

int Recordset::fieldIndex(const QString &name) const
{
    if (!m_data)
        return -1;
    return m_data->byLowerName.value(name.toLower(), -1);
}

int Recordset::requireField(const QString &name) const
{
    const int f = fieldIndex(name);
    if (f < 0)
        throw Error(ErrorNumber::ItemNotFound,
                    QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(name));
    return f;
}

void Recordset::requireCurrent() const
{
    if (!m_data)
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    ensureView();
    if (!m_adding && (m_currentDeleted || m_position < 0 || m_position >= int(m_view.size())))
        throw Error(ErrorNumber::NoCurrentRecord,
                    QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
}

void Recordset::requireUpdatable() const
{
    if (!m_data)
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    if (m_data->table.isEmpty())
        throw Error(ErrorNumber::Database, QStringLiteral("The recordset is read-only."));
    if (!m_data->connection->isOpen() || m_data->connection->serial() != m_data->connectionSerial)
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("The connection of this recordset was closed."));
}

QVariant Recordset::value(int ordinal) const
{
    requireCurrent();
    if (ordinal < 0 || ordinal >= fieldCount())
        throw Error(ErrorNumber::ItemNotFound,
                    QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(ordinal));
    if (!m_pendingSet.isEmpty() && m_pendingSet[ordinal])
        return m_pending[ordinal];
    if (m_adding)
        return {};
    return m_data->rows[m_view[m_position]][ordinal];
}

QVariant Recordset::value(const QString &name) const
{
    return value(requireField(name));
}

void Recordset::setValue(int ordinal, const QVariant &value)
{
    requireCurrent();
    requireUpdatable();
    if (ordinal < 0 || ordinal >= fieldCount())
        throw Error(ErrorNumber::ItemNotFound,
                    QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(ordinal));
    if (m_pendingSet.isEmpty()) {
        m_pending = QVector<QVariant>(fieldCount());
        m_pendingSet = QVector<bool>(fieldCount(), false);
    }
    m_pending[ordinal] = normalized(value);
    m_pendingSet[ordinal] = true;
}

void Recordset::setValue(const QString &name, const QVariant &value)
{
    setValue(requireField(name), value);
}

void Recordset::addNew()
{
    requireUpdatable();
    commitPendingOnMove();
    m_adding = true;
    m_pending = QVector<QVariant>(fieldCount());
    m_pendingSet = QVector<bool>(fieldCount(), false);
}

bool Recordset::editPending() const
{
    return m_adding || m_pendingSet.contains(true);
}

void Recordset::cancelUpdate()
{
    m_adding = false;
    m_pending.clear();
    m_pendingSet.clear();
}

static QString quoted(const QString &identifier)
{
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

void Recordset::update()
{
    if (!editPending())
        return;
    requireUpdatable();
    Data &d = *m_data;
    QStringList names;
    QVariantList values;
    for (int i = 0; i < fieldCount(); ++i)
        if (m_pendingSet[i]) {
            names << quoted(d.fields[i]);
            values << m_pending[i];
        }
    if (m_adding) {
        const QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(d.table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(d.table), names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u','));
        QSqlQuery insert = d.connection->exec(sql, values);
        const qint64 rowId = insert.lastInsertId().toLongLong();
        // Read the row back: defaults and the autonumber key are the database's.
        QSqlQuery back = d.connection->exec(
            QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoted(d.table)), {rowId});
        Row row(fieldCount());
        if (back.next()) {
            const QSqlRecord rec = back.record();
            for (int i = 0; i < fieldCount(); ++i) {
                const int at = rec.indexOf(d.fields[i]);
                row[i] = at >= 0 ? normalized(back.value(at)) : QVariant();
            }
        }
        d.rows.push_back(row);
        d.rowIds.push_back(rowId);
        d.deleted.push_back(false);
        ++d.generation;
        m_adding = false;
        m_pending.clear();
        m_pendingSet.clear();
        m_currentDataRow = int(d.rows.size()) - 1;
        ensureView();
        emit d.notifier.rowsReset();
        return;
    }
    requireCurrent();
    const int dataRow = m_view[m_position];
    if (!names.isEmpty()) {
        QStringList assignments;
        for (const QString &n : names)
            assignments << n + QStringLiteral(" = ?");
        values << d.rowIds[dataRow];
        d.connection->exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted(d.table), assignments.join(u',')),
                           values);
        for (int i = 0; i < fieldCount(); ++i)
            if (m_pendingSet[i])
                d.rows[dataRow][i] = m_pending[i];
    }
    m_pending.clear();
    m_pendingSet.clear();
    emit d.notifier.rowChanged(dataRow);
}

void Recordset::deleteCurrent()
{
    requireCurrent();
    requireUpdatable();
    cancelUpdate();
    Data &d = *m_data;
    const int dataRow = m_view[m_position];
    d.connection->exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(d.table)), {d.rowIds[dataRow]});
    d.deleted[dataRow] = true;
    ++d.generation;
    m_currentDataRow = -1;
    ensureView();
    emit d.notifier.rowsReset();
}

Recordset Recordset::clone() const
{
    Recordset copy;
    copy.m_data = m_data;
    copy.m_position = 0;
    copy.ensureView();
    copy.m_currentDataRow = copy.m_view.empty() ? -1 : copy.m_view.front();
    return copy;
}

void Recordset::setFilter(RowPredicate predicate)
{
    commitPendingOnMove();
    m_filter = std::move(predicate);
    m_viewGeneration = ~quint64(0);
    m_position = 0;
    m_currentDataRow = -1;
    m_currentDeleted = false;
    ensureView();
    m_currentDataRow = m_view.empty() ? -1 : m_view.front();
}

void Recordset::clearFilter()
{
    setFilter(nullptr);
}

void Recordset::sortBy(const QString &field, bool ascending)
{
    commitPendingOnMove();
    m_sortField = field;
    m_sortAscending = ascending;
    m_viewGeneration = ~quint64(0);
    m_position = 0;
    m_currentDataRow = -1;
    m_currentDeleted = false;
    ensureView();
    m_currentDataRow = m_view.empty() ? -1 : m_view.front();
}

bool valuesEqual(const QVariant &a, const QVariant &b)
{
    if (vb::isNull(a) || vb::isNull(b))
        return vb::isNull(a) && vb::isNull(b);
    const bool aText = a.typeId() == QMetaType::QString;
    const bool bText = b.typeId() == QMetaType::QString;
    if (aText && bText)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    if (!aText && !bText)
        return a.toDouble() == b.toDouble();
    bool ok = false;
    const double number = (aText ? a : b).toString().trimmed().toDouble(&ok);
    return ok && number == (aText ? b : a).toDouble();
}

bool Recordset::find(const QString &field, const QVariant &value)
{
    const int f = requireField(field);
    ensureView();
    int start = std::max(m_position, 0);
    for (int p = start; p < int(m_view.size()); ++p)
        if (valuesEqual(m_data->rows[m_view[p]][f], value)) {
            setPosition(p);
            return true;
        }
    setPosition(int(m_view.size()));
    return false;
}

qint64 Recordset::currentRowId() const
{
    requireCurrent();
    return m_adding ? -1 : m_data->rowIds[m_view[m_position]];
}

const Recordset::Row &Recordset::rowAt(int position) const
{
    ensureView();
    return m_data->rows[m_view.at(position)];
}

qint64 Recordset::rowIdAt(int position) const
{
    ensureView();
    return m_data->rowIds[m_view.at(position)];
}

int Recordset::dataRowAt(int position) const
{
    ensureView();
    return m_view.at(position);
}

int Recordset::positionOfDataRow(int dataRow) const
{
    ensureView();
    const auto it = std::find(m_view.begin(), m_view.end(), dataRow);
    return it == m_view.end() ? -1 : int(it - m_view.begin());
}

RecordsetNotifier *Recordset::notifier() const
{
    return m_data ? &m_data->notifier : nullptr;
}

QString Recordset::tableName() const
{
    return m_data ? m_data->table : QString();
}

bool Recordset::isUpdatable() const
{
    return m_data && !m_data->table.isEmpty();
}

}
