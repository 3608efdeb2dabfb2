/*
 * Turns an engine-folder setting into an absolute folder and a folder into the file URL of a local
 * page; both are string work without stored state, and neither checks that the folder or page
 * exists.
 */
#include "web/trident/TridentPaths.h"

#include "framework/hostaccess/FactoryLocation.h"

#include <windows.h>

namespace Kavio {

std::wstring ResolveEngineFolder(const wchar_t* setting)
{
    std::wstring folder = setting ? setting : L"";
    if (IsBlank(folder.c_str()))
        folder = L".";
    if (IsRelativePath(folder.c_str())) {
        const wchar_t* exe = GetExeDirectory();
        if (!*exe)
            return std::wstring();
        folder = std::wstring(exe) + L"\\" + folder;
    }
    wchar_t full[MAX_PATH];
    const DWORD length = GetFullPathNameW(folder.c_str(), MAX_PATH, full, nullptr);
    // When the buffer is too small the call returns the size it needs, so a result of MAX_PATH or
    // more means that full holds no path.
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    folder.assign(full, length);
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    return folder;
}

std::wstring ErrorPageUrl(const std::wstring& folder, const wchar_t* page)
{
    std::wstring url = L"file:///";
    for (wchar_t c : folder) {
        if (c == L'%')
            url += L"%25";
        else if (c == L'#')
            url += L"%23";
        else
            url += c;
    }
    return url + L"\\Data\\zel_ui\\web_load_failed\\" + page;
}

} // namespace Kavio
