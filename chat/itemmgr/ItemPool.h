// The pool of one kind of chat item: every item ever made (owned, freed only
// with the pool) and a first-in first-out queue of the free ones.
#pragma once

#include <deque>
#include <memory>
#include <new>
#include <vector>

namespace Kavio {

template <class Item>
class TItemPool {
public:
    TItemPool() = default;
    TItemPool(const TItemPool&) = delete;
    TItemPool& operator=(const TItemPool&) = delete;

    // The front of the free queue, else a new item; null when memory runs out
    // (the pool is unchanged then).
    Item* Take() noexcept
    {
        if (!m_free.empty()) {
            Item* item = m_free.front();
            m_free.pop_front();
            return item;
        }
        try {
            m_all.reserve(m_all.size() + 1);
            m_all.push_back(std::make_unique<Item>());
            return m_all.back().get();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    // Queues the item as free; a null item, or any while the pool owns none,
    // is ignored. Throws when memory runs out (the queue is unchanged then).
    void GiveBack(Item* item)
    {
        if (item && !m_all.empty())
            m_free.push_back(item);
    }
    // Every item is free again, queued in the order it was made.
    void ResetAll()
    {
        m_free.clear();
        for (const std::unique_ptr<Item>& item : m_all)
            m_free.push_back(item.get());
    }
    // Deletes every item.
    void Destroy() noexcept
    {
        m_free.clear();
        m_all.clear();
    }

    std::size_t OwnedCount() const { return m_all.size(); }
    std::size_t FreeCount() const { return m_free.size(); }

private:
    std::vector<std::unique_ptr<Item>> m_all;
    std::deque<Item*> m_free;
};

} // namespace Kavio
