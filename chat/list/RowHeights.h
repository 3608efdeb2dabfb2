// The cumulative row heights of a virtual list: a Fenwick tree over the rows'
// heights, so that a row's top, the content height and the row at a given
// offset cost O(log rows), and appending a row or changing one height costs
// O(log rows) too. Heights are never negative.
#pragma once

#include <cstddef>
#include <vector>

namespace Kavio {

class RowHeights {
public:
    std::size_t Size() const { return m_tree.size(); }
    long long Total() const { return m_total; }
    // Sum of the heights of rows [0, row); row may be Size().
    long long Top(std::size_t row) const;
    // The largest p in [0, Size()] with Top(p) < y; -1 when y <= 0.
    long long LastTopBelow(long long y) const;

    // Capacity for `rows` rows (growing geometrically), so that the
    // operations below do not allocate.
    void Reserve(std::size_t rows)
    {
        if (m_tree.capacity() < rows)
            m_tree.reserve(rows > m_tree.capacity() * 2 ? rows : m_tree.capacity() * 2);
    }
    // Appends a row of height h (capacity reserved or not: may throw then).
    void PushBack(int h);
    // Drops the rows from `rows` on; the tree of the others stays valid.
    void Truncate(std::size_t rows);
    void Add(std::size_t row, int delta);
    // Rebuilds from the heights of `rows` rows, height(i) giving row i's.
    template <class Height>
    void Assign(std::size_t rows, Height&& height)
    {
        m_tree.assign(rows, 0);
        m_total = 0;
        for (std::size_t i = 0; i < rows; ++i) {
            const int h = height(i);
            m_tree[i] += h;
            m_total += h;
            const std::size_t parent = i | (i + 1);
            if (parent < rows)
                m_tree[parent] += m_tree[i];
        }
    }
    void Clear();

private:
    // Zero-based: m_tree[i] sums the rows (i & (i + 1)) .. i.
    std::vector<long long> m_tree;
    long long m_total = 0;
};

} // namespace Kavio
