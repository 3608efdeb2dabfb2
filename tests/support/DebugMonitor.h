// The tests' debugger-output monitor is the stand-in host's
// (host/debug/DebugMonitor.h). Only one may run on the machine at a time:
// tests that create one must carry the ctest property RESOURCE_LOCK kvl_dbwin
// (use kvl_uses_debug_monitor(<test>) from tests/support/CMakeLists.txt).
// Create one monitor per test (or fixture):
//
//     DebugMonitor monitor;                 // capturing from here on
//     CallSomething();
//     EXPECT_EQ(monitor.Take(), (std::vector<std::string>{"first\n", "second"}));
#pragma once

#include "host/debug/DebugMonitor.h"

namespace kvltest {

using KavioHost::DebugMonitor;

} // namespace kvltest
