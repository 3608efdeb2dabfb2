#include "engines/minibrowser/DelegateCall.h"

#include "host/log/CallLog.h"

#include <cstdint>
#include <vector>

// The stack-checking call thunk of the test support (tests/support/SlotCall.cpp):
// pushes words[count - 1] .. words[0], loads ECX, calls fn and stores in
// *popped the bytes by which the callee moved ESP up.
extern "C" std::uint64_t kvltest_call_checked(const void* fn, void* ecx, const std::uint32_t* words, int count,
                                              int* popped);

namespace MbShell {

DWORD CallDelegate(MiniBrowser::IMiniBrowserDelegate* delegate, int slot, std::initializer_list<DWORD> args)
{
    const bool com = slot < 3;
    std::vector<std::uint32_t> words;
    words.reserve(args.size() + 1);
    if (com)
        words.push_back(Word(delegate));
    words.insert(words.end(), args.begin(), args.end());
    const void* function = (*reinterpret_cast<void* const* const*>(delegate))[slot];
    int popped = -1;
    const std::uint64_t result = kvltest_call_checked(function, com ? nullptr : delegate, words.data(),
                                                      static_cast<int>(words.size()), &popped);
    const int pushed = static_cast<int>(words.size()) * 4;
    if (popped != pushed) {
        KavioHost::LogCall(L"MiniBrowserServer",
                           L"StackMismatch(IMiniBrowserDelegate,%d): the callee popped %d bytes, %d were pushed", slot,
                           popped, pushed);
        KavioHost::LogUnexpected(L"IMiniBrowserDelegate", slot);
    }
    return static_cast<DWORD>(result);
}

} // namespace MbShell
