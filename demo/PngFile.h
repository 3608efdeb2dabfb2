// Writes a host surface (top-down 32-bpp BGRA) as an 8-bit RGB PNG file.
#pragma once

#include <kavio/Canvas.h>

#include <string>

namespace kvldemo {

// False, with `error` set, when the file cannot be written.
bool WritePng(Kavio::IUICanvas& surface, const std::wstring& path, std::string* error);

} // namespace kvldemo
