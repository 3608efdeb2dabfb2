// Calls an operation of a binary interface by its slot number, the way a host built
// with another compiler does: the object's first word points at its table of
// operations; every operation is thiscall (object in ECX, callee pops). The types
// are written here on purpose, independently of include/kavio/, so that a shifted
// slot in an interface header fails the test instead of moving with it.
#pragma once

namespace kvltest {

template <class Result, class... Args>
Result CallSlot(void* object, int slot, Args... args)
{
    using Operation = Result(__attribute__((thiscall)) *)(void*, Args...);
    void* const* table = *static_cast<void* const* const*>(object);
    return reinterpret_cast<Operation>(table[slot])(object, args...);
}

// The address in slot `slot` of the object's table.
inline void* SlotAddress(void* object, int slot)
{
    return (*static_cast<void* const* const*>(object))[slot];
}

} // namespace kvltest
