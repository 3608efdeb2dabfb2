#include "tests/support/ControlModule.h"

namespace kvltest {

bool HandOverFactory(HMODULE library, HMODULE factory)
{
    using SetFactoryHandleFn = HMODULE (*)(HMODULE);
    using SetDllSafeFn = int (*)(int);
    auto setFactory = reinterpret_cast<SetFactoryHandleFn>(
        reinterpret_cast<void*>(GetProcAddress(library, "SetFactoryHandle")));
    auto setSafe = reinterpret_cast<SetDllSafeFn>(reinterpret_cast<void*>(GetProcAddress(library, "KavioSetDllSafe")));
    if (!setFactory || !setSafe)
        return false;
    setFactory(factory);
    setSafe(1);
    return true;
}

} // namespace kvltest
