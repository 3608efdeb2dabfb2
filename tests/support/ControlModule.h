// The set-up a host gives its control module before it makes controls.
#pragma once

#include <windows.h>

namespace kvltest {

// Hands `library` the factory module (SetFactoryHandle) and allows releases
// (KavioSetDllSafe(1)). False, with neither called, when either export is
// missing.
bool HandOverFactory(HMODULE library, HMODULE factory);

} // namespace kvltest
