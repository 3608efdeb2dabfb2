// Colour texts of property values: "COLOR:RGB:r,g,b;" with decimal components
// 0-255, or "COLOR:0xrrggbb;" with exactly six hexadecimal digits. The closing
// ";" may be left out; anything else around the value makes the text invalid.
#pragma once

#include <windows.h>

namespace KavioHost {

bool ParseColorText(const wchar_t* text, COLORREF* color);

} // namespace KavioHost
