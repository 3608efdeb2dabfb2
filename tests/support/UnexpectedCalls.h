// Every test program that links the stand-in host fails each test in which
// the host recorded an unexpected call (a reserved slot, or an operation the
// stand-in does not offer: KavioHost::LogUnexpected), whatever the test
// checks itself. The check is installed by the build (tests/support's
// CMakeLists.txt); no test needs to remember it.
#pragma once

namespace kvltest {

// Declares that the running test makes exactly `count` unexpected calls on
// purpose (it tests the recording itself); the check then fails the test when
// the host recorded any other number.
void ExpectUnexpectedCalls(int count);

} // namespace kvltest
