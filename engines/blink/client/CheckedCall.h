// Calls into the host's code (the advised sink, the registered script
// methods) with the stack pointer checked across the call, as the test
// programs call slots: a callee that pops more or fewer argument bytes than
// its caller pushed (a slot declared with the wrong arguments, a shifted
// slot) is recorded as an unexpected call instead of corrupting the stack.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace ZrClient {

// Slot `slot` of a COM object (stdcall; the object is the first argument).
DWORD CallComSlot(void* object, int slot, const wchar_t* interfaceName, std::initializer_list<DWORD> args);
// A plain stdcall function.
void CallStdFunction(const void* function, const wchar_t* what, std::initializer_list<DWORD> args);

inline DWORD Word(const void* p)
{
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(p));
}

} // namespace ZrClient
