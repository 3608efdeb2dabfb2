#include "framework/hostaccess/HostLog.h"

#include "framework/hostaccess/HostServiceLookup.h"
#include "framework/hostaccess/WideFormat.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

namespace Kavio {

IHostLogger* GetHostLogger()
{
    IHostServices* services = GetHostServices();
    return services ? services->GetLogger() : nullptr;
}

IScriptDispatcher* GetHostScriptDispatcher()
{
    IHostServices* services = GetHostServices();
    return services ? services->GetScriptDispatcher() : nullptr;
}

void ControlLogFormat(int level, const wchar_t* format, ...)
{
    wchar_t text[512] = {};
    va_list args;
    va_start(args, format);
    FormatWideV(text, 512, format, args);
    va_end(args);
    if (IHostLogger* logger = GetHostLogger())
        logger->Log(text, level);
}

std::wstring Utf8ToWide(const char* text, int bytes)
{
    if (!text)
        return std::wstring();
    if (bytes == -1)
        bytes = static_cast<int>(std::strlen(text));
    if (bytes <= 0)
        return std::wstring();
    int count = MultiByteToWideChar(CP_UTF8, 0, text, bytes, nullptr, 0);
    if (count <= 0)
        return std::wstring();
    std::wstring result(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, bytes, &result[0], count);
    return result;
}

std::string WideToUtf8(const wchar_t* text, int chars)
{
    if (!text)
        return std::string();
    if (chars == -1)
        chars = static_cast<int>(std::wcslen(text));
    if (chars <= 0)
        return std::string();
    int count = WideCharToMultiByte(CP_UTF8, 0, text, chars, nullptr, 0, nullptr, nullptr);
    if (count <= 0)
        return std::string();
    std::string result(static_cast<size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, chars, &result[0], count, nullptr, nullptr);
    return result;
}

} // namespace Kavio
