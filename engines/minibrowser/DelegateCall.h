// Calls into a delegate with the stack pointer checked across the call, as
// the test programs call slots: a delegate slot that pops more or fewer
// argument bytes than the server pushed (a slot declared with the wrong
// arguments, a shifted slot, a slot of the wrong convention) is recorded as
// an unexpected call instead of corrupting the stack.
#pragma once

#include <engines/minibrowser/MiniBrowserDelegate.h>

#include <initializer_list>

namespace MbShell {

// Slot `slot` of the delegate: IUnknown's slots 0-2 as COM calls, every
// later slot as thiscall. The answer is EAX.
DWORD CallDelegate(MiniBrowser::IMiniBrowserDelegate* delegate, int slot, std::initializer_list<DWORD> args);

inline DWORD Word(const void* p)
{
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(p));
}

} // namespace MbShell
