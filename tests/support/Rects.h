// Rectangle comparison for tests.
#pragma once

#include <windows.h>

namespace kvltest {

inline bool SameRect(RECT a, RECT b)
{
    return EqualRect(&a, &b) != 0;
}

} // namespace kvltest
