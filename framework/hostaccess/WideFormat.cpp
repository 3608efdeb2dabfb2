#include "framework/hostaccess/WideFormat.h"

#include <cstdio>

namespace Kavio {

void FormatWideV(wchar_t* out, int capacity, const wchar_t* format, va_list args)
{
    if (!out || capacity < 1)
        return;
    out[0] = L'\0';
    if (!format || capacity == 1)
        return;
    // msvcrt's formatter, not mingw's: only it reads "%s" in a wide format as a
    // wide string. It leaves the buffer unterminated when the output is cut.
    _vsnwprintf(out, static_cast<size_t>(capacity - 1), format, args);
    out[capacity - 1] = L'\0';
}

void FormatWide(wchar_t* out, int capacity, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatWideV(out, capacity, format, args);
    va_end(args);
}

} // namespace Kavio
