#include "framework/hostaccess/FactoryLocation.h"

#include "framework/registry/ModuleRegistry.h"

#include <algorithm>
#include <cwchar>

namespace Kavio {
namespace {

wchar_t g_exeDirectory[PathCapacity];

// Compares two settings files by their full path, ignoring case.
bool IsSameFile(const wchar_t* a, const wchar_t* b)
{
    wchar_t fullA[PathCapacity] = {};
    wchar_t fullB[PathCapacity] = {};
    DWORD lengthA = GetFullPathNameW(a, PathCapacity, fullA, nullptr);
    DWORD lengthB = GetFullPathNameW(b, PathCapacity, fullB, nullptr);
    if (lengthA == 0 || lengthA >= PathCapacity || lengthB == 0 || lengthB >= PathCapacity)
        return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
    return CompareStringOrdinal(fullA, -1, fullB, -1, TRUE) == CSTR_EQUAL;
}

} // namespace

HMODULE LoadFactoryModule(const wchar_t* settingsPath)
{
    if (HMODULE handedOver = GetFactoryModule())
        return handedOver;
    wchar_t iniFile[PathCapacity] = {};
    wchar_t modulePath[PathCapacity] = {};
    if (!ResolveIniPath(settingsPath, iniFile, PathCapacity))
        return nullptr;
    if (!ReadFactoryDllPath(iniFile, modulePath, PathCapacity))
        return nullptr;
    // The settings file is outside input: it may name only a local file, and the
    // module's own dependencies are taken from its folder, not the process's.
    if (!IsFullyQualifiedLocalPath(modulePath))
        return nullptr;
    // The altered search takes the module's folder up to the last backslash: a
    // "C:/fw/KavFact.dll" would leave the dependencies unfound, so the same
    // file is named with backslashes only.
    std::replace(modulePath, modulePath + wcslen(modulePath), L'/', L'\\');
    return LoadLibraryExW(modulePath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

IKavioComponentFactory* CreateFactoryComponent(HMODULE module, int componentId)
{
    FARPROC found = module ? GetProcAddress(module, "CreateComponent") : nullptr;
    if (!found) {
        RegistryDebugPrint(L"[Kavio_Error] Can't find CreateComponent().\n");
        return nullptr;
    }
    auto create = reinterpret_cast<FactoryCreateComponentProc>(reinterpret_cast<void*>(found));
    IKavioComponentFactory* factory = create(componentId, 0);
    if (!factory)
        RegistryDebugPrint(L"[Kavio_Error] CreateComponent(ComponentId=%u) return null.\n",
                           static_cast<unsigned>(componentId));
    return factory;
}

bool ResolveIniPath(const wchar_t* path, wchar_t* out, int capacity)
{
    wchar_t iniFile[PathCapacity] = {};
    bool placed;
    if (!path || !*path)
        placed = MakeExeRelativePath(L"Kavio.ini", iniFile, PathCapacity);
    else if (IsRelativePath(path))
        placed = MakeExeRelativePath(path, iniFile, PathCapacity);
    else
        placed = SafeCopy(iniFile, PathCapacity, path);
    return placed && FollowIniRedirect(iniFile, out, capacity);
}

bool FollowIniRedirect(const wchar_t* file, wchar_t* out, int capacity)
{
    wchar_t visited[MaxRedirectFiles][PathCapacity] = {};
    wchar_t current[PathCapacity] = {};
    if (!SafeCopy(current, PathCapacity, file))
        return false;
    for (int count = 0;; ++count) {
        for (int i = 0; i < count; ++i) {
            if (IsSameFile(visited[i], current))
                return false;
        }
        if (count == MaxRedirectFiles)
            return false;
        SafeCopy(visited[count], PathCapacity, current);

        wchar_t target[PathCapacity] = {};
        GetPrivateProfileStringW(L"Redirect", L"Path", L"", target, PathCapacity, current);
        if (IsBlank(target))
            return SafeCopy(out, capacity, current);
        if (IsRelativePath(target))
            return CombineWithFolderOf(current, target, out, capacity);
        SafeCopy(current, PathCapacity, target);
    }
}

bool ReadFactoryDllPath(const wchar_t* iniFile, wchar_t* out, int capacity)
{
    wchar_t name[PathCapacity] = {};
    ReadIniString(iniFile, L"361", L"DLL", nullptr, name, PathCapacity);
    if (IsRelativePath(name))
        return ResolveDefaultDllPath(iniFile, name, out, capacity);
    return SafeCopy(out, capacity, name);
}

bool ResolveDefaultDllPath(const wchar_t* iniFile, const wchar_t* name, wchar_t* out, int capacity)
{
    wchar_t notUseDefault[10] = {};
    ReadIniString(iniFile, L"361", L"NotUseDefaultDllPath", L"0", notUseDefault, 10);
    if (notUseDefault[0] == L'1')
        return CombineWithFolderOf(iniFile, name, out, capacity);

    wchar_t defaultFolder[PathCapacity] = {};
    GetPrivateProfileStringW(L"DefaultValue", L"DllPath", L"", defaultFolder, PathCapacity, iniFile);
    wchar_t joined[PathCapacity] = {};
    if (!JoinPath(defaultFolder, name, joined, PathCapacity))
        return false;
    if (!IsRelativePath(joined))
        return SafeCopy(out, capacity, joined);
    return CombineWithFolderOf(iniFile, joined, out, capacity);
}

void ReadIniString(const wchar_t* file, const wchar_t* section, const wchar_t* key,
                   const wchar_t* defaultText, wchar_t* out, int capacity)
{
    wchar_t value[1024] = {};
    GetPrivateProfileStringW(section, key, defaultText ? defaultText : L"", value, 1024, file);
    TrimBlanks(value, out, capacity);
}

void TrimBlanks(const wchar_t* text, wchar_t* out, int capacity)
{
    if (!out || capacity <= 0)
        return;
    out[0] = L'\0';
    if (!text)
        return;
    const wchar_t* first = text;
    while (*first && IsBlankChar(*first))
        ++first;
    size_t length;
    if (!*first) {
        first = text;
        length = wcslen(text);
    } else {
        const wchar_t* last = first + wcslen(first);
        while (IsBlankChar(last[-1]))
            --last;
        length = static_cast<size_t>(last - first);
    }
    if (length >= static_cast<size_t>(capacity))
        return;
    wmemcpy(out, first, length);
    out[length] = L'\0';
}

bool JoinPath(const wchar_t* folder, const wchar_t* name, wchar_t* out, int capacity)
{
    if (!out || capacity <= 0)
        return false;
    out[0] = L'\0';
    if (IsBlank(folder))
        return SafeCopy(out, capacity, name);
    return SafeAppend(out, capacity, folder) && SafeAppend(out, capacity, L"\\")
        && SafeAppend(out, capacity, name);
}

bool CombineWithFolderOf(const wchar_t* file, const wchar_t* name, wchar_t* out, int capacity)
{
    if (!file || !name || !out || capacity <= 0)
        return false;
    out[0] = L'\0';
    bool placed;
    if (const wchar_t* slash = FindLastSlash(file))
        placed = SafeCopyN(out, capacity, file, static_cast<int>(slash - file) + 1);
    else
        placed = SafeCopy(out, capacity, file) && SafeAppend(out, capacity, L"\\");
    return placed && SafeAppend(out, capacity, name);
}

bool MakeExeRelativePath(const wchar_t* name, wchar_t* out, int capacity)
{
    if (!name || !out || capacity < 2)
        return false;
    const wchar_t* folder = GetExeDirectory();
    if (!*folder)
        return false;
    wchar_t path[PathCapacity] = {};
    if (!SafeAppend(path, PathCapacity, folder) || !SafeAppend(path, PathCapacity, L"\\")
        || !SafeAppend(path, PathCapacity, name))
        return false;
    return SafeCopy(out, capacity, path);
}

const wchar_t* GetExeDirectory()
{
    if (g_exeDirectory[0])
        return g_exeDirectory;
    wchar_t image[PathCapacity] = {};
    // A result equal to the capacity is a name cut to fit, not a path.
    DWORD length = GetModuleFileNameW(nullptr, image, PathCapacity);
    if (length == 0 || length >= PathCapacity)
        return g_exeDirectory;
    wchar_t* slash = const_cast<wchar_t*>(FindLastChar(image, L'\\'));
    if (!slash)
        return g_exeDirectory;
    *slash = L'\0';
    SafeCopy(g_exeDirectory, PathCapacity, image);
    return g_exeDirectory;
}

bool IsRelativePath(const wchar_t* path)
{
    if (!path)
        return true;
    return !wcschr(path, L':') && path[0] != L'\\';
}

bool IsFullyQualifiedLocalPath(const wchar_t* path)
{
    if (!path)
        return false;
    bool letter = (path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z');
    return letter && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
}

bool IsBlank(const wchar_t* text)
{
    if (!text)
        return true;
    for (; *text; ++text) {
        if (!IsBlankChar(*text))
            return false;
    }
    return true;
}

bool IsBlankChar(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

const wchar_t* FindLastSlash(const wchar_t* path)
{
    if (const wchar_t* backslash = FindLastChar(path, L'\\'))
        return backslash;
    return FindLastChar(path, L'/');
}

const wchar_t* FindLastChar(const wchar_t* text, wchar_t c)
{
    return text ? wcsrchr(text, c) : nullptr;
}

bool FitsIn(const wchar_t* text, int capacity)
{
    return text && capacity > 0 && wcsnlen(text, static_cast<size_t>(capacity)) < static_cast<size_t>(capacity);
}

bool SafeCopy(wchar_t* out, int capacity, const wchar_t* text)
{
    if (!out || !FitsIn(text, capacity))
        return false;
    wmemcpy(out, text, wcslen(text) + 1);
    return true;
}

bool SafeCopyN(wchar_t* out, int capacity, const wchar_t* text, int count)
{
    if (!out || !text || count <= 0 || count >= capacity)
        return false;
    if (wcsnlen(text, static_cast<size_t>(count)) < static_cast<size_t>(count))
        return false;
    wmemcpy(out, text, static_cast<size_t>(count));
    out[count] = L'\0';
    return true;
}

bool SafeAppend(wchar_t* out, int capacity, const wchar_t* text)
{
    if (!out || !text || capacity <= 0)
        return false;
    size_t used = wcsnlen(out, static_cast<size_t>(capacity));
    size_t added = wcslen(text);
    if (used + added >= static_cast<size_t>(capacity))
        return false;
    wmemcpy(out + used, text, added + 1);
    return true;
}

} // namespace Kavio
