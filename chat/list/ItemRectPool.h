// The row records of the virtual list and the pool that owns them.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace Kavio {

struct IControl;

// One row: the view attached to it and, in variable-height mode, its height
// cache: the height the adapter gave for `width`. A new or cleared record has
// no view, height 0 and width 0 (never measured). The row's rectangle is not
// stored: it is {0, top, width, top + height} in the list's content, shifted
// by the scroll offset of the pass that placed the rows (CSimpleList).
struct ItemRect {
    IControl* view = nullptr;
    int height = 0;
    int width = 0;
};

// Owns every record ever taken, in blocks, and a first-in first-out queue of
// the free ones. Records are freed only with the pool, all at once.
class ItemRectPool {
public:
    ItemRectPool() = default;
    ItemRectPool(const ItemRectPool&) = delete;
    ItemRectPool& operator=(const ItemRectPool&) = delete;

    // The front of the free queue, else a new record. Throws when memory runs
    // out; the pool is unchanged then.
    ItemRect* Take();
    // Queues the record as free; a null record, or any while the pool owns
    // none, is ignored.
    void Give(ItemRect* record) noexcept;
    // Every owned record is free again, queued in allocation order.
    void Reset() noexcept;
    std::size_t OwnedCount() const { return m_owned; }
    std::size_t FreeCount() const { return m_free.size(); }

private:
    static constexpr std::size_t kBlockSize = 1024;

    std::vector<std::unique_ptr<ItemRect[]>> m_blocks;
    std::size_t m_owned = 0; // records handed out of the blocks so far
    std::deque<ItemRect*> m_free;
};

} // namespace Kavio
