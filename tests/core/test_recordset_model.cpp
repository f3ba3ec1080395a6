// Random sequences of record-set operations (moves, finds, filters, sorts, edits, adds,
// deletes, clones and requeries) through several copies of one record set, on tables whose
// sizes straddle the blocks of rows held and the keys read at open. After every step each
// copy is compared with a plain model of the rows; at the end the table is compared with
// what SQLite holds. On two of the tables another connection also adds and deletes rows
// between steps, copies are placed on far rows whose keys were not read yet, and a step is
// only sometimes followed by the reading of every copy, which would read those keys; finds,
// filters and sorts run there too, a row deleted elsewhere being found, filtered and sorted
// by what the set held of it or, once read again, as Nulls. The seed is printed: BRN_RECORDSET_SEED runs the same sequences again, BRN_RECORDSET_STEPS
// sets the number of steps per table.
#include "inventory/Connection.h"
#include "inventory/Recordset.h"
#include "inventory/SqlStatement.h"
#include "support/Error.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <optional>
#include <vector>

using namespace brn;

namespace {

using Row = QVector<QVariant>;

enum Field { Id, PlotNumber, Label, Slope, Remark, FieldCount };
const char *const FieldNames[FieldCount] = {"ID", "PlotNumber", "Label", "Slope", "Remark"};
const QString Query = QStringLiteral("select * from Plot ORDER BY PlotNumber asc, ID asc;");
constexpr quint64 NoView = ~quint64(0);

QString fieldName(int field)
{
    return QString::fromLatin1(FieldNames[field]);
}

bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return !isNullValue(v);
    default:
        return false;
    }
}

std::optional<double> numberInText(const QVariant &v)
{
    if (v.typeId() != QMetaType::QString || isNullValue(v))
        return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// The value as the column stores it: the REAL columns take a number written as text as the
// number; the column without a type keeps what it is given.
QVariant stored(int field, const QVariant &v)
{
    if (isNullValue(v))
        return {};
    if (field == PlotNumber || field == Slope) {
        if (isNumber(v))
            return v.toDouble();
        if (const auto d = numberInText(v))
            return *d;
    }
    return v;
}

// Same value and same kind (number, text, Null) as stored.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) && isNullValue(b);
    if (isNumber(a) || isNumber(b))
        return isNumber(a) && isNumber(b) && a.toDouble() == b.toDouble();
    return a.typeId() == b.typeId() && a.toString() == b.toString();
}

QString shown(const QVariant &v)
{
    if (isNullValue(v))
        return QStringLiteral("Null");
    if (v.typeId() == QMetaType::QString)
        return u'\'' + v.toString() + u'\'';
    return v.toString();
}

QString shownRow(const Row &row)
{
    QStringList parts;
    for (const QVariant &v : row)
        parts << shown(v);
    return u'(' + parts.join(QStringLiteral(", ")) + u')';
}

// Sort order, as SQLite orders the stored values: Nulls, then numbers by value, then text
// as by NOCASE (the values here are ASCII).
int sortRank(const QVariant &v)
{
    if (isNullValue(v))
        return 0;
    if (isNumber(v))
        return 1;
    return v.typeId() == QMetaType::QString ? 2 : 3;
}

int compareForSort(const QVariant &a, const QVariant &b)
{
    const int ra = sortRank(a), rb = sortRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 1) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (ra == 2) {
        const int c = a.toString().toLower().toUtf8().compare(b.toString().toLower().toUtf8());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return 0;
}

// Find: numbers as numbers, text without regard to case, a number and a text as numbers.
bool findEqual(const QVariant &a, const QVariant &b)
{
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) && isNullValue(b);
    const bool aText = a.typeId() == QMetaType::QString, bText = b.typeId() == QMetaType::QString;
    if (aText && bText)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    if (!aText && !bText)
        return a.toDouble() == b.toDouble();
    const auto number = numberInText(aText ? a : b);
    return number && *number == (aText ? b : a).toDouble();
}

bool passes(int filter, const Row &row)
{
    switch (filter) {
    case 1:
        return isNumber(row[Slope]) && row[Slope].toDouble() > 1;
    case 2:
        return isNullValue(row[Label]);
    case 3:
        return isNumber(row[PlotNumber]) && qint64(row[PlotNumber].toDouble()) % 2 == 0;
    default:
        return true;
    }
}

// One copy of the record set as the model sees it.
struct ModelCopy {
    int filter = 0;
    int sortField = -1;
    bool ascending = true;
    std::vector<int> view;   // data rows, by position
    int position = 0;
    int current = -1;        // data row
    bool lost = false;       // its row was deleted: no current record until the next move
    bool adding = false;
    std::map<int, QVariant> pending;
    quint64 viewGeneration = NoView;
    // Its filter or sort meets a row deleted elsewhere that the set may still hold as it was
    // or read again as Nulls: the set's view is checked against both and then taken as is.
    bool uncertain = false;
    std::vector<Row> builtFrom;   // the rows when the uncertain view was built

    int size() const { return int(view.size()); }
    bool onRow() const { return position >= 0 && position < size(); }
};

// Keys a set over a whole table reads at open; the others are read together when a row past
// them is first placed on, read or changed.
constexpr int OpeningKeys = 1024;

// The rows as a plain list: the file's rows by key, and the data rows the record set read
// (in the query's order, new rows after them, deleted ones marked).
struct Model {
    std::map<qint64, Row> table;
    std::vector<qint64> keys;
    std::vector<bool> keyless;   // counted at open, gone by other means before its key was read
    std::vector<bool> deleted;
    bool complete = true;
    int counted = 0;             // rows while not every key is read
    // Rows another connection deleted after their keys were read: a set shows them as they
    // were until it reads them again, then as Nulls.
    std::map<qint64, Row> goneElsewhere;
    quint64 generation = 0;
    qint64 lastKey = 0;
    std::vector<ModelCopy> copies;

    int rowCount() const { return complete ? int(keys.size()) : counted; }
    bool hasKey(int dataRow) const { return dataRow >= 0 && dataRow < int(keys.size()) && !keyless[std::size_t(dataRow)]; }
    std::optional<qint64> key(int dataRow) const
    {
        return hasKey(dataRow) ? std::optional<qint64>(keys[std::size_t(dataRow)]) : std::nullopt;
    }

    const Row &row(int dataRow) const
    {
        static const Row none(FieldCount);
        if (!hasKey(dataRow))
            return none;
        const auto it = table.find(keys[std::size_t(dataRow)]);
        return it == table.end() ? none : it->second;
    }

    // The file's keys in the query's order: PlotNumber (Nulls first), then ID.
    std::vector<qint64> ordered() const
    {
        std::vector<qint64> all;
        for (const auto &[key, row] : table)
            all.push_back(key);
        std::stable_sort(all.begin(), all.end(), [&](qint64 a, qint64 b) {
            const QVariant &x = table.at(a)[PlotNumber], &y = table.at(b)[PlotNumber];
            if (isNullValue(x) || isNullValue(y))
                return isNullValue(x) && !isNullValue(y);
            return x.toDouble() < y.toDouble();
        });
        return all;
    }

    void load()
    {
        const std::vector<qint64> all = ordered();
        complete = all.size() <= std::size_t(OpeningKeys);
        counted = int(all.size());
        keys.assign(all.begin(), all.begin() + std::ptrdiff_t(std::min<std::size_t>(all.size(), OpeningKeys)));
        keyless.assign(keys.size(), false);
        deleted.assign(std::size_t(rowCount()), false);
        ++generation;
    }

    // The keys past the first, as the file holds them now; rows counted at open whose keys
    // went stand as rows without a key.
    void completeKeys()
    {
        if (complete)
            return;
        const std::set<qint64> held(keys.begin(), keys.end());
        for (const qint64 key : ordered())
            if (!held.count(key)) {
                keys.push_back(key);
                keyless.push_back(false);
            }
        while (int(keys.size()) < counted) {
            keys.push_back(0);
            keyless.push_back(true);
        }
        complete = true;
        if (keys.size() != deleted.size()) {
            deleted.resize(keys.size(), false);
            ++generation;
        }
    }

    // A data row read or placed on: its key is taken.
    void touch(int dataRow)
    {
        if (!complete && dataRow >= int(keys.size()))
            completeKeys();
    }

    int find(qint64 key) const
    {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key && !keyless[i])
                return int(i);
        return -1;
    }

    void sync(ModelCopy &c)
    {
        if (c.viewGeneration == generation)
            return;
        const bool fresh = c.viewGeneration == NoView;
        const int keep = c.current;
        const bool atEnd = !fresh && keep < 0 && !c.lost && c.position >= c.size();
        if (c.filter != 0 || c.sortField >= 0)
            completeKeys();
        c.view.clear();
        std::vector<const Row *> rows(static_cast<std::size_t>(rowCount()));
        for (int i = 0; i < rowCount(); ++i) {
            rows[std::size_t(i)] = &row(i);
            if (!deleted[std::size_t(i)] && (i == keep || passes(c.filter, *rows[std::size_t(i)])))
                c.view.push_back(i);
        }
        if (c.sortField >= 0)
            std::stable_sort(c.view.begin(), c.view.end(), [&](int a, int b) {
                const int order = compareForSort((*rows[std::size_t(a)])[c.sortField], (*rows[std::size_t(b)])[c.sortField]);
                return c.ascending ? order < 0 : order > 0;
            });
        c.uncertain = false;
        for (int i = 0; (c.filter != 0 || c.sortField >= 0) && i < rowCount(); ++i)
            if (const Row *old = goneRow(i); old && !deleted[std::size_t(i)])
                c.uncertain = c.uncertain || passes(c.filter, *old) != passes(c.filter, Row(FieldCount))
                           || (c.sortField >= 0 && compareForSort((*old)[c.sortField], QVariant()) != 0);
        c.builtFrom.clear();
        if (c.uncertain)
            for (int i = 0; i < rowCount(); ++i)
                c.builtFrom.push_back(*rows[std::size_t(i)]);
        c.viewGeneration = generation;
        if (keep >= 0) {
            const auto it = std::find(c.view.begin(), c.view.end(), keep);
            if (it != c.view.end()) {
                c.position = int(it - c.view.begin());
                return;
            }
            c.lost = true;
        }
        c.position = atEnd ? c.size() : std::clamp(c.position, -1, c.size());
        c.current = c.onRow() ? c.view[std::size_t(c.position)] : -1;
    }

    void showFromFirst(ModelCopy &c)
    {
        c.viewGeneration = NoView;
        c.current = -1;
        c.lost = false;
        c.position = 0;
        sync(c);
    }

    void moveTo(ModelCopy &c, int position)
    {
        sync(c);
        c.position = std::clamp(position, -1, c.size());
        if (c.onRow() && !complete && c.view[std::size_t(c.position)] >= int(keys.size())) {
            completeKeys();
            sync(c);
            c.position = std::clamp(position, -1, c.size());
        }
        c.current = c.onRow() ? c.view[std::size_t(c.position)] : -1;
        c.lost = false;
    }

    static void cancel(ModelCopy &c)
    {
        c.adding = false;
        c.pending.clear();
    }

    bool hasCurrent(ModelCopy &c)
    {
        sync(c);
        return c.adding || (!c.lost && c.onRow());
    }

    // A row no longer in the file: gone from the set, as if deleted through it.
    void markGone(int dataRow)
    {
        deleted[std::size_t(dataRow)] = true;
        ++generation;
    }

    // False where the record set refuses with its own error.
    bool update(ModelCopy &c)
    {
        if (!c.adding && c.pending.empty())
            return true;
        completeKeys();
        if (c.adding) {
            Row added(FieldCount);
            added[Id] = ++lastKey;
            added[Slope] = 7.0;   // the column's default
            for (const auto &[field, value] : c.pending)
                added[field] = stored(field, value);
            table[lastKey] = added;
            keys.push_back(lastKey);
            keyless.push_back(false);
            deleted.push_back(false);
            ++generation;
            cancel(c);
            c.current = int(keys.size()) - 1;
            c.lost = false;
            sync(c);
            return true;
        }
        if (!hasCurrent(c))
            return false;
        const auto target = hasKey(c.current) ? table.find(keys[std::size_t(c.current)]) : table.end();
        if (target == table.end()) {
            markGone(c.current);
            sync(c);
            return false;
        }
        for (const auto &[field, value] : c.pending)
            target->second[field] = stored(field, value);
        c.pending.clear();
        return true;
    }

    // False where the edit's row went by other means: the move that commits it fails.
    bool commit(ModelCopy &c)
    {
        sync(c);
        if (c.adding)
            return update(c);
        if (c.lost) {
            cancel(c);
            return true;
        }
        return c.pending.empty() || update(c);
    }

    bool deleteCurrent(ModelCopy &c)
    {
        if (c.adding) {
            cancel(c);
            return true;
        }
        if (!hasCurrent(c))
            return false;
        c.pending.clear();
        completeKeys();
        sync(c);
        deleted[std::size_t(c.current)] = true;
        if (hasKey(c.current))
            table.erase(keys[std::size_t(c.current)]);
        ++generation;
        sync(c);
        return true;
    }

    // The row as it was before another connection deleted it after the set read its key.
    const Row *goneRow(int dataRow) const
    {
        if (!hasKey(dataRow) || table.count(keys[std::size_t(dataRow)]))
            return nullptr;
        const auto gone = goneElsewhere.find(keys[std::size_t(dataRow)]);
        return gone == goneElsewhere.end() ? nullptr : &gone->second;
    }

    // MoveLast: the last row's key is taken first, then the move goes to the last row there is.
    void moveLast(ModelCopy &c)
    {
        sync(c);
        if (c.size() > 0)
            touch(c.view.back());
        sync(c);
        moveTo(c, std::max(c.size() - 1, 0));
    }

    void requery(std::size_t index)
    {
        ModelCopy &c = copies[index];
        std::vector<std::optional<qint64>> followed(copies.size());
        for (std::size_t i = 0; i < copies.size(); ++i)
            if (i != index && copies[i].current >= 0)
                followed[i] = key(copies[i].current);
        load();
        for (std::size_t i = 0; i < copies.size(); ++i)
            if (followed[i] && find(*followed[i]) < 0)
                completeKeys();   // a copy stands past the keys read: all are read
        for (std::size_t i = 0; i < copies.size(); ++i) {
            ModelCopy &other = copies[i];
            if (i == index || other.current < 0)
                continue;
            other.current = followed[i] ? find(*followed[i]) : -1;
            other.lost = other.lost || other.current < 0;
        }
        cancel(c);
        showFromFirst(c);
    }

    // Each row passed is read, a far one with every key. A row deleted elsewhere may match by
    // what the set held or by Nulls: there the set's answer (found at setPosition) decides.
    bool find(ModelCopy &c, int field, const QVariant &value, bool setFound, int setPosition)
    {
        commit(c);
        sync(c);
        for (int p = c.lost ? c.position : std::max(c.position, 0);; ++p) {
            sync(c);
            if (p >= c.size())
                break;
            touch(c.view[std::size_t(p)]);
            sync(c);
            const int dataRow = c.view[std::size_t(p)];
            bool equal = findEqual(row(dataRow)[field], value);
            if (const Row *old = goneRow(dataRow); old && findEqual((*old)[field], value) != equal)
                equal = setFound && setPosition == p;
            if (equal) {
                moveTo(c, p);
                return true;
            }
        }
        moveTo(c, c.size());
        return false;
    }

    std::optional<QVariant> value(ModelCopy &c, int field)
    {
        sync(c);
        if (!c.adding && (c.lost || !c.onRow()))
            return std::nullopt;
        if (const auto it = c.pending.find(field); it != c.pending.end())
            return it->second;
        if (c.adding)
            return QVariant();
        return row(c.current)[field];
    }

    // The value the set may show at a data row: the model's, or for a row deleted elsewhere
    // after it was read, the value it had.
    bool mayShow(int dataRow, int field, const QVariant &actual) const
    {
        if (sameValue(actual, row(dataRow)[field]))
            return true;
        const auto gone = hasKey(dataRow) ? goneElsewhere.find(keys[std::size_t(dataRow)]) : goneElsewhere.end();
        return gone != goneElsewhere.end() && (isNullValue(actual) || sameValue(actual, gone->second[field]));
    }
};

std::optional<QVariant> layerValue(const Recordset &rs, int field)
{
    try {
        return rs.value(field);
    } catch (const Error &) {
        return std::nullopt;
    }
}

}   // namespace

class TestRecordsetModel : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    quint32 m_seed = 0;
    int m_steps = 0;

    QVariant randomValue(QRandomGenerator &random, int field, int tableSize)
    {
        switch (field) {
        case PlotNumber: {
            const int roll = random.bounded(20);
            if (roll == 0)
                return {};
            const qint64 n = random.bounded(qint64(2 * tableSize + 10));
            return roll == 1 ? QVariant(double(n) + 0.5) : QVariant(n);
        }
        case Label: {
            static const QVariant labels[] = {QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("c"),
                                              QStringLiteral("10"), QStringLiteral("9"), QStringLiteral(" "), QVariant()};
            return labels[random.bounded(int(std::size(labels)))];
        }
        case Slope: {
            static const QVariant slopes[] = {0.5, 1.0, 2.0, 3.0, 7.25, QVariant(), QStringLiteral("2"),
                                              QStringLiteral("0.5"), QStringLiteral("x"), qint64(4)};
            return slopes[random.bounded(int(std::size(slopes)))];
        }
        default: {
            static const QVariant remarks[] = {qint64(3), 2.5, QStringLiteral("2"), QStringLiteral("x"), QVariant(),
                                               QStringLiteral("10"), qint64(-1)};
            return remarks[random.bounded(int(std::size(remarks)))];
        }
        }
    }

    // For a copy whose view met a row deleted elsewhere: empty when the set's view is one that
    // the rows allow, each such row taken as it was or as Nulls, and only the current row
    // shown against the filter; the model then takes that view and the set's position. Only
    // at a check is the view built now (as the check builds the set's); else only one built.
    static QString takeUncertainView(Model &model, std::size_t index, const Recordset &rs, bool checking)
    {
        ModelCopy &c = model.copies[index];
        if (checking)
            model.sync(c);
        if (!c.uncertain || c.viewGeneration != model.generation)
            return {};
        const QString who = QStringLiteral("copy %1: ").arg(index);
        std::vector<int> actual(std::size_t(rs.recordCount()));
        for (int p = 0; p < int(actual.size()); ++p)
            actual[std::size_t(p)] = rs.dataRowAt(p);
        const Row nulls(FieldCount);
        std::vector<bool> seen(std::size_t(model.rowCount()), false);
        int againstFilter = 0;
        for (const int r : actual) {
            if (r < 0 || r >= model.rowCount() || model.deleted[std::size_t(r)] || seen[std::size_t(r)])
                return who + QStringLiteral("data row %1 shown where it cannot be").arg(r);
            seen[std::size_t(r)] = true;
            const Row *old = model.goneRow(r);
            againstFilter += !passes(c.filter, c.builtFrom[std::size_t(r)]) && !(old && passes(c.filter, *old));
        }
        if (againstFilter > 1)
            return who + QStringLiteral("%1 rows shown against the filter").arg(againstFilter);
        for (int r = 0; r < model.rowCount(); ++r) {
            const Row *old = model.goneRow(r);
            if (!model.deleted[std::size_t(r)] && !seen[std::size_t(r)] && passes(c.filter, c.builtFrom[std::size_t(r)])
                && (!old || passes(c.filter, *old)))
                return who + QStringLiteral("data row %1 missing").arg(r);
        }
        // In view order: the sort value in the view's direction, then the data row.
        const auto before = [&](const QVariant &a, int ra, const QVariant &b, int rb) {
            int order = c.sortField < 0 ? 0 : compareForSort(a, b);
            if (!c.ascending)
                order = -order;
            return order < 0 || (order == 0 && ra < rb);
        };
        std::optional<std::pair<QVariant, int>> previous;
        for (const int r : actual) {
            std::vector<QVariant> values{c.sortField < 0 ? QVariant() : c.builtFrom[std::size_t(r)][c.sortField]};
            if (const Row *old = model.goneRow(r); old && c.sortField >= 0)
                values.push_back((*old)[c.sortField]);
            std::optional<QVariant> earliest;
            for (const QVariant &v : values)
                if ((!previous || before(previous->first, previous->second, v, r)) && (!earliest || before(v, r, *earliest, r + 1)))
                    earliest = v;
            if (!earliest)
                return who + QStringLiteral("data row %1 out of order").arg(r);
            previous.emplace(*earliest, r);
        }
        c.view = actual;
        c.position = rs.position();
        c.current = c.onRow() ? c.view[std::size_t(c.position)] : -1;
        if (!c.adding && c.onRow())
            c.lost = !layerValue(rs, Id).has_value();
        c.uncertain = false;
        c.builtFrom.clear();
        return {};
    }

    // Empty when the copy shows what the model says.
    QString mismatch(Model &model, std::size_t index, const Recordset &rs)
    {
        ModelCopy &c = model.copies[index];
        model.sync(c);
        const QString who = QStringLiteral("copy %1: ").arg(index);
        if (rs.recordCount() != c.size())
            return who + QStringLiteral("recordCount %1, expected %2").arg(rs.recordCount()).arg(c.size());
        if (rs.position() != c.position)
            return who + QStringLiteral("position %1, expected %2").arg(rs.position()).arg(c.position);
        const bool bof = !c.adding && (c.position < 0 || c.size() == 0);
        const bool eof = !c.adding && (c.position >= c.size() || c.size() == 0);
        if (rs.bof() != bof || rs.eof() != eof)
            return who + QStringLiteral("BOF/EOF %1/%2, expected %3/%4").arg(rs.bof()).arg(rs.eof()).arg(bof).arg(eof);
        if (rs.editPending() != (c.adding || !c.pending.empty()))
            return who + QStringLiteral("editPending %1").arg(rs.editPending());
        for (int f = 0; f < FieldCount; ++f) {
            const auto expected = model.value(c, f);
            const auto actual = layerValue(rs, f);
            const bool stored = !c.adding && !c.pending.count(f);
            if (expected.has_value() != actual.has_value()
                || (expected && !sameValue(*expected, *actual) && !(stored && model.mayShow(c.current, f, *actual))))
                return who + QStringLiteral("value of %1 is %2, expected %3")
                                 .arg(fieldName(f), actual ? shown(*actual) : QStringLiteral("an error"),
                                      expected ? shown(*expected) : QStringLiteral("an error"));
        }
        if (!c.adding && !c.lost && c.onRow()) {
            std::optional<qint64> key;
            try {
                key = rs.currentRowId();
            } catch (const Error &) {
            }
            if (key != model.key(c.current))
                return who + QStringLiteral("current key %1, expected %2")
                                 .arg(key ? QString::number(*key) : QStringLiteral("none"),
                                      model.hasKey(c.current) ? QString::number(*model.key(c.current)) : QStringLiteral("none"));
        }
        for (const int p : {0, c.position - 1, c.position, c.position + 1})
            if (const QString m = rowMismatch(model, c, rs, p); !m.isEmpty())
                return who + m;
        return {};
    }

    static QString rowMismatch(const Model &model, const ModelCopy &c, const Recordset &rs, int p)
    {
        if (p < 0 || p >= c.size())
            return {};
        const int dataRow = c.view[std::size_t(p)];
        const Row expected = model.row(dataRow);
        const Recordset::Row actual = rs.rowAt(p);
        bool same = actual.size() == FieldCount && rs.rowIdAt(p) == model.key(dataRow);
        for (int f = 0; same && f < FieldCount; ++f)
            same = model.mayShow(dataRow, f, actual[f]);
        return same ? QString()
                    : QStringLiteral("row at %1 is %2, expected %3").arg(p).arg(shownRow(actual), shownRow(expected));
    }

    // The rows a check reads: each copy's current row and its neighbours. When one lies past
    // the keys read, the check takes every key, in the set as in the model. A filtered or
    // sorted view built here takes every key too, so the set builds that copy's view here
    // as well, before another copy is counted.
    static void takeKeysTheCheckReads(Model &model, std::vector<Recordset> &copies)
    {
        for (std::size_t i = 0; i < copies.size() && !model.complete; ++i) {
            ModelCopy &c = model.copies[i];
            model.sync(c);
            copies[i].recordCount();
            for (const int p : {0, c.position - 1, c.position, c.position + 1})
                if (p >= 0 && p < c.size() && c.view[std::size_t(p)] >= int(model.keys.size())) {
                    model.completeKeys();
                    try {
                        copies[i].rowIdAt(p);
                    } catch (const std::exception &) {
                        // the check that follows says where the set and the model part
                    }
                    break;
                }
        }
    }

    static QString tableMismatch(const Model &model, const Connection &db)
    {
        SqlStatement read(db, QStringLiteral("SELECT ID, PlotNumber, Label, Slope, Remark FROM Plot ORDER BY ID"));
        read.query();
        auto expected = model.table.begin();
        while (read.next()) {
            Row actual(FieldCount);
            for (int f = 0; f < FieldCount; ++f)
                actual[f] = read.value(f);
            if (expected == model.table.end())
                return QStringLiteral("the file holds %1 beyond the model's rows").arg(shownRow(actual));
            bool same = true;
            for (int f = 0; f < FieldCount; ++f)
                same = same && sameValue(actual[f], expected->second[f]);
            if (!same)
                return QStringLiteral("the file holds %1, expected %2").arg(shownRow(actual), shownRow(expected->second));
            ++expected;
        }
        return expected == model.table.end()
            ? QString()
            : QStringLiteral("the file lacks %1").arg(shownRow(expected->second));
    }

private slots:
    void initTestCase()
    {
        const QByteArray seed = qgetenv("BRN_RECORDSET_SEED");
        m_seed = seed.isEmpty() ? QRandomGenerator::system()->generate() : seed.toUInt();
        const QByteArray steps = qgetenv("BRN_RECORDSET_STEPS");
        m_steps = steps.isEmpty() ? 1000 : std::max(1, steps.toInt());
        qInfo("seed %u (BRN_RECORDSET_SEED=%u runs these sequences again)", m_seed, m_seed);
    }

    void randomSequencesAgreeWithAPlainModel_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("elsewhere");
        for (const int size : {0, 1, 127, 128, 129, 1023, 1024, 1025})
            QTest::addRow("%d rows", size) << size << m_steps << false;
        // A large table: fewer steps, each may read it whole.
        QTest::addRow("%d rows", 6000) << 6000 << std::max(1, m_steps / 5) << false;
        // Another connection adds and deletes rows; copies are placed on far rows.
        QTest::addRow("%d rows, changed elsewhere", 1025) << 1025 << m_steps << true;
        QTest::addRow("%d rows, changed elsewhere", 10000) << 10000 << std::max(1, m_steps / 5) << true;
    }

    void randomSequencesAgreeWithAPlainModel()
    {
        QFETCH(int, size);
        QFETCH(int, steps);
        QFETCH(bool, elsewhere);
        QRandomGenerator random(m_seed ^ quint32(size * 2654435761u) ^ (elsewhere ? 0x9e3779b9u : 0u));
        const QString path = m_dir.filePath(QStringLiteral("model-%1%2.db").arg(size).arg(elsewhere ? "-elsewhere" : ""));
        QFile::remove(path);
        QFile(path).open(QIODevice::WriteOnly);
        Connection db;
        db.open(path);
        db.exec(QStringLiteral("PRAGMA synchronous = OFF"));   // each write at once, without waiting for the disk
        db.execScript(QStringLiteral(
            "CREATE TABLE Plot (ID INTEGER PRIMARY KEY AUTOINCREMENT, PlotNumber REAL, Label TEXT, "
            "Slope REAL DEFAULT 7, Remark);\n"));

        Model model;
        {
            Transaction fill(db);
            SqlStatement insert(db, QStringLiteral("INSERT INTO Plot (PlotNumber, Label, Slope, Remark) VALUES (?, ?, ?, ?)"));
            for (int i = 0; i < size; ++i) {
                Row row(FieldCount);
                row[Id] = qint64(i + 1);
                for (int f = PlotNumber; f < FieldCount; ++f) {
                    // Whole plot numbers, some repeated, a few Null.
                    const QVariant v = f == PlotNumber && random.bounded(50) == 0 ? QVariant()
                        : f == PlotNumber ? QVariant(qint64(random.bounded(qint64(size) + 1)))
                        : f == Label && random.bounded(2) == 0 ? QVariant(QStringLiteral("p%1").arg(i))
                                                              : randomValue(random, f, size);
                    insert.bind(f - 1, v);
                    row[f] = stored(f, v);
                }
                insert.run();
                model.table[i + 1] = row;
            }
            fill.commit();
        }
        model.lastKey = size;
        model.load();

        // The other means: a second connection to the file.
        Connection other;
        if (elsewhere)
            other.open(path);
        qint64 negativeKey = 0;

        std::vector<Recordset> copies;
        copies.emplace_back();
        copies[0].open(db, Query);
        model.copies.emplace_back();
        model.showFromFirst(model.copies[0]);
        copies.push_back(copies[0].clone());
        model.copies.emplace_back();
        model.showFromFirst(model.copies[1]);

        QStringList trace;
        for (int step = 0; step < steps; ++step) {
            for (std::size_t i = 0; i < copies.size(); ++i)
                if (const QString m = takeUncertainView(model, i, copies[i], false); !m.isEmpty())
                    QFAIL(qPrintable(QStringLiteral("seed %1, %2 rows, before step %3: %4\n%5")
                                         .arg(m_seed).arg(size).arg(step).arg(m, trace.join(u'\n'))));
            const std::size_t ci = random.bounded(quint32(copies.size()));
            Recordset &rs = copies[ci];
            ModelCopy &c = model.copies[ci];
            QString op;
            const int roll = random.bounded(100);
            bool agreed = true;   // the layer refused where the model refuses, and only there
            const auto threw = [](auto &&layerOp) {
                try {
                    layerOp();
                } catch (const Error &) {
                    return true;
                }
                return false;
            };
            // A move first stores the copy's edit, which fails where its row went by other
            // means: the move then does not happen.
            const auto committing = [&](auto &&modelMove, auto &&layerMove) {
                const bool committed = model.commit(c);
                if (committed)
                    modelMove();
                agreed = threw(layerMove) != committed;
            };
            if (roll < 8) {
                op = QStringLiteral("moveNext");
                committing([&] { model.sync(c); model.moveTo(c, c.lost ? c.position : c.position + 1); },
                           [&] { rs.moveNext(); });
            } else if (roll < 13) {
                op = QStringLiteral("movePrevious");
                committing([&] { model.sync(c); model.moveTo(c, c.position - 1); }, [&] { rs.movePrevious(); });
            } else if (roll < 17) {
                op = QStringLiteral("moveFirst");
                committing([&] { model.moveTo(c, 0); }, [&] { rs.moveFirst(); });
            } else if (roll < 21) {
                op = QStringLiteral("moveLast");
                committing([&] { model.moveLast(c); }, [&] { rs.moveLast(); });
            } else if (roll < 29 && !(elsewhere && random.bounded(3) != 0)) {
                const bool committed = model.commit(c);
                model.sync(c);
                const int to = int(random.bounded(c.size() + 4)) - 2;
                op = QStringLiteral("setPosition %1").arg(to);
                if (committed)
                    model.moveTo(c, to);
                agreed = threw([&] { rs.setPosition(to); }) != committed;
            } else if (roll < 29) {
                // Onto a row past the keys read at open, when there is one.
                const bool committed = model.commit(c);
                model.sync(c);
                const int first = std::min(OpeningKeys, c.size());
                const int to = first + int(random.bounded(quint32(std::max(1, c.size() - first))));
                op = QStringLiteral("setPosition %1, far").arg(to);
                if (committed)
                    model.moveTo(c, to);
                agreed = threw([&] { rs.setPosition(to); }) != committed;
            } else if (roll < 34) {
                const int field = 1 + int(random.bounded(FieldCount - 1));
                QVariant value = randomValue(random, field, size);
                if (!model.table.empty() && random.bounded(2) == 0) {
                    auto it = model.table.begin();
                    std::advance(it, random.bounded(int(model.table.size())));
                    value = it->second[field];
                    if (value.typeId() == QMetaType::QString && random.bounded(2) == 0)
                        value = value.toString().toUpper();
                }
                op = QStringLiteral("find %1 = %2").arg(fieldName(field), shown(value));
                if (!model.commit(c)) {
                    agreed = threw([&] { rs.find(fieldName(field), value); });
                } else {
                    // The set first: where a row deleted elsewhere may match or not, its answer decides.
                    const bool found = rs.find(fieldName(field), value);
                    const bool uncertain = model.copies[ci].uncertain;
                    const bool expected = model.find(c, field, value, found, rs.position());
                    if (found != expected && !uncertain)
                        QFAIL(qPrintable(QStringLiteral("seed %1, %2 rows, step %3, copy %4: %5 answered %6\n%7")
                                             .arg(m_seed).arg(size).arg(step).arg(ci).arg(op).arg(found)
                                             .arg(trace.join(u'\n'))));
                    if (uncertain)
                        model.copies[ci].uncertain = true;   // its view is taken from the set again
                }
            } else if (roll < 38) {
                const int filter = int(random.bounded(4));
                op = QStringLiteral("filter %1").arg(filter);
                committing(
                    [&] {
                        c.filter = filter;
                        model.showFromFirst(c);
                    },
                    [&] {
                        if (filter == 0)
                            rs.clearFilter();
                        else
                            rs.setFilter([filter](const Recordset::Row &row, const Recordset &) { return passes(filter, row); });
                    });
            } else if (roll < 42) {
                const int field = int(random.bounded(FieldCount + 1)) - 1;
                const bool ascending = random.bounded(2) == 0;
                op = QStringLiteral("sort %1 %2").arg(field < 0 ? QStringLiteral("none") : fieldName(field),
                                                      ascending ? QStringLiteral("asc") : QStringLiteral("desc"));
                committing(
                    [&] {
                        c.sortField = field;
                        c.ascending = ascending;
                        model.showFromFirst(c);
                    },
                    [&] { rs.sortBy(field < 0 ? QString() : fieldName(field), ascending); });
            } else if (roll < 58) {
                const int field = 1 + int(random.bounded(FieldCount - 1));
                const QVariant value = randomValue(random, field, size);
                op = QStringLiteral("setValue %1 = %2").arg(fieldName(field), shown(value));
                agreed = model.hasCurrent(c);
                if (agreed)
                    c.pending[field] = value;
                try {
                    rs.setValue(field, value);
                } catch (const Error &) {
                    agreed = !agreed;
                }
            } else if (roll < 66) {
                op = QStringLiteral("update");
                agreed = model.update(c);
                try {
                    rs.update();
                } catch (const Error &) {
                    agreed = !agreed;
                }
            } else if (roll < 68) {
                op = QStringLiteral("cancelUpdate");
                Model::cancel(c);
                rs.cancelUpdate();
            } else if (roll < 75) {
                op = QStringLiteral("addNew");
                committing(
                    [&] {
                        c.adding = true;
                        c.pending.clear();
                    },
                    [&] { rs.addNew(); });
            } else if (roll < 82) {
                op = QStringLiteral("delete");
                agreed = model.deleteCurrent(c);
                try {
                    rs.deleteCurrent();
                } catch (const Error &) {
                    agreed = !agreed;
                }
            } else if (roll < 87) {
                if (copies.size() >= 4) {
                    const std::size_t gone = 1 + random.bounded(quint32(copies.size() - 1));
                    op = QStringLiteral("drop copy %1").arg(gone);
                    copies.erase(copies.begin() + std::ptrdiff_t(gone));
                    model.copies.erase(model.copies.begin() + std::ptrdiff_t(gone));
                } else {
                    op = QStringLiteral("clone");
                    Recordset copy = rs.clone();
                    copies.push_back(std::move(copy));
                    model.copies.emplace_back();
                    model.showFromFirst(model.copies.back());
                }
            } else if (roll < 90 || (elsewhere && roll >= 95 && roll < 97)) {
                op = QStringLiteral("requery");
                model.requery(ci);
                rs.requery();
            } else if (elsewhere && roll < 95) {
                if (!model.table.empty() && random.bounded(2) == 0) {
                    auto gone = model.table.begin();
                    std::advance(gone, random.bounded(int(model.table.size())));
                    op = QStringLiteral("elsewhere: delete %1").arg(gone->first);
                    other.exec(QStringLiteral("DELETE FROM Plot WHERE ID = ?"), {gone->first});
                    if (model.find(gone->first) >= 0)
                        model.goneElsewhere[gone->first] = gone->second;
                    model.table.erase(gone);
                } else {
                    // Keys of either sign; a new row may sort anywhere.
                    Row added(FieldCount);
                    added[Id] = random.bounded(3) == 0 ? --negativeKey : ++model.lastKey;
                    SqlStatement insert(other, QStringLiteral("INSERT INTO Plot (ID, PlotNumber, Label, Slope, Remark) VALUES (?, ?, ?, ?, ?)"));
                    insert.bind(0, added[Id]);
                    for (int f = PlotNumber; f < FieldCount; ++f) {
                        const QVariant v = randomValue(random, f, size);
                        insert.bind(f, v);
                        added[f] = stored(f, v);
                    }
                    insert.run();
                    op = QStringLiteral("elsewhere: add %1").arg(shownRow(added));
                    model.table[added[Id].toLongLong()] = added;
                }
            } else {
                op = QStringLiteral("read");
                model.sync(c);
                if (!c.adding && !c.lost && c.onRow())
                    model.touch(c.current);
                for (int f = 0; f < FieldCount; ++f)
                    layerValue(rs, f);
            }
            trace << QStringLiteral("%1: copy %2 %3").arg(step).arg(ci).arg(op);
            if (trace.size() > 40)
                trace.removeFirst();
            QString m = agreed ? QString() : QStringLiteral("the layer refused where the model did not, or the other way round");
            // With changes by other means, far rows must sometimes stay unread between steps.
            if (!elsewhere || random.bounded(2) == 0) {
                takeKeysTheCheckReads(model, copies);
                for (std::size_t i = 0; m.isEmpty() && i < copies.size(); ++i)
                    m = takeUncertainView(model, i, copies[i], true);
                for (std::size_t i = 0; m.isEmpty() && i < copies.size(); ++i)
                    m = mismatch(model, i, copies[i]);
            }
            if (!m.isEmpty())
                QFAIL(qPrintable(QStringLiteral("seed %1, %2 rows, after step %3: %4\n%5")
                                     .arg(m_seed).arg(size).arg(step).arg(m, trace.join(u'\n'))));
        }

        // Every copy's rows in full, then the file.
        model.completeKeys();
        for (std::size_t i = 0; i < copies.size(); ++i) {
            ModelCopy &c = model.copies[i];
            // A view that met a row deleted elsewhere is taken from the set, as at each check.
            if (const QString m = takeUncertainView(model, i, copies[i], true); !m.isEmpty())
                QFAIL(qPrintable(QStringLiteral("seed %1, %2 rows, copy %3 at the end: %4\n%5")
                                     .arg(m_seed).arg(size).arg(i).arg(m, trace.join(u'\n'))));
            for (int p = 0; p < c.size(); ++p)
                if (const QString m = rowMismatch(model, c, copies[i], p); !m.isEmpty())
                    QFAIL(qPrintable(QStringLiteral("seed %1, %2 rows, copy %3 at the end: %4\n%5")
                                     .arg(m_seed).arg(size).arg(i).arg(m, trace.join(u'\n'))));
        }
        for (Recordset &rs : copies)
            rs.cancelUpdate();
        if (const QString m = tableMismatch(model, db); !m.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, %2 rows: %3").arg(m_seed).arg(size).arg(m)));
    }
};

QTEST_GUILESS_MAIN(TestRecordsetModel)
#include "test_recordset_model.moc"
