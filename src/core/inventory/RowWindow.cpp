/*
 * Keeps a bounded set of row blocks, found by block number. A lookup divides the data row by the
 * block size, reads the block by key if it is not held, and stamps it with a rising clock that
 * decides which block goes first.
 */
#include "inventory/RowWindow.h"
#include "inventory/SqlStatement.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace brn {

void RowWindow::reset(const QString &table, int fieldCount)
{
    m_table = table;
    m_fieldCount = fieldCount;
    // Held rows have the old table's content and column count.
    clear();
}

void RowWindow::clear()
{
    m_blocks.clear();
}

RowWindow::Block &RowWindow::fetch(const Connection &connection, const std::vector<qint64> &keys,
                                   const std::vector<bool> &keyless, int block)
{
    // Making room before the new block is added keeps at most 16 blocks, or 2048 rows.
    if (int(m_blocks.size()) >= KeptBlocks) {
        const auto oldest = std::min_element(m_blocks.begin(), m_blocks.end(), [](const auto &a, const auto &b) {
            return a.second.lastUse < b.second.lastUse;
        });
        m_blocks.erase(oldest);
    }
    const int first = block * BlockRows;
    // The last block may be short: with 300 keys, block 2 starts at 256 and has 44 rows. Past the
    // end the count is negative, taken as 0 below.
    const int count = std::min(BlockRows, int(keys.size()) - first);
    Block fetched;
    // Every row starts as Nulls, so one whose key finds no record simply stays that way.
    fetched.rows.assign(std::max(count, 0), Row(m_fieldCount));
    // The query returns rows in no promised order, so each finds its slot by its rowid.
    QHash<qint64, int> slotOfKey;
    slotOfKey.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i)
        if (keyless.empty() || !keyless[std::size_t(first + i)])
            slotOfKey.insert(keys[std::size_t(first + i)], i);
    if (!slotOfKey.isEmpty()) {
        // Quotes in the table name are doubled to stay inside the identifier.
        const QString sql = QStringLiteral("SELECT rowid, * FROM \"%1\" WHERE rowid IN (%2)")
                                .arg(QString(m_table).replace(u'"', QStringLiteral("\"\"")),
                                     QStringList(slotOfKey.size(), QStringLiteral("?")).join(u','));
        SqlStatement query(connection, sql);
        int bound = 0;
        for (auto it = slotOfKey.cbegin(); it != slotOfKey.cend(); ++it)
            query.bind(bound++, it.key());
        query.query();
        // Column 0 is the rowid, so field c is read from column c + 1.
        const int columns = std::min(m_fieldCount, query.columnCount() - 1);
        while (query.next()) {
            const int slot = slotOfKey.value(query.integer(0), -1);
            if (slot < 0)
                continue;
            Row &row = fetched.rows[slot];
            for (int c = 0; c < columns; ++c)
                row[c] = query.value(c + 1);
        }
    }
    return m_blocks[block] = std::move(fetched);
}

const RowWindow::Row &RowWindow::row(const Connection &connection, const std::vector<qint64> &keys,
                                     const std::vector<bool> &keyless, int dataRow)
{
    const int block = dataRow / BlockRows;
    auto it = m_blocks.find(block);
    Block &held = it != m_blocks.end() ? it->second : fetch(connection, keys, keyless, block);
    held.lastUse = ++m_clock;
    // Data row 300 is slot 44 of block 2; a slot past a short block throws.
    return held.rows.at(dataRow - block * BlockRows);
}

RowWindow::Row *RowWindow::held(int dataRow)
{
    // Neither reads the block nor counts as a use of it.
    const int block = dataRow / BlockRows;
    const auto it = m_blocks.find(block);
    if (it == m_blocks.end())
        return nullptr;
    const int slot = dataRow - block * BlockRows;
    return slot < int(it->second.rows.size()) ? &it->second.rows[slot] : nullptr;
}

void RowWindow::forget(int dataRow)
{
    m_blocks.erase(dataRow / BlockRows);
}

}
