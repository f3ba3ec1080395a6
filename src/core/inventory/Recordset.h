#pragma once
#include "inventory/RecordsetView.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brn {

class Connection;

// Tells bound views that rows of a recordset (or of any of its clones) changed.
class RecordsetNotifier : public QObject {
    Q_OBJECT
signals:
    void rowChanged(int dataRow);
    void rowsReset();
};

// A client-side recordset over one SELECT. "select * from <table> ..." is updatable: it
// reads the keys of its rows at open, so the record count is exact, and holds only a
// window of rows around those in use, read by key (a large table opens and walks at the
// cost of the rows looked at); each Update writes its row at once, by rowid. A row's key is
// fixed when first taken (a row placed on, read or changed): a row deleted or added by
// other means takes no other row's place. Over a whole table the keys past the first are
// taken together, when one of them is first needed; a row counted at open whose key went
// before then reads as Nulls and has no key. A rollback takes back what this set wrote in
// the transaction. Any other query is read-only and reads all its rows at open. Clones
// share keys and rows, so an edit through one is seen by all. Fields are found by name in
// any case and by ordinal.
class Recordset {
public:
    using Row = QVector<QVariant>;
    using RowPredicate = std::function<bool(const Row &row, const Recordset &rs)>;

    Recordset();
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;

    void open(const Connection &connection, const QString &sql, const QVariantList &binds = {});
    void close();
    bool isOpen() const;
    // Reads the query again; its first row is current. One that fails changes nothing.
    void requery();
    // As requery, with the current row current again, found by key; when that row went, the
    // row now at its position (past the last when none is).
    void requeryKeepingCurrentRow();
    const QString &sql() const;

    // Navigation over the rows this recordset sees (its filter and sort applied).
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int position() const;            // 0-based, -1 before the first row, recordCount() past the last
    void setPosition(int position);
    int recordCount() const;

    int fieldCount() const;
    QString fieldName(int ordinal) const;
    int fieldIndex(const QString &name) const;   // -1 when absent; any case
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    const QStringList &fieldNames() const;

    // Current row's value; Null is an invalid QVariant. Throws on no current row or an unknown field.
    QVariant value(const QString &name) const;
    QVariant value(int ordinal) const;
    // Buffers a value for the current (or new) row until update().
    void setValue(const QString &name, const QVariant &value);
    void setValue(int ordinal, const QVariant &value);

    // A move, a find or a new filter or sort stores a pending edit or new row first. Update
    // of a row that is no longer in the file fails as for a deleted row, and the row goes;
    // after an edit of the key column the row is the row of its new key.
    void addNew();
    void update();
    void cancelUpdate();
    bool editPending() const;
    // Deletes the current row, which stays current with no record until the next move;
    // while a new row is pending, drops that row instead.
    void deleteCurrent();
    // Rows that a bulk writer inserted into the table by other means, by key in the order
    // written: they join the set at its end, as rows added through it do (in a transaction,
    // a rollback takes them back), and its views hear of them once.
    void appendRowsAddedElsewhere(const std::vector<qint64> &keys);

    // Same rows, own position, no filter or sort. Each copy keeps its current row, by key,
    // across a requery through another; one whose row went has no current record.
    Recordset clone() const;

    void setFilter(RowPredicate predicate);
    void clearFilter();
    // Stable sort on one field, as the database orders the column; empty name restores the
    // query's order. Nulls come first, then numbers by value, then text without case (as
    // SQLite's NOCASE: only A to Z fold).
    void sortBy(const QString &field, bool ascending = true);
    // Moves forward from the current row to the first row whose field equals value
    // (numbers compared as numbers, text without regard to case); EOF when none.
    bool find(const QString &field, const QVariant &value);

    // Access for models and bulk readers. A row without a key (see above) has no rowid:
    // currentRowId() throws, rowIdAt() gives none.
    qint64 currentRowId() const;
    const Row &rowAt(int position) const;
    std::optional<qint64> rowIdAt(int position) const;
    int dataRowAt(int position) const;
    int positionOfDataRow(int dataRow) const;
    RecordsetNotifier *notifier() const;
    QString tableName() const;
    bool isUpdatable() const;

    struct Data;
    // The current row of one copy, where a requery through another copy can follow it.
    struct Current {
        int dataRow = -1;
        // The current row was deleted (through any copy, or by other means before a
        // requery): no current record until the next move, so an edit can never land on the
        // row that took its place.
        bool lost = false;
    };

private:
    void reread(bool keepCurrent);
    void ensureView() const;
    void showFromFirst();
    void moveTo(int position);
    Current &current() const;
    void requireCurrent() const;
    void requireUpdatable() const;
    int requireField(const QString &name) const;
    void commitPendingOnMove();

    std::shared_ptr<Data> m_data;
    mutable RecordsetView m_view;
    mutable quint64 m_viewGeneration = ~quint64(0);
    mutable quint64 m_viewBuilds = 0;
    // Position of each data row in m_view (-1 when not in it), built when first asked.
    mutable std::vector<int> m_positionOf;
    mutable quint64 m_positionOfBuild = ~quint64(0);
    mutable int m_position = -1;
    mutable std::shared_ptr<Current> m_current;
    RowPredicate m_filter;
    QString m_sortField;
    bool m_sortAscending = true;
    bool m_adding = false;
    QVector<QVariant> m_pending;
    QVector<bool> m_pendingSet;
};

// True when both values are equal the way Find compares them.
bool valuesEqual(const QVariant &a, const QVariant &b);

}
