// Process helpers for tests.
//
// ExeDirectory(): the folder of the running test program, without a trailing
// backslash; KVLCustom.dll and the other binaries sit beside it.
//
// RunThisTestInChild("Suite.DISABLED_Name"): runs one test of this same program in
// a fresh child process (a disabled test, so that the normal run skips it) and
// returns the child's exit code, 0 when the test passed. Use it for scenarios that
// need process-wide state fresh (the creator table, the DLL-safe flag).
//
// RunThisTestUnderDebugger(...): the same with this process as the child's
// debugger; returns the number of breakpoints the child hit after its start, or -1
// when the child could not be run or its test failed.
#pragma once

#include <string>

namespace kvltest {

std::wstring ExeDirectory();
int RunThisTestInChild(const std::string& testName);
// The same from a copy of this program at `program`, in the current folder
// `currentFolder`.
int RunThisTestInChild(const std::string& testName, const std::wstring& program, const std::wstring& currentFolder);
int RunThisTestUnderDebugger(const std::string& testName);

} // namespace kvltest
