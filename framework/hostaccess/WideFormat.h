// Wide formatting with the platform's wide rules: in these formats "%s" takes a
// wide string (as "%ls" does), "%d", "%u" and "%x" 32-bit integers.
#pragma once

#include <cstdarg>
#include <string>

namespace Kavio {

// Writes at most capacity - 1 characters and always terminates; longer output is
// cut. Nothing happens for a null output or a capacity below 1.
void FormatWideV(wchar_t* out, int capacity, const wchar_t* format, va_list args);
void FormatWide(wchar_t* out, int capacity, const wchar_t* format, ...);

// Replaces out with the whole formatted text, whatever its length, and returns
// it. out is left empty for a null format, a format the formatter refuses, or
// when memory runs out; nothing is thrown.
std::wstring& FormatWide(std::wstring& out, const wchar_t* format, ...);

} // namespace Kavio
