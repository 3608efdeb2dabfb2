// Pictures the tests hand to controls as files.
#pragma once

#include <windows.h>

#include <string>

namespace kvltest {

// A 24-bit picture of one colour in the temporary folder; answers its path.
std::wstring WriteBitmap(const wchar_t* name, int width, int height, COLORREF color);

} // namespace kvltest
