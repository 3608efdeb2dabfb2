/*
 * Loads the engine DLL from this module's folder, makes page hosts through its exports and asks it
 * whether its pages are idle. NewPageHost loads the engine when needed, while PagesIdle only looks
 * at g_engine as it stands. Exports are looked up by name at each call, and a missing one comes
 * back as null.
 */
#include "engines/minibrowser/Engine.h"

#include "engines/blink/StandInControl.h"
#include "host/log/CallLog.h"

#include <engines/blink/BlinkEngine.h>

namespace MbShell {

namespace {

HMODULE g_engine = nullptr; // once loaded, never freed

// Null when it does not load; tried again on the next need.
HMODULE EngineModule()
{
    if (!g_engine) {
        g_engine = LoadLibraryW((ModuleFolder() + L"zrclient.dll").c_str());
        if (!g_engine)
            KavioHost::LogCall(L"MiniBrowserServer", L"Note(no engine: zrclient.dll did not load, error %lu)",
                               GetLastError());
    }
    return g_engine;
}

template <class Proc>
Proc Export(HMODULE module, const char* name)
{
    // A null module gives a null export, so callers need to test only the function pointer.
    return module ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

} // namespace

HMODULE ShellModule()
{
    HMODULE module = nullptr;
    // Finds the module by an address inside it, whatever its file is called. The reference count
    // stays unchanged, so there is nothing to free.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ShellModule), &module);
    return module;
}

std::wstring ModuleFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(ShellModule(), path, MAX_PATH);
    // A length of MAX_PATH means the path was cut off; it is then taken as empty.
    const std::wstring file(path, length < MAX_PATH ? length : 0);
    // Keeps the backslash: C:\\app\\x.dll gives C:\\app\\. With no backslash, npos + 1 wraps to 0
    // and the folder is empty.
    return file.substr(0, file.find_last_of(L'\\') + 1);
}

Blink::IWebPageHost* NewPageHost(int* pageId)
{
    *pageId = 0;
    HMODULE module = EngineModule();
    auto getClassObject = Export<Blink::GetClassObjectProc>(module, "GetClassObject");
    // Optional: without this export the page host is still made, and its number stays 0.
    auto lastPageId = Export<decltype(&ZrLastPageId)>(module, "ZrLastPageId");
    Blink::IBlinkEngine* engine = nullptr;
    if (!getClassObject || FAILED(getClassObject(Blink::CLSID_BlinkEngine, &engine)) || !engine) {
        KavioHost::LogCall(L"MiniBrowserServer", L"Note(no engine class object)");
        return nullptr;
    }
    Blink::IWebPageHost* host = nullptr;
    const HRESULT hr = engine->CreateWebPageHost(&host);
    // Released before the result is looked at, so that both outcomes give the reference back.
    engine->Release();
    if (FAILED(hr) || !host) {
        KavioHost::LogCall(L"MiniBrowserServer", L"Note(no page host: 0x%08X)", static_cast<unsigned>(hr));
        if (host)
            host->Release();
        return nullptr;
    }
    *pageId = lastPageId ? lastPageId() : 0;
    return host;
}

bool PagesIdle()
{
    // Only a loaded engine has pages: the question loads nothing.
    auto runUntilIdle = Export<decltype(&ZrRunUntilIdle)>(g_engine, "ZrRunUntilIdle");
    // Without an engine or the export there is nothing to wait for; otherwise only the answer 1
    // means idle.
    return !runUntilIdle || runUntilIdle(0) == 1;
}

} // namespace MbShell
