// Reading the stand-in host's call log in tests.
#pragma once

#include <string>
#include <vector>

namespace kvltest {

// The entries that begin with one of `prefixes`, in order; every entry when
// no prefix is given.
std::vector<std::wstring> CallLogEntries(const std::vector<std::wstring>& prefixes = {});

// The same, then the log is cleared: each call sees only what came after the
// previous one.
std::vector<std::wstring> TakeCallLog(const std::vector<std::wstring>& prefixes = {});

// An object's address as the host's log prints it: 0x%08X.
std::wstring Hex(const void* p);

} // namespace kvltest
