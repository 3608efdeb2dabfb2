#include "chat/list/RowHeights.h"

namespace Kavio {

long long RowHeights::Top(std::size_t row) const
{
    long long sum = 0;
    for (std::size_t i = row; i > 0; i &= i - 1)
        sum += m_tree[i - 1];
    return sum;
}

long long RowHeights::LastTopBelow(long long y) const
{
    if (y <= 0)
        return -1;
    const std::size_t n = m_tree.size();
    std::size_t step = 1;
    while (step <= n / 2)
        step <<= 1;
    // Walks down the implicit tree: `pos` rows are known to sum below y.
    std::size_t pos = 0;
    long long rest = y;
    for (; step > 0; step >>= 1) {
        if (pos + step <= n && m_tree[pos + step - 1] < rest) {
            pos += step;
            rest -= m_tree[pos - 1];
        }
    }
    return static_cast<long long>(pos);
}

void RowHeights::PushBack(int h)
{
    const std::size_t i = m_tree.size();
    // The new node sums the rows (i & (i + 1)) .. i: its own height and the
    // rows before it in that range.
    const long long covered = Top(i) - Top(i & (i + 1));
    m_tree.push_back(h + covered);
    m_total += h;
}

void RowHeights::Truncate(std::size_t rows)
{
    if (rows >= m_tree.size())
        return;
    m_tree.resize(rows);
    m_total = Top(rows);
}

void RowHeights::Add(std::size_t row, int delta)
{
    for (std::size_t i = row; i < m_tree.size(); i |= i + 1)
        m_tree[i] += delta;
    m_total += delta;
}

void RowHeights::Clear()
{
    m_tree.clear();
    m_total = 0;
}

} // namespace Kavio
