#include "inventory/Recordset.h"
#include "inventory/Connection.h"
#include "inventory/RowWindow.h"
#include "inventory/SqlStatement.h"
#include "support/Error.h"
#include "support/VbConversions.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace brn {

struct Recordset::Data {
    const Connection *connection = nullptr;
    quint64 connectionSerial = 0;
    QString sql;
    QVariantList binds;
    QString table;             // base table of an updatable recordset
    QStringList fields;
    QHash<QString, int> byLowerName;
    // An updatable recordset holds every key but only a window of rows, read by key; a
    // read-only one (a join, a view) has no key to read by and holds all its rows. Over a
    // whole table only the first keys are read at open, with the count of rows; the
    // others follow when a row past them or a change is first asked for.
    std::vector<qint64> rowIds;
    QString keySql;            // every key, in the query's order
    int rowCount = 0;          // rows while not every key is read
    bool keysComplete = true;
    std::vector<bool> deleted;
    int deletedCount = 0;
    RowWindow window;
    std::vector<Recordset::Row> rows;
    quint64 generation = 0;    // bumped when rows are added, deleted or reread
    RecordsetNotifier notifier;
    // The current rows of the copies, followed by key across a requery.
    std::vector<std::weak_ptr<Recordset::Current>> currents;

    bool keyed() const { return !table.isEmpty(); }
    int dataRowCount() const { return keysComplete ? int(rowIds.size()) : rowCount; }
    const Recordset::Row &row(int dataRow);
    qint64 key(int dataRow);
    void completeKeys();
    void requireConnection() const;
    void follow(const std::shared_ptr<Recordset::Current> &current);
    void followKeys(const std::vector<qint64> &keysBefore, const Recordset::Current *requerying);
};

void Recordset::Data::requireConnection() const
{
    if (!connection->isOpen() || connection->serial() != connectionSerial)
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("The connection of this recordset was closed."));
}

const Recordset::Row &Recordset::Data::row(int dataRow)
{
    if (!keyed())
        return rows.at(dataRow);
    requireConnection();
    // The window reads a row with its whole block of keys.
    if (!keysComplete && (dataRow / RowWindow::BlockRows + 1) * RowWindow::BlockRows > int(rowIds.size()))
        completeKeys();
    return window.row(*connection, rowIds, dataRow);
}

qint64 Recordset::Data::key(int dataRow)
{
    if (!keysComplete && dataRow >= int(rowIds.size()))
        completeKeys();
    return rowIds.at(std::size_t(dataRow));
}

void Recordset::Data::follow(const std::shared_ptr<Recordset::Current> &current)
{
    // Copies come and go (a walk, a report): those gone are let go of now and then.
    if (currents.size() == currents.capacity())
        std::erase_if(currents, [](const std::weak_ptr<Recordset::Current> &c) { return c.expired(); });
    currents.push_back(current);
}

// After a reread: each other copy's current row is the row of the same key, or none.
void Recordset::Data::followKeys(const std::vector<qint64> &keysBefore, const Recordset::Current *requerying)
{
    std::erase_if(currents, [](const std::weak_ptr<Recordset::Current> &c) { return c.expired(); });
    for (const std::weak_ptr<Recordset::Current> &followed : currents) {
        const std::shared_ptr<Recordset::Current> current = followed.lock();
        if (!current || current.get() == requerying || current->dataRow < 0)
            continue;
        const qint64 key = current->dataRow < int(keysBefore.size()) ? keysBefore[std::size_t(current->dataRow)] : -1;
        auto found = key < 0 ? rowIds.end() : std::find(rowIds.begin(), rowIds.end(), key);
        if (key >= 0 && found == rowIds.end() && !keysComplete) {
            completeKeys();
            found = std::find(rowIds.begin(), rowIds.end(), key);
        }
        if (found != rowIds.end()) {
            current->dataRow = int(found - rowIds.begin());
        } else {
            current->dataRow = -1;
            current->lost = true;
        }
    }
}

static QString quoted(const QString &identifier)
{
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

static QVariant normalized(const QVariant &v)
{
    return v.isNull() ? QVariant() : v;
}

// The place of a value in a sort: Nulls first, then numbers by value (a number held as
// text counts as the number it reads as), then text, then anything else. A strict weak
// order whatever the types a column holds.
struct SortKey {
    int rank = 0;
    double number = 0;
    QString text;
};

static SortKey sortKeyOf(const QVariant &value)
{
    if (vb::isNull(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        bool ok = false;
        const double number = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(number))
            return {1, number, {}};
        return {2, 0, text};
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return {1, value.toDouble(), {}};
    default:
        return {3, 0, value.toString()};
    }
}

static int compareSortKeys(const SortKey &a, const SortKey &b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.rank == 1)
        return a.number < b.number ? -1 : b.number < a.number ? 1 : 0;
    const int c = a.text.compare(b.text);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;

// The base table of a plain one-table "select * from <table> ..." and the text after the
// table's name; no table for a join, a list of tables, a view or any other query.
static QString baseTable(const Connection &connection, const QString &sql, QString *tail)
{
    static const QRegularExpression selectStar(
        QStringLiteral(R"(^\s*select\s+\*\s+from\s+\[?([A-Za-z_][A-Za-z0-9_]*)\]?(?=\s|;|$))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plainTail(QStringLiteral(R"(^\s*(;\s*)?$|^\s+(where|order|limit)\b)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = selectStar.match(sql);
    if (!m.hasMatch() || !plainTail.match(sql.mid(m.capturedEnd(0))).hasMatch())
        return {};
    const QVariant type = connection.scalar(
        QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE"), {m.captured(1)});
    if (type.toString() != QLatin1String("table"))
        return {};
    *tail = sql.mid(m.capturedEnd(0));
    return m.captured(1);
}

static void bindAll(SqlStatement &query, const QVariantList &binds)
{
    for (int i = 0; i < binds.size(); ++i)
        query.bind(i, binds.at(i));
}

// Keys reserved at most before reading: 16 MiB.
constexpr qint64 MaxReservedKeys = qint64(1) << 21;
// From about this many keys on, the key walk passes through a small page cache.
constexpr qint64 PassingScanKeys = 4096;

// Reading every key reads each page of the key's index once. Held in a cache of a few pages
// those reads reuse the same buffers; the connection's own cache would grow by the whole
// index, and fresh memory costs more than reading the pages again when needed. Outside
// a transaction only: there the cache holds no page still to be written.
class PassingScan {
public:
    explicit PassingScan(const Connection &connection)
        : m_connection(connection), m_size(connection.scalar(QStringLiteral("PRAGMA cache_size")))
    {
        m_connection.exec(QStringLiteral("PRAGMA cache_size = 16"));
    }
    ~PassingScan()
    {
        try {
            m_connection.exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_size.toLongLong()));
        } catch (const Error &) {
            // The connection went: its cache went with it.
        }
    }
    PassingScan(const PassingScan &) = delete;
    PassingScan &operator=(const PassingScan &) = delete;

private:
    const Connection &m_connection;
    QVariant m_size;
};

// Keys read at open of a whole table; the window's blocks that they cover are whole.
constexpr int OpeningKeys = 8 * RowWindow::BlockRows;

// A tail that takes every row of the table in an order of its own, or as stored: only
// such a query can read its first keys now and count the others.
static bool takesWholeTable(const QString &tail)
{
    static const QRegularExpression ordered(QStringLiteral(R"(^\s*(order\s+by\s[^;]*?)?\s*;?\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression limit(QStringLiteral(R"(\blimit\b)"), QRegularExpression::CaseInsensitiveOption);
    return ordered.match(tail).hasMatch() && !limit.match(tail).hasMatch();
}

// Appends the keys of the key query that are not held yet, in the query's order, up to
// count of them (-1: all). The keys held are passed over by key, not by their number, so a
// row deleted or added by other means since they were read takes no other row's place.
// expected: about how many keys there are in all (0: unknown, few).
static void readKeys(Recordset::Data &d, int count, qint64 expected)
{
    SqlStatement query(*d.connection, d.keySql);
    bindAll(query, d.binds);
    query.query();
    const std::size_t held = d.rowIds.size();
    // Room for every key at once, as growing the list step by step costs more than
    // reading the keys.
    d.rowIds.reserve(std::size_t(std::clamp<qint64>(expected, 0, MaxReservedKeys)));
    std::optional<PassingScan> passing;
    if (expected - qint64(held) > PassingScanKeys && !d.connection->inTransaction())
        passing.emplace(*d.connection);
    // The keys held come first, as read, unless the table changed since: then each key is
    // looked up among them.
    std::size_t matched = 0;
    std::vector<qint64> heldSorted;
    while ((count < 0 || d.rowIds.size() < held + std::size_t(count)) && query.next()) {
        const qint64 key = query.integer(0);
        if (matched < held && heldSorted.empty()) {
            if (key == d.rowIds[matched]) {
                ++matched;
                continue;
            }
            heldSorted.assign(d.rowIds.begin(), d.rowIds.begin() + std::ptrdiff_t(held));
            std::sort(heldSorted.begin(), heldSorted.end());
        }
        if (!heldSorted.empty() && std::binary_search(heldSorted.begin(), heldSorted.end(), key))
            continue;
        d.rowIds.push_back(key);
    }
}

void Recordset::Data::completeKeys()
{
    if (keysComplete)
        return;
    requireConnection();
    readKeys(*this, -1, rowCount);
    // The rows counted at open stay: keys missing now read as rows of Nulls, like rows
    // deleted by other means. Rows added by other means since follow them.
    if (int(rowIds.size()) < rowCount)
        rowIds.resize(std::size_t(rowCount), -1);
    keysComplete = true;
    if (rowIds.size() != deleted.size()) {
        deleted.resize(rowIds.size(), false);
        ++generation;
    }
}

static void loadRows(Recordset::Data &d)
{
    QString tail;
    d.table = baseTable(*d.connection, d.sql, &tail);
    d.rows.clear();
    d.rowIds.clear();
    d.deleted.clear();
    d.keysComplete = true;
    d.keySql = d.keyed() ? QStringLiteral("SELECT rowid FROM %1%2").arg(d.table, tail) : QString();
    d.fields.clear();
    d.byLowerName.clear();
    // Read on the connection's own handle: Qt's per-value path made opening a large
    // inventory several times slower than the reading itself.
    std::optional<SqlStatement> readOnly;
    if (!d.keyed())
        readOnly.emplace(*d.connection, d.sql);
    {
        // The query as written names the fields; only a read-only one is run as written.
        std::optional<SqlStatement> named;
        if (d.keyed())
            named.emplace(*d.connection, d.sql);
        const SqlStatement &naming = named ? *named : *readOnly;
        for (int i = 0; i < naming.columnCount(); ++i) {
            const QString name = naming.columnName(i);
            d.fields << name;
            const QString lower = name.toLower();
            if (!d.byLowerName.contains(lower))
                d.byLowerName.insert(lower, i);
        }
    }
    const int n = d.fields.size();
    if (d.keyed() && d.binds.isEmpty() && takesWholeTable(tail)) {
        readKeys(d, OpeningKeys, OpeningKeys);
        if (int(d.rowIds.size()) == OpeningKeys) {
            std::optional<PassingScan> passing;
            if (!d.connection->inTransaction())
                passing.emplace(*d.connection);
            d.rowCount = std::max(OpeningKeys, d.connection->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(d.table))).toInt());
            d.keysComplete = d.rowCount == OpeningKeys;
        }
    } else if (d.keyed()) {
        // Keys are mostly 1 to the largest; some of a table's rows are few.
        const bool someRows = tail.trimmed().startsWith(QLatin1String("where"), Qt::CaseInsensitive);
        readKeys(d, -1, someRows ? 0
            : d.connection->scalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(quoted(d.table))).toLongLong());
    } else {
        SqlStatement &query = *readOnly;
        bindAll(query, d.binds);
        query.query();
        while (query.next()) {
            Recordset::Row row(n);
            for (int i = 0; i < n; ++i)
                row[i] = query.value(i);
            d.rows.push_back(std::move(row));
            d.rowIds.push_back(-1);
        }
    }
    d.deleted.assign(std::size_t(d.dataRowCount()), false);
    d.deletedCount = 0;
    d.window.reset(d.table, n);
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
    m_current = std::make_shared<Current>();
    m_data->follow(m_current);
    m_filter = nullptr;
    m_sortField.clear();
    m_adding = false;
    m_pending.clear();
    m_pendingSet.clear();
    showFromFirst();
}

void Recordset::close()
{
    m_data.reset();
    m_view.clear();
    m_position = -1;
    m_current.reset();
    m_adding = false;
    m_pending.clear();
    m_pendingSet.clear();
}

Recordset::Current &Recordset::current() const
{
    if (!m_current)
        m_current = std::make_shared<Current>();
    return *m_current;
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
    m_data->requireConnection();
    cancelUpdate();
    Data &d = *m_data;
    const std::vector<qint64> keysBefore = std::move(d.rowIds);
    loadRows(d);
    d.followKeys(keysBefore, m_current.get());
    showFromFirst();
    emit d.notifier.rowsReset();
}

// A view built anew, on its first row.
void Recordset::showFromFirst()
{
    m_viewGeneration = ~quint64(0);
    current() = Current();
    m_position = 0;
    ensureView();
}

void Recordset::ensureView() const
{
    if (!m_data) {
        m_view.clear();
        ++m_viewBuilds;
        return;
    }
    if (m_viewGeneration == m_data->generation)
        return;
    Current &cur = current();
    const bool fresh = m_viewGeneration == ~quint64(0);
    const int keep = cur.dataRow;
    // Past the last row stays past the last row when rows come.
    const bool atEnd = !fresh && keep < 0 && !cur.lost && m_position >= int(m_view.size());
    Data &d = *m_data;
    const int sortField = m_sortField.isEmpty() ? -1 : fieldIndex(m_sortField);
    if (!m_filter && sortField < 0 && d.deletedCount == 0) {
        m_view.showAll(d.dataRowCount());
    } else {
        std::vector<int> &rows = m_view.listed();
        rows.clear();
        rows.reserve(d.dataRowCount());
        for (int i = 0; i < d.dataRowCount(); ++i) {
            if (d.deleted[i])
                continue;
            // The current row stays shown until the filter is set again.
            if (m_filter && i != keep && !m_filter(d.row(i), *this))
                continue;
            rows.push_back(i);
        }
        if (sortField >= 0) {
            // The sort key of every row first: rows come and go from the window.
            std::vector<SortKey> sortKey(d.dataRowCount());
            for (const int i : rows)
                sortKey[i] = sortKeyOf(d.row(i)[sortField]);
            const bool asc = m_sortAscending;
            std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
                const int c = compareSortKeys(sortKey[a], sortKey[b]);
                return asc ? c < 0 : c > 0;
            });
        }
    }
    m_viewGeneration = m_data->generation;
    ++m_viewBuilds;
    if (keep >= 0) {
        if (const int position = m_view.positionOf(keep); position >= 0) {
            m_position = position;
            return;
        }
        cur.lost = true;   // deleted: the next row stands at its place
    }
    m_position = atEnd ? int(m_view.size()) : std::clamp(m_position, -1, int(m_view.size()));
    cur.dataRow = (m_position >= 0 && m_position < int(m_view.size())) ? m_view[m_position] : -1;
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
    if (m_adding)
        update();
    else if (current().lost)
        cancelUpdate();   // its row is gone: there is nothing to write to
    else if (editPending())
        update();
}

// Moves with no edit pending; positions count from where the copy stands now.
void Recordset::moveTo(int position)
{
    ensureView();
    Current &cur = current();
    m_position = std::clamp(position, -1, int(m_view.size()));
    cur.dataRow = (m_position >= 0 && m_position < int(m_view.size())) ? m_view[m_position] : -1;
    cur.lost = false;
}

void Recordset::setPosition(int position)
{
    commitPendingOnMove();
    moveTo(position);
}

void Recordset::moveFirst() { setPosition(0); }
void Recordset::moveLast()
{
    commitPendingOnMove();
    ensureView();
    moveTo(std::max(int(m_view.size()) - 1, 0));
}
void Recordset::moveNext()
{
    commitPendingOnMove();
    ensureView();
    // When the current row was deleted, the next row already stands at its place.
    moveTo(current().lost ? m_position : m_position + 1);
}
void Recordset::movePrevious()
{
    commitPendingOnMove();
    ensureView();
    moveTo(m_position - 1);
}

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
    if (!m_adding && (current().lost || m_position < 0 || m_position >= int(m_view.size())))
        throw Error(ErrorNumber::NoCurrentRecord,
                    QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
}

void Recordset::requireUpdatable() const
{
    if (!m_data)
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    if (m_data->table.isEmpty())
        throw Error(ErrorNumber::Database, QStringLiteral("The recordset is read-only."));
    m_data->requireConnection();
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
    return m_data->row(m_view[m_position])[ordinal];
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

void Recordset::update()
{
    if (!editPending())
        return;
    requireUpdatable();
    Data &d = *m_data;
    // Every key before any change: the change may move or add a row in the query's order.
    d.completeKeys();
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
        // The row itself is read with its neighbours when first used: defaults and the
        // autonumber key are the database's.
        d.rowIds.push_back(insert.lastInsertId().toLongLong());
        d.deleted.push_back(false);
        d.window.forget(d.dataRowCount() - 1);
        ++d.generation;
        m_adding = false;
        m_pending.clear();
        m_pendingSet.clear();
        current() = Current{d.dataRowCount() - 1, false};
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
        const qint64 key = d.key(dataRow);
        values << key;
        d.connection->exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted(d.table), assignments.join(u',')),
                           values);
        if (Row *held = d.window.held(dataRow)) {
            // Held as the file stores them: a number written as text into a number column
            // is a number.
            SqlStatement stored(*d.connection, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(names.join(u','), quoted(d.table)));
            stored.bind(0, key);
            stored.query();
            if (stored.next()) {
                int column = 0;
                for (int i = 0; i < fieldCount(); ++i)
                    if (m_pendingSet[i])
                        (*held)[i] = stored.value(column++);
            }
        }
    }
    m_pending.clear();
    m_pendingSet.clear();
    emit d.notifier.rowChanged(dataRow);
}

void Recordset::deleteCurrent()
{
    if (m_adding) {
        cancelUpdate();   // the new row was never stored: nothing else goes
        return;
    }
    requireCurrent();
    requireUpdatable();
    cancelUpdate();
    Data &d = *m_data;
    d.completeKeys();   // before the rows after this one move up
    ensureView();
    const int dataRow = m_view[m_position];
    d.connection->exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(d.table)), {d.key(dataRow)});
    d.deleted[dataRow] = true;
    ++d.deletedCount;
    ++d.generation;
    ensureView();
    emit d.notifier.rowsReset();
}

Recordset Recordset::clone() const
{
    Recordset copy;
    if (!m_data)
        return copy;
    copy.m_data = m_data;
    copy.m_current = std::make_shared<Current>();
    m_data->follow(copy.m_current);
    copy.showFromFirst();
    return copy;
}

void Recordset::setFilter(RowPredicate predicate)
{
    commitPendingOnMove();
    m_filter = std::move(predicate);
    showFromFirst();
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
    showFromFirst();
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
    commitPendingOnMove();
    ensureView();
    // From the current row on; from the row that took its place when it was deleted.
    const int start = current().lost ? m_position : std::max(m_position, 0);
    for (int p = start; p < int(m_view.size()); ++p)
        if (valuesEqual(m_data->row(m_view[p])[f], value)) {
            moveTo(p);
            return true;
        }
    moveTo(int(m_view.size()));
    return false;
}

qint64 Recordset::currentRowId() const
{
    requireCurrent();
    return m_adding ? -1 : m_data->key(m_view[m_position]);
}

const Recordset::Row &Recordset::rowAt(int position) const
{
    ensureView();
    return m_data->row(m_view.at(position));
}

qint64 Recordset::rowIdAt(int position) const
{
    ensureView();
    return m_data->key(m_view.at(position));
}

int Recordset::dataRowAt(int position) const
{
    ensureView();
    return m_view.at(position);
}

int Recordset::positionOfDataRow(int dataRow) const
{
    ensureView();
    if (m_view.showsAll())
        return m_view.positionOf(dataRow);
    if (m_positionOfBuild != m_viewBuilds) {
        m_positionOf.assign(m_data ? m_data->dataRowCount() : 0, -1);
        for (int p = 0; p < int(m_view.size()); ++p)
            m_positionOf[m_view[p]] = p;
        m_positionOfBuild = m_viewBuilds;
    }
    return dataRow >= 0 && dataRow < int(m_positionOf.size()) ? m_positionOf[dataRow] : -1;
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
