// Exports of the stand-in factory module (its test switches), found by name in
// the loaded KavFact.dll: test programs never link it.
#pragma once

#include <windows.h>

namespace kvltest {

// Null while KavFact.dll is not loaded or lacks the export.
template <class Proc>
Proc FactoryExport(const char* name)
{
    HMODULE module = GetModuleHandleW(L"KavFact.dll");
    return module ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

} // namespace kvltest
