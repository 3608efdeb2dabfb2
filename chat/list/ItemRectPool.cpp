/*
 * Hands out row records from fixed blocks, so their addresses stay valid as the pool grows, and
 * reuses returned ones first.
 */
#include "chat/list/ItemRectPool.h"

namespace Kavio {

ItemRect* ItemRectPool::Take()
{
    if (!m_free.empty()) {
        ItemRect* record = m_free.front();
        m_free.pop_front();
        return record;
    }
    // True when all blocks are full, including at the start (0 == 0 * 1024); the 1025th new record
    // opens the second block.
    if (m_owned == m_blocks.size() * kBlockSize) {
        m_blocks.reserve(m_blocks.size() + 1);
        m_blocks.push_back(std::make_unique<ItemRect[]>(kBlockSize));
    }
    ItemRect* record = &m_blocks.back()[m_owned % kBlockSize];
    ++m_owned;
    return record;
}

// A record that cannot be queued (out of memory) stays owned and unused.
void ItemRectPool::Give(ItemRect* record) noexcept
{
    if (!record || m_owned == 0)
        return;
    try {
        m_free.push_back(record);
    } catch (...) {
    }
}

void ItemRectPool::Reset() noexcept
{
    m_free.clear();
    try {
        for (std::size_t i = 0; i < m_owned; ++i)
            m_free.push_back(&m_blocks[i / kBlockSize][i % kBlockSize]);
    } catch (...) {
    }
}

} // namespace Kavio
