// Colour texts of property values: "COLOR:RGB:r,g,b;" with decimal components
// 0-255, or "COLOR:0xrrggbb;" with exactly six hexadecimal digits. The closing
// ";" may be left out; anything else around the value makes the text invalid.
// Shared by the host parts and the host's own controls.
#pragma once

#include <windows.h>

#include "host/log/HostExport.h"

namespace KavioHost {

KAVIOHOST_API bool ParseColorText(const wchar_t* text, COLORREF* color);

} // namespace KavioHost
