#include "host/log/CallLog.h"

#include <windows.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

namespace KavioHost {

namespace {

// A deque keeps earlier entries' storage in place while later ones are added,
// so a pointer from CallLogEntry stays valid until ClearCallLog.
struct Log {
    std::mutex lock;
    std::deque<std::wstring> entries;
};

Log& TheLog()
{
    static Log log;
    return log;
}

std::atomic<int> g_unexpectedCalls{0};

void Append(const wchar_t* text) noexcept
{
    try {
        Log& log = TheLog();
        std::lock_guard<std::mutex> guard(log.lock);
        log.entries.emplace_back(text);
    } catch (...) {
        // Out of memory: the entry is dropped.
    }
}

} // namespace

void LogCall(const wchar_t* object, const wchar_t* format, ...) noexcept
{
    wchar_t text[512];
    int used = _snwprintf(text, 511, L"%ls.", object ? object : L"?");
    if (used < 0)
        used = 0;
    text[511] = L'\0';
    if (format && used < 511) {
        va_list args;
        va_start(args, format);
        _vsnwprintf(text + used, 511 - used, format, args);
        va_end(args);
        text[511] = L'\0';
    }
    Append(text);
}

void LogUnexpected(const wchar_t* interfaceName, int slot) noexcept
{
    wchar_t text[512];
    _snwprintf(text, 511, L"unexpected call: %ls, %d", interfaceName ? interfaceName : L"?", slot);
    text[511] = L'\0';
    ++g_unexpectedCalls;
    Append(text);
}

int UnexpectedCallCount()
{
    return g_unexpectedCalls;
}

int CallLogSize()
{
    Log& log = TheLog();
    std::lock_guard<std::mutex> guard(log.lock);
    return static_cast<int>(log.entries.size());
}

const wchar_t* CallLogEntry(int index)
{
    Log& log = TheLog();
    std::lock_guard<std::mutex> guard(log.lock);
    if (index < 0 || index >= static_cast<int>(log.entries.size()))
        return nullptr;
    return log.entries[index].c_str();
}

void ClearCallLog()
{
    Log& log = TheLog();
    std::lock_guard<std::mutex> guard(log.lock);
    log.entries.clear();
}

} // namespace KavioHost
