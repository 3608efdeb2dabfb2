#include "tests/policy/standin/KeyWatch.h"

#include <cstring>
#include <cwchar>
#include <set>

namespace gpostandin {

namespace {

using OpenKeyFn = LONG(WINAPI*)(HKEY, LPCWSTR, DWORD, REGSAM, PHKEY);
using CloseKeyFn = LONG(WINAPI*)(HKEY);

OpenKeyFn g_openKey = ::RegOpenKeyExW;
CloseKeyFn g_closeKey = ::RegCloseKey;
bool g_installed = false;
std::set<HKEY> g_watched;
std::vector<GpoKeyOpen> g_opens;

LONG WINAPI RecordOpenKey(HKEY parent, LPCWSTR subkey, DWORD options, REGSAM access, PHKEY result)
{
    const LONG status = g_openKey(parent, subkey, options, access, result);
    if (g_watched.count(parent)) {
        GpoKeyOpen open = {};
        open.access = access;
        open.status = status;
        if (subkey)
            wcsncpy(open.subkey, subkey, sizeof open.subkey / sizeof open.subkey[0] - 1);
        g_opens.push_back(open);
        if (status == ERROR_SUCCESS)
            g_watched.insert(*result);
    }
    return status;
}

LONG WINAPI RecordCloseKey(HKEY key)
{
    g_watched.erase(key);
    return g_closeKey(key);
}

// Points every import slot of module for dll!function at replacement.
void PatchImport(HMODULE module, const char* dll, const char* function, void* replacement)
{
    BYTE* base = reinterpret_cast<BYTE*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress)
        return;
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name; ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), dll) != 0 || !entry->OriginalFirstThunk)
            continue;
        auto* name = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; name->u1.AddressOfData; ++name, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal))
                continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0)
                continue;
            DWORD protection = 0;
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &protection);
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &protection);
        }
    }
}

} // namespace

void WatchKey(HKEY key)
{
    if (!g_installed) {
        HMODULE executable = GetModuleHandleW(nullptr);
        PatchImport(executable, "advapi32.dll", "RegOpenKeyExW", reinterpret_cast<void*>(&RecordOpenKey));
        PatchImport(executable, "advapi32.dll", "RegCloseKey", reinterpret_cast<void*>(&RecordCloseKey));
        g_installed = true;
    }
    g_watched.insert(key);
}

void ClearWatch()
{
    g_watched.clear();
    g_opens.clear();
}

int WatchedKeyCount()
{
    return static_cast<int>(g_watched.size());
}

const std::vector<GpoKeyOpen>& KeyOpens()
{
    return g_opens;
}

} // namespace gpostandin
