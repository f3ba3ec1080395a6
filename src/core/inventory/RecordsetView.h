#pragma once
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace brn {

// The data rows a recordset shows, by position. Unfiltered, unsorted and with no row
// deleted, position and data row are the same, and nothing is held: a large table then
// opens and clones without a list as long as the table.
class RecordsetView {
public:
    // Positions 0 to count - 1 show data rows 0 to count - 1.
    void showAll(int count)
    {
        m_rows.clear();
        m_rows.shrink_to_fit();
        m_all = count;
    }
    // The rows listed, in their order; they are filled by the caller.
    std::vector<int> &listed()
    {
        m_all = -1;
        return m_rows;
    }
    void clear() { showAll(0); }

    bool showsAll() const { return m_all >= 0; }
    int size() const { return m_all >= 0 ? m_all : int(m_rows.size()); }
    bool empty() const { return size() == 0; }
    int operator[](int position) const { return m_all >= 0 ? position : m_rows[std::size_t(position)]; }
    int at(int position) const
    {
        if (m_all < 0)
            return m_rows.at(std::size_t(position));
        if (position < 0 || position >= m_all)
            throw std::out_of_range("no row at this position");
        return position;
    }
    int front() const { return (*this)[0]; }
    // Position of a data row, or -1 when it is not shown.
    int positionOf(int dataRow) const
    {
        if (m_all >= 0)
            return dataRow >= 0 && dataRow < m_all ? dataRow : -1;
        const auto it = std::find(m_rows.begin(), m_rows.end(), dataRow);
        return it == m_rows.end() ? -1 : int(it - m_rows.begin());
    }

private:
    std::vector<int> m_rows;
    int m_all = 0;   // -1: the positions are those listed
};

}
