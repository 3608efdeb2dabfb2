// The host logger and script dispatcher of the host's service object, the shared
// way to log into the host, and the UTF-8 conversions of the script boundary.
// Nothing here caches: each call asks the service object again.
#pragma once

#include <kavio/HostServices.h>

#include <string>

namespace Kavio {

// Null when there is no host service object.
IHostLogger* GetHostLogger();
IScriptDispatcher* GetHostScriptDispatcher();

// Formats into at most 511 characters (longer output is cut) and hands the text
// with the level, unchanged, to the host logger; nothing without one. In the
// format "%s" takes a wide string. Outside text goes in as an argument of "%s",
// never as the format.
void ControlLogFormat(int level, const wchar_t* format, ...);

// bytes / chars of -1: up to the terminating zero. Null or a length of 0 gives
// an empty string; invalid input decodes to U+FFFD.
std::wstring Utf8ToWide(const char* text, int bytes);
std::string WideToUtf8(const wchar_t* text, int chars);

} // namespace Kavio
