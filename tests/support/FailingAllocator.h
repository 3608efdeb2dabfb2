// A replacement of the program's operator new that can be told to fail. Link the
// object library kvl_failing_allocator into a test program to use it.
#pragma once

namespace kvltest {

// The n-th allocation of the calling thread from now on throws std::bad_alloc
// (other threads, such as a debug monitor's, are not affected); 0 never fails.
void FailAllocation(int n);

} // namespace kvltest
