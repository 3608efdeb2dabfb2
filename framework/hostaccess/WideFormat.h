// Bounded wide formatting with the platform's wide rules: in these formats "%s"
// takes a wide string (as "%ls" does), "%d", "%u" and "%x" 32-bit integers.
#pragma once

#include <cstdarg>

namespace Kavio {

// Writes at most capacity - 1 characters and always terminates; longer output is
// cut. Nothing happens for a null output or a capacity below 1.
void FormatWideV(wchar_t* out, int capacity, const wchar_t* format, va_list args);
void FormatWide(wchar_t* out, int capacity, const wchar_t* format, ...);

} // namespace Kavio
