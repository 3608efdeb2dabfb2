#include "tests/support/CallLogTools.h"

#include "host/log/CallLog.h"

#include <windows.h>

#include <cwchar>

namespace kvltest {

std::vector<std::wstring> CallLogEntries(const std::vector<std::wstring>& prefixes)
{
    std::vector<std::wstring> entries;
    for (int i = 0; i < KavioHost::CallLogSize(); ++i) {
        const std::wstring entry = KavioHost::CallLogEntry(i);
        bool keep = prefixes.empty();
        for (const std::wstring& prefix : prefixes)
            keep = keep || entry.compare(0, prefix.size(), prefix) == 0;
        if (keep)
            entries.push_back(entry);
    }
    return entries;
}

std::vector<std::wstring> TakeCallLog(const std::vector<std::wstring>& prefixes)
{
    std::vector<std::wstring> entries = CallLogEntries(prefixes);
    KavioHost::ClearCallLog();
    return entries;
}

std::wstring Hex(const void* p)
{
    wchar_t text[16];
    swprintf(text, 16, L"0x%08X", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(p)));
    return text;
}

} // namespace kvltest
