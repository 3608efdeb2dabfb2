#include "framework/hostaccess/WideFormat.h"

#include <cstdio>
#include <stdexcept>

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

std::wstring& FormatWide(std::wstring& out, const wchar_t* format, ...)
{
    // Formatted apart and swapped in: an argument may be out's own text.
    std::wstring text;
    if (format) {
        va_list args;
        va_start(args, format);
        va_list counting;
        va_copy(counting, args);
        // msvcrt's counting formatter, for the same "%s" rule as above.
        const int length = _vscwprintf(format, counting);
        va_end(counting);
        if (length > 0) {
            try {
                text.resize(static_cast<size_t>(length) + 1);
                _vsnwprintf(&text[0], text.size(), format, args);
                text.resize(static_cast<size_t>(length));
            } catch (const std::exception&) {
                text.clear();
            }
        }
        va_end(args);
    }
    out.swap(text);
    return out;
}

} // namespace Kavio
