// Calls an interface slot by its index in the object's vtable, with a function-pointer
// type built from the argument types given: tests written against the slot table, not
// against the library's interface headers.
#pragma once

template <class R, class... Args> R CallSlot(void* object, int slot, Args... args)
{
    using Fn = R(__attribute__((thiscall)) *)(void*, Args...);
    void** table = *static_cast<void***>(object);
    return reinterpret_cast<Fn>(table[slot])(object, args...);
}
