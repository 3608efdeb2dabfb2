// Calls an object's operation by its position in a vtable, with a function
// type written here rather than taken from the interface headers, so a
// shifted slot in a header fails the test that uses it.
#pragma once

#include <cstddef>

template <class R, class... A>
R CallSlot(void* object, int slot, A... args)
{
    using Fn = R(__attribute__((thiscall)) *)(void*, A...);
    void** table = *static_cast<void***>(object);
    return reinterpret_cast<Fn>(table[slot])(object, args...);
}

// The same through the table at byte offset `offset` of the object (a
// second base's table).
template <class R, class... A>
R CallSlotAt(void* object, std::ptrdiff_t offset, int slot, A... args)
{
    return CallSlot<R, A...>(static_cast<char*>(object) + offset, slot, args...);
}
