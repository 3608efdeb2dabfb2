// The most heap the program held at once over a stretch of code. Link the
// object library kvl_allocation_meter into a test program to use it: it wraps
// the C runtime's malloc, calloc, realloc and free at link time, so every
// allocation of the program's own code counts, the third-party decoders' and
// operator new's included.
#pragma once

#include <cstdint>

namespace kvltest {

class AllocationPeak {
public:
    // Measures from what the program holds now. One meter at a time.
    AllocationPeak();
    AllocationPeak(const AllocationPeak&) = delete;
    AllocationPeak& operator=(const AllocationPeak&) = delete;

    // The most bytes held at once since construction, above what was held then.
    int64_t Bytes() const;

private:
    int64_t m_start;
};

} // namespace kvltest
