#pragma once
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace brn {

class Connection;

// The rows of one table that a recordset holds in memory: blocks of neighbouring rows
// (in the recordset's own order), read by key when first used, the least recently used
// block given up when too many are held. Opening, counting and walking a large table so
// cost the keys plus the rows actually looked at.
class RowWindow {
public:
    using Row = QVector<QVariant>;
    static constexpr int BlockRows = 128;
    static constexpr int KeptBlocks = 16;

    // table: the base table; fieldCount: the columns of "select *" on it, in stored order.
    void reset(const QString &table, int fieldCount);
    void clear();

    // The row of keys[dataRow]; reads its whole block on first use. A key with no row left
    // in the table, or a row without a key (keyless[dataRow], when keyless is not empty),
    // reads as a row of Nulls. The reference holds until the next call.
    const Row &row(const Connection &connection, const std::vector<qint64> &keys, const std::vector<bool> &keyless,
                   int dataRow);
    // The row when its block is held, else nullptr: an edit updates it in place.
    Row *held(int dataRow);
    // Forgets the block of dataRow, so that it is read again on next use.
    void forget(int dataRow);

private:
    struct Block {
        std::vector<Row> rows;
        quint64 lastUse = 0;
    };
    Block &fetch(const Connection &connection, const std::vector<qint64> &keys, const std::vector<bool> &keyless,
                 int block);

    QString m_table;
    int m_fieldCount = 0;
    std::unordered_map<int, Block> m_blocks;
    quint64 m_clock = 0;
};

}
