// The list a host hands to core slot 61 (CopyLayerList), built and read word by word
// in the host compiler's layout, independently of include/kavio/: the list is two
// words {head node, count}; the head is a sentinel node; a node is five words
// {next, prev, layer, x, y}. Nodes come from and go back to the process heap.
// A header whose layout drifts from this fails the tests that use it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kvltest {

struct HostLayerEntry {
    void* layer;
    int x;
    int y;
    bool operator==(const HostLayerEntry& other) const
    {
        return layer == other.layer && x == other.x && y == other.y;
    }
};

class HostLayerList {
public:
    HostLayerList() : m_head(NewNode())
    {
        m_head[kNext] = Word(m_head);
        m_head[kPrev] = Word(m_head);
        m_list[0] = Word(m_head);
        m_list[1] = 0;
    }
    ~HostLayerList()
    {
        std::uint32_t* node = Node(m_head[kNext]);
        while (node && node != m_head) {
            std::uint32_t* next = Node(node[kNext]);
            HeapFree(GetProcessHeap(), 0, node);
            node = next;
        }
        HeapFree(GetProcessHeap(), 0, m_head);
    }
    HostLayerList(const HostLayerList&) = delete;
    HostLayerList& operator=(const HostLayerList&) = delete;

    // What a slot receives: the address of the two list words.
    void* Address() { return m_list; }

    // Appends an entry the way the host's own list does.
    void PushBack(HostLayerEntry entry)
    {
        std::uint32_t* node = NewNode();
        std::uint32_t* last = Node(m_head[kPrev]);
        node[kNext] = Word(m_head);
        node[kPrev] = Word(last);
        node[kLayer] = Word(entry.layer);
        node[kX] = static_cast<std::uint32_t>(entry.x);
        node[kY] = static_cast<std::uint32_t>(entry.y);
        last[kNext] = Word(node);
        m_head[kPrev] = Word(node);
        ++m_list[1];
    }

    // The entries from the head on; a broken back link or a count that differs from
    // the nodes fails the test.
    std::vector<HostLayerEntry> Entries() const
    {
        std::vector<HostLayerEntry> entries;
        const std::uint32_t* previous = m_head;
        for (const std::uint32_t* node = Node(m_head[kNext]); node != m_head; node = Node(node[kNext])) {
            EXPECT_EQ(Node(node[kPrev]), previous) << "back link of node " << entries.size();
            entries.push_back({reinterpret_cast<void*>(static_cast<std::uintptr_t>(node[kLayer])),
                               static_cast<int>(node[kX]), static_cast<int>(node[kY])});
            previous = node;
            if (entries.size() > 1000) {
                ADD_FAILURE() << "the list does not come back to its head";
                break;
            }
        }
        EXPECT_EQ(Node(m_head[kPrev]), previous) << "the head's prev is not the last node";
        EXPECT_EQ(m_list[1], entries.size()) << "the count differs from the nodes";
        EXPECT_EQ(Node(m_list[0]), m_head) << "the head node was replaced";
        return entries;
    }

private:
    enum { kNext, kPrev, kLayer, kX, kY, kNodeWords };

    static std::uint32_t* NewNode()
    {
        return static_cast<std::uint32_t*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, kNodeWords * 4));
    }
    static std::uint32_t Word(const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }
    static std::uint32_t* Node(std::uint32_t word)
    {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uintptr_t>(word));
    }

    std::uint32_t* m_head;
    std::uint32_t m_list[2];
};

} // namespace kvltest
