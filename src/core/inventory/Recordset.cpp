#include "inventory/Recordset.h"
#include "inventory/Connection.h"
#include "inventory/RowWindow.h"
#include "inventory/SqlStatement.h"
#include "support/Error.h"
#include "support/VbConversions.h"

#include <QHash>
#include <QSet>
#include <unordered_map>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

namespace brn {

// The keys of an updatable recordset's rows, in the query's order. A row has no key when
// it was counted at open but its key went before it was read (it reads as Nulls), or when
// the file lost it in a rollback: every rowid is a real key, so no value can stand for none.
struct RowKeys {
    std::vector<qint64> ids;
    std::vector<bool> none;    // empty while every row has its key
    int counted = 0;           // rows while not every key is read
    bool complete = true;
    qint64 largest = std::numeric_limits<qint64>::min();

    int size() const { return complete ? int(ids.size()) : counted; }
    bool has(int row) const { return row >= 0 && std::size_t(row) < ids.size() && (none.empty() || !none[std::size_t(row)]); }
    void push(qint64 id)
    {
        ids.push_back(id);
        if (!none.empty())
            none.push_back(false);
        largest = std::max(largest, id);
    }
    void pushNone()
    {
        if (none.empty())
            none.assign(ids.size(), false);
        ids.push_back(0);
        none.push_back(true);
    }
    void drop(int row)
    {
        if (none.empty())
            none.assign(ids.size(), false);
        none[std::size_t(row)] = true;
    }
    // The row holding id, or -1.
    int find(qint64 id) const
    {
        if (id > largest)
            return -1;
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id && (none.empty() || !none[i]))
                return int(i);
        return -1;
    }
};

// What a query reads: built whole, then put in place, so a query that fails changes nothing.
struct QueryState {
    QString table;             // base table of an updatable recordset
    QString keySql;            // every key, in the query's order
    QStringList fields;
    QHash<QString, int> byLowerName;
    // An updatable recordset holds every key but only a window of rows, read by key; a
    // read-only one (a join, a view) has no key to read by and holds all its rows. Over a
    // whole table only the first keys are read at open, with the count of rows; the
    // others follow when a row past them is first placed on, read or changed.
    RowKeys keys;
    std::vector<Recordset::Row> rows;
};

struct Recordset::Data : QueryState, RollbackListener {
    const Connection *connection = nullptr;
    quint64 connectionSerial = 0;
    QString sql;
    QVariantList binds;
    std::vector<bool> deleted;
    int deletedCount = 0;
    RowWindow window;
    quint64 generation = 0;    // bumped when rows are added, deleted or reread
    RecordsetNotifier notifier;
    // The current rows of the copies, followed by key across a requery.
    std::vector<std::weak_ptr<Recordset::Current>> currents;
    // Rows written inside a transaction, for a rollback to take back, until it commits: the
    // connection's count of rollbacks when the first was written.
    struct Journal {
        quint64 rollbacks = 0;
        std::vector<int> added;
        std::vector<int> edited;
        std::vector<int> deleted;
        std::vector<std::pair<int, qint64>> rekeyed;   // row, key before
        // Keys were read in the transaction: they may hold rows it added or lack rows it
        // deleted, so after a rollback every key is read again.
        bool keysRead = false;
        bool empty() const { return added.empty() && edited.empty() && deleted.empty() && rekeyed.empty() && !keysRead; }
    } journal;

    bool keyed() const { return !table.isEmpty(); }
    int dataRowCount() const { return keyed() ? keys.size() : int(rows.size()); }
    const Recordset::Row &row(int dataRow);
    std::optional<qint64> key(int dataRow);
    void completeKeys(const std::vector<qint64> *skip = nullptr);
    void requireConnection() const;
    void install(QueryState &&state);
    void follow(const std::shared_ptr<Recordset::Current> &current);
    bool settle();
    void rolledBack() override;
    void committed() override;
    void reload();
    void journalKeysRead();
    using Followed = std::vector<std::pair<std::shared_ptr<Recordset::Current>, int>>;
    Followed followInto(QueryState &fresh, const Recordset::Current *except);
    static void moveTo(const Followed &followed);
    void journalWrite(std::vector<int> Journal::*list, int dataRow);
    void markGone(int dataRow);
    void holdKey(int dataRow, qint64 id);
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
    if (!keys.complete && (dataRow / RowWindow::BlockRows + 1) * RowWindow::BlockRows > int(keys.ids.size()))
        completeKeys();
    return window.row(*connection, keys.ids, keys.none, dataRow);
}

// A row's key is taken when it is first placed on, read or changed (keys past those read
// are all read then), and it is that row's key from then on.
std::optional<qint64> Recordset::Data::key(int dataRow)
{
    if (!keys.complete && dataRow >= int(keys.ids.size()))
        completeKeys();
    return keys.has(dataRow) ? std::optional<qint64>(keys.ids[std::size_t(dataRow)]) : std::nullopt;
}

void Recordset::Data::follow(const std::shared_ptr<Recordset::Current> &current)
{
    // Copies come and go (a walk, a report): those gone are let go of now and then.
    if (currents.size() == currents.capacity())
        std::erase_if(currents, [](const std::weak_ptr<Recordset::Current> &c) { return c.expired(); });
    currents.push_back(current);
}

void Recordset::Data::install(QueryState &&state)
{
    static_cast<QueryState &>(*this) = std::move(state);
    deleted.assign(std::size_t(dataRowCount()), false);
    deletedCount = 0;
    window.reset(table, int(fields.size()));
    journal = Journal();
    journalKeysRead();
    ++generation;
}

// The row holds id from now on; a row that held it before lost its row in the file (by
// other means, or by a rollback) and keeps none.
void Recordset::Data::holdKey(int dataRow, qint64 id)
{
    if (const int other = keys.find(id); other >= 0 && other != dataRow) {
        keys.drop(other);
        window.forget(other);
    }
    keys.ids[std::size_t(dataRow)] = id;
    if (!keys.none.empty())
        keys.none[std::size_t(dataRow)] = false;
    keys.largest = std::max(keys.largest, id);
}

// A row found gone from the file: gone from the set, as if deleted through it.
void Recordset::Data::markGone(int dataRow)
{
    if (deleted[std::size_t(dataRow)])
        return;
    deleted[std::size_t(dataRow)] = true;
    ++deletedCount;
    ++generation;
}

void Recordset::Data::journalKeysRead()
{
    if (!connection->inTransaction())
        return;
    if (journal.empty())
        journal.rollbacks = connection->rollbacks();
    journal.keysRead = true;
}

void Recordset::Data::journalWrite(std::vector<int> Journal::*list, int dataRow)
{
    if (!connection->inTransaction()) {
        journal = Journal();   // what was written before is committed
        return;
    }
    if (journal.empty())
        journal.rollbacks = connection->rollbacks();
    (journal.*list).push_back(dataRow);
}

static QString quoted(const QString &identifier)
{
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

static QVariant normalized(const QVariant &v)
{
    return v.isNull() ? QVariant() : v;
}

// The place of a value in a sort, as SQLite orders a column: Nulls first, then numbers by
// value (whole numbers and reals compared exactly), then text compared as by NOCASE (its
// UTF-8 bytes with only A to Z folded to lower case), then anything else. The values held are
// those the file stores, so a number written into a text column is text, and a text that
// reads as a number in a number column is a number.
struct SortKey {
    int rank = 0;
    bool whole = false;
    qint64 integer = 0;
    double real = 0;
    QByteArray text;
};

static SortKey sortKeyOf(const QVariant &value)
{
    if (vb::isNull(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return {1, true, value.toLongLong(), 0, {}};
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return {1, false, 0, value.toDouble(), {}};
    case QMetaType::QString: {
        QByteArray text = value.toString().toUtf8();
        for (char &c : text)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return {2, false, 0, 0, std::move(text)};
    }
    default:
        return {3, false, 0, 0, value.toString().toUtf8()};
    }
}

// A whole number against a real, exactly (as SQLite compares them).
static int compareWholeToReal(qint64 i, double r)
{
    if (r < -9223372036854775808.0)
        return 1;
    if (r >= 9223372036854775808.0)
        return -1;
    const qint64 y = qint64(r);
    if (i != y)
        return i < y ? -1 : 1;
    const double s = double(i);
    return s < r ? -1 : s > r ? 1 : 0;
}

static int compareSortKeys(const SortKey &a, const SortKey &b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.rank == 1) {
        if (a.whole && b.whole)
            return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
        if (!a.whole && !b.whole)
            return a.real < b.real ? -1 : a.real > b.real ? 1 : 0;
        return a.whole ? compareWholeToReal(a.integer, b.real) : -compareWholeToReal(b.integer, a.real);
    }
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

// Appends to ids the keys of the key query that it does not hold yet, in the query's order,
// up to count of them (-1: all). The keys held are passed over by key, not by their number,
// so a row deleted or added by other means since they were read takes no other row's place.
// expected: about how many keys there are in all (0: unknown, few). Keys in skip (sorted)
// are passed over.
static void readKeys(const Connection &connection, const QString &keySql, const QVariantList &binds,
                     std::vector<qint64> &ids, int count, qint64 expected, const std::vector<qint64> *skip = nullptr)
{
    SqlStatement query(connection, keySql);
    bindAll(query, binds);
    query.query();
    const std::size_t held = ids.size();
    // Room for every key at once, as growing the list step by step costs more than
    // reading the keys.
    ids.reserve(std::size_t(std::clamp<qint64>(expected, 0, MaxReservedKeys)));
    std::optional<PassingScan> passing;
    if (expected - qint64(held) > PassingScanKeys && !connection.inTransaction())
        passing.emplace(connection);
    // The keys held come first, as read, unless the table changed since: then each key is
    // looked up among them.
    std::size_t matched = 0;
    std::vector<qint64> heldSorted;
    while ((count < 0 || ids.size() < held + std::size_t(count)) && query.next()) {
        const qint64 key = query.integer(0);
        if (skip && std::binary_search(skip->begin(), skip->end(), key))
            continue;
        if (matched < held && heldSorted.empty()) {
            if (key == ids[matched]) {
                ++matched;
                continue;
            }
            heldSorted.assign(ids.begin(), ids.begin() + std::ptrdiff_t(held));
            std::sort(heldSorted.begin(), heldSorted.end());
        }
        if (!heldSorted.empty() && std::binary_search(heldSorted.begin(), heldSorted.end(), key))
            continue;
        ids.push_back(key);
    }
}

static qint64 largestOf(const std::vector<qint64> &ids)
{
    return ids.empty() ? std::numeric_limits<qint64>::min() : *std::max_element(ids.begin(), ids.end());
}

// Every key: the first keys as held, then the others as the table holds them now. Built
// aside, so a read that fails leaves the keys held as they were.
static RowKeys completedKeys(const Connection &connection, const QString &keySql, const QVariantList &binds,
                             const RowKeys &held, const std::vector<qint64> *skip = nullptr)
{
    RowKeys all;
    all.ids = held.ids;
    all.none = held.none;
    readKeys(connection, keySql, binds, all.ids, -1, held.counted, skip);
    all.largest = largestOf(all.ids);
    // The rows counted at open stay: keys missing now read as rows of Nulls, with no key.
    // Rows added by other means since follow them.
    while (int(all.ids.size()) < held.counted)
        all.pushNone();
    return all;
}

void Recordset::Data::completeKeys(const std::vector<qint64> *skip)
{
    if (keys.complete)
        return;
    requireConnection();
    keys = completedKeys(*connection, keySql, binds, keys, skip);
    journalKeysRead();
    if (keys.ids.size() != deleted.size()) {
        deleted.resize(keys.ids.size(), false);
        ++generation;
    }
}

// Reads the query into a state of its own; nothing is changed when it fails.
static QueryState load(const Connection &connection, const QString &sql, const QVariantList &binds)
{
    QueryState q;
    QString tail;
    q.table = baseTable(connection, sql, &tail);
    const bool keyed = !q.table.isEmpty();
    q.keySql = keyed ? QStringLiteral("SELECT rowid FROM %1%2").arg(q.table, tail) : QString();
    // Read on the connection's own handle: Qt's per-value path made opening a large
    // inventory several times slower than the reading itself.
    std::optional<SqlStatement> readOnly;
    if (!keyed)
        readOnly.emplace(connection, sql);
    {
        // The query as written names the fields; only a read-only one is run as written.
        std::optional<SqlStatement> named;
        if (keyed)
            named.emplace(connection, sql);
        const SqlStatement &naming = named ? *named : *readOnly;
        for (int i = 0; i < naming.columnCount(); ++i) {
            const QString name = naming.columnName(i);
            q.fields << name;
            const QString lower = name.toLower();
            if (!q.byLowerName.contains(lower))
                q.byLowerName.insert(lower, i);
        }
    }
    const int n = q.fields.size();
    if (keyed && binds.isEmpty() && takesWholeTable(tail)) {
        readKeys(connection, q.keySql, binds, q.keys.ids, OpeningKeys, OpeningKeys);
        if (int(q.keys.ids.size()) == OpeningKeys) {
            std::optional<PassingScan> passing;
            if (!connection.inTransaction())
                passing.emplace(connection);
            q.keys.counted = std::max(OpeningKeys, connection.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(q.table))).toInt());
            q.keys.complete = q.keys.counted == OpeningKeys;
        }
    } else if (keyed) {
        // Keys are mostly 1 to the largest; some of a table's rows are few.
        const bool someRows = tail.trimmed().startsWith(QLatin1String("where"), Qt::CaseInsensitive);
        readKeys(connection, q.keySql, binds, q.keys.ids, -1, someRows ? 0
            : connection.scalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(quoted(q.table))).toLongLong());
    } else {
        SqlStatement &query = *readOnly;
        bindAll(query, binds);
        query.query();
        while (query.next()) {
            Recordset::Row row(n);
            for (int i = 0; i < n; ++i)
                row[i] = query.value(i);
            q.rows.push_back(std::move(row));
        }
    }
    q.keys.largest = largestOf(q.keys.ids);
    return q;
}

// After a rollback: the rows this set wrote in the transaction are as the file holds them
// now. A row it added and the file lost goes, with its key, which the next new row may
// take again; a row it deleted that the file holds again comes back; edits are read again.
bool Recordset::Data::settle()
{
    if (journal.empty() || connection->rollbacks() == journal.rollbacks)
        return false;
    if (!connection->isOpen() || connection->serial() != connectionSerial) {
        journal = Journal();
        return false;
    }
    if (journal.keysRead) {
        reload();
        return true;
    }
    std::vector<qint64> asked;
    for (const std::vector<int> *list : {&journal.added, &journal.deleted})
        for (const int r : *list)
            if (keys.has(r))
                asked.push_back(keys.ids[std::size_t(r)]);
    for (const auto &[r, before] : journal.rekeyed) {
        asked.push_back(before);
        if (keys.has(r))
            asked.push_back(keys.ids[std::size_t(r)]);
    }
    QSet<qint64> present;
    constexpr int Chunk = 500;
    for (std::size_t from = 0; from < asked.size(); from += Chunk) {
        const int n = int(std::min<std::size_t>(Chunk, asked.size() - from));
        SqlStatement query(*connection, QStringLiteral("SELECT rowid FROM %1 WHERE rowid IN (%2)")
                                            .arg(quoted(table), QStringList(n, QStringLiteral("?")).join(u',')));
        for (int i = 0; i < n; ++i)
            query.bind(i, asked[from + std::size_t(i)]);
        query.query();
        while (query.next())
            present.insert(query.integer(0));
    }
    const Journal undone = std::move(journal);
    journal = Journal();
    for (const int r : undone.added) {
        window.forget(r);
        if (keys.has(r) && !present.contains(keys.ids[std::size_t(r)])) {
            markGone(r);
            keys.drop(r);
        }
    }
    for (const auto &[r, before] : undone.rekeyed) {
        window.forget(r);
        if (keys.has(r) && !present.contains(keys.ids[std::size_t(r)]) && present.contains(before))
            holdKey(r, before);
    }
    for (const int r : undone.deleted) {
        window.forget(r);
        if (deleted[std::size_t(r)] && keys.has(r) && present.contains(keys.ids[std::size_t(r)])) {
            deleted[std::size_t(r)] = false;
            --deletedCount;
            ++generation;
        }
    }
    for (const int r : undone.edited)
        window.forget(r);
    return true;
}

void Recordset::Data::rolledBack()
{
    if (settle())
        emit notifier.rowsReset();
}

// Nothing written in the committed transaction can be taken back any more. A rollback
// before it that could not be settled then is settled first, while it is still known.
void Recordset::Data::committed()
{
    try {
        rolledBack();
    } catch (...) {
        return;   // the journal stays, and the next use settles it
    }
    journal = Journal();
}

// The keys as the file holds them now, every copy on its row by key; all of them when all
// were held, so that no row added later by other means comes among them.
void Recordset::Data::reload()
{
    QueryState fresh = load(*connection, sql, binds);
    if (keys.complete && !fresh.keys.complete)
        fresh.keys = completedKeys(*connection, fresh.keySql, binds, fresh.keys);
    const Followed followed = followInto(fresh, nullptr);
    install(std::move(fresh));
    moveTo(followed);
}

// Where each copy's current row (but except's) lies in fresh: the row of the same key, or
// none. A row past the keys read so far has every key read, as a copy stands on it.
Recordset::Data::Followed Recordset::Data::followInto(QueryState &fresh, const Recordset::Current *except)
{
    std::erase_if(currents, [](const std::weak_ptr<Recordset::Current> &c) { return c.expired(); });
    std::vector<std::pair<std::shared_ptr<Recordset::Current>, std::optional<qint64>>> others;
    for (const std::weak_ptr<Recordset::Current> &weak : currents) {
        std::shared_ptr<Recordset::Current> current = weak.lock();
        if (!current || current.get() == except || current->dataRow < 0)
            continue;
        const std::optional<qint64> key = keys.has(current->dataRow)
            ? std::optional<qint64>(keys.ids[std::size_t(current->dataRow)]) : std::nullopt;
        others.emplace_back(std::move(current), key);
    }
    Followed followed;
    for (auto &[current, key] : others)
        followed.emplace_back(current, -1);
    for (int pass = 0; pass < 2; ++pass) {
        bool missing = false;
        for (std::size_t i = 0; i < others.size(); ++i) {
            if (others[i].second)
                followed[i].second = fresh.keys.find(*others[i].second);
            missing = missing || (others[i].second && followed[i].second < 0);
        }
        if (!missing || fresh.keys.complete)
            break;
        fresh.keys = completedKeys(*connection, fresh.keySql, binds, fresh.keys);
    }
    return followed;
}

void Recordset::Data::moveTo(const Followed &followed)
{
    for (const auto &[current, dataRow] : followed) {
        current->dataRow = dataRow;
        // One whose row was deleted stays without a record until it moves.
        current->lost = current->lost || dataRow < 0;
    }
}

void Recordset::open(const Connection &connection, const QString &sql, const QVariantList &binds)
{
    QueryState state = load(connection, sql, binds);
    auto data = std::make_shared<Data>();
    data->connection = &connection;
    data->connectionSerial = connection.serial();
    data->sql = sql;
    data->binds = binds;
    data->install(std::move(state));
    connection.listenForRollbacks(data);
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
    reread(false);
}

void Recordset::requeryKeepingCurrentRow()
{
    reread(true);
}

void Recordset::reread(bool keepCurrent)
{
    if (!m_data)
        throw Error(ErrorNumber::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    Data &d = *m_data;
    d.requireConnection();
    // The new state is built whole before it replaces the old one: a query that fails
    // leaves every copy as it was.
    QueryState fresh = load(*d.connection, d.sql, d.binds);
    // Each other copy's row is the row of the same key, or none.
    // This copy's own row is followed as the others are when it is to stay current.
    const int formerPosition = position();
    const bool followOwnRow = keepCurrent && m_current && m_current->dataRow >= 0 && !m_current->lost
        && d.keys.has(m_current->dataRow);
    const Data::Followed followed = d.followInto(fresh, followOwnRow ? nullptr : m_current.get());
    d.install(std::move(fresh));
    Data::moveTo(followed);
    cancelUpdate();
    m_viewGeneration = ~quint64(0);
    if (!keepCurrent) {
        current() = Current();
        m_position = 0;
    } else if (!followOwnRow || current().dataRow < 0) {
        // No row to follow, or its row went: the row now at its place stands in.
        current() = Current();
        m_position = formerPosition;
        moveTo(std::min(formerPosition, int(m_view.size())));
    }
    // The views are told once the current row is where it stays: a view that follows the
    // current row reads it when it hears of the reset.
    ensureView();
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
    m_data->settle();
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
        // Every row is read: every key first, so the rows listed are all there are.
        if (m_filter || sortField >= 0)
            d.completeKeys();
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
    m_position = std::clamp(position, -1, int(m_view.size()));
    if (m_data && m_position >= 0 && m_position < int(m_view.size()) && !m_data->keys.complete
        && m_view[m_position] >= int(m_data->keys.ids.size())) {
        // The key of the row placed on is taken now, before anything else can change it.
        m_data->completeKeys();
        ensureView();
        m_position = std::clamp(position, -1, int(m_view.size()));
    }
    Current &cur = current();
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
    // The last row's key first: rows added by other means may follow it once all are read.
    if (!m_view.empty())
        m_data->key(m_view[int(m_view.size()) - 1]);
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
    d.settle();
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
        const qint64 key = d.connection->exec(sql, values).lastInsertId().toLongLong();
        // The row itself is read with its neighbours when first used: defaults and the
        // autonumber key are the database's.
        if (const int other = d.keys.find(key); other >= 0) {
            // The row that held the key lost its row by other means.
            d.keys.drop(other);
            d.window.forget(other);
        }
        d.keys.push(key);
        d.deleted.push_back(false);
        const int dataRow = d.dataRowCount() - 1;
        d.window.forget(dataRow);
        ++d.generation;
        d.journalWrite(&Data::Journal::added, dataRow);
        m_adding = false;
        m_pending.clear();
        m_pendingSet.clear();
        current() = Current{dataRow, false};
        ensureView();
        emit d.notifier.rowsReset();
        return;
    }
    requireCurrent();
    const int dataRow = m_view[m_position];
    if (!names.isEmpty()) {
        const std::optional<qint64> key = d.key(dataRow);
        std::optional<qint64> storedKey;
        if (key) {
            QStringList assignments;
            for (const QString &n : names)
                assignments << n + QStringLiteral(" = ?");
            values << *key;
            // The row as the file stores it (a number written as text into a number column is
            // a number), and its key, which an edit of the key column changes.
            QSqlQuery stored = d.connection->exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ? RETURNING rowid, %3")
                                                      .arg(quoted(d.table), assignments.join(u','), names.join(u',')),
                                                  values);
            if (stored.next()) {
                storedKey = stored.value(0).toLongLong();
                if (Row *held = d.window.held(dataRow)) {
                    int column = 1;
                    for (int i = 0; i < fieldCount(); ++i)
                        if (m_pendingSet[i])
                            (*held)[i] = normalized(stored.value(column++));
                }
            }
        }
        if (!storedKey) {
            // The row went by other means: as if deleted through this set.
            d.markGone(dataRow);
            ensureView();
            emit d.notifier.rowsReset();
            throw Error(ErrorNumber::NoCurrentRecord,
                        QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
        }
        d.journalWrite(&Data::Journal::edited, dataRow);
        if (*storedKey != *key) {
            // The key column was edited: the row is the row of its new key.
            if (!d.journal.empty())
                d.journal.rekeyed.emplace_back(dataRow, *key);
            d.holdKey(dataRow, *storedKey);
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
    // A row without a key has no row in the file to delete.
    if (const std::optional<qint64> key = d.key(dataRow))
        d.connection->exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(d.table)), {*key});
    d.deleted[dataRow] = true;
    ++d.deletedCount;
    ++d.generation;
    d.journalWrite(&Data::Journal::deleted, dataRow);
    ensureView();
    emit d.notifier.rowsReset();
}

void Recordset::appendRowsAddedElsewhere(const std::vector<qint64> &added)
{
    requireUpdatable();
    if (added.empty())
        return;
    Data &d = *m_data;
    d.settle();
    // The keys of the rows there before, without the new rows: those go after all of them.
    std::vector<qint64> sorted(added);
    std::sort(sorted.begin(), sorted.end());
    d.completeKeys(&sorted);
    // A key the set held already lost its row by other means (as in update()).
    std::unordered_map<qint64, int> heldRows;
    if (sorted.front() <= d.keys.largest)
        for (std::size_t r = 0; r < d.keys.ids.size(); ++r)
            if (d.keys.has(int(r)) && std::binary_search(sorted.begin(), sorted.end(), d.keys.ids[r]))
                heldRows.emplace(d.keys.ids[r], int(r));
    for (const qint64 key : added) {
        if (const auto other = heldRows.find(key); other != heldRows.end()) {
            d.keys.drop(other->second);
            d.window.forget(other->second);
        }
        d.keys.push(key);
        d.deleted.push_back(false);
        const int dataRow = d.dataRowCount() - 1;
        d.window.forget(dataRow);
        d.journalWrite(&Data::Journal::added, dataRow);
    }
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
    // Reading a far row reads every key, which may add rows past those the view held: the
    // end is taken anew after each row.
    for (int p = start;; ++p) {
        ensureView();
        if (p >= int(m_view.size()))
            break;
        if (valuesEqual(m_data->row(m_view[p])[f], value)) {
            moveTo(p);
            return true;
        }
    }
    moveTo(int(m_view.size()));
    return false;
}

qint64 Recordset::currentRowId() const
{
    requireCurrent();
    const std::optional<qint64> key = m_adding ? std::nullopt : m_data->key(m_view[m_position]);
    if (!key)
        throw Error(ErrorNumber::NoCurrentRecord, QStringLiteral("The current row has no key in the file."));
    return *key;
}

const Recordset::Row &Recordset::rowAt(int position) const
{
    ensureView();
    return m_data->row(m_view.at(position));
}

std::optional<qint64> Recordset::rowIdAt(int position) const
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
