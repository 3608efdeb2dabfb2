/*
 * Loads the mini browser server from a DLL near the host executable and forwards calls to it. The
 * first GetMiniBrowserServerWrapper call runs LoadServer and keeps the result in one shared
 * wrapper; the forwarding methods test m_server and give a fixed answer when no server was
 * obtained.
 */
#include "web/multiwebv2/MiniBrowserServerWrapper.h"

namespace Kavio {

namespace {

MiniBrowser::IMiniBrowserServer* LoadServer()
{
    const std::wstring folder = HostExecutableFolder();
    if (folder.empty())
        return nullptr;
    std::wstring path = folder + L"minibrowser_shell.dll";
    // The executable's own folder comes first; the ZRBlink subfolder is tried when no file is
    // found there.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        path = folder + L"ZRBlink\\minibrowser_shell.dll";
    if (path.size() >= MAX_PATH)
        return nullptr;
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module)
        return nullptr;
    auto get = reinterpret_cast<MiniBrowser::GetMiniBrowserServerProc>(
        reinterpret_cast<void*>(GetProcAddress(module, "GetMiniBrowserServer")));
    return get ? get() : nullptr;
}

} // namespace

std::wstring HostExecutableFolder()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut, so it is refused like a failure.
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    std::wstring folder(path, length);
    const size_t slash = folder.find_last_of(L"\\/");
    // The slash is kept, so "C:\App\host.exe" gives "C:\App\" and a file name can be appended
    // directly.
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

MiniBrowserServerWrapper& GetMiniBrowserServerWrapper()
{
    // A failed load is not tried again. The wrapper is never deleted, so it outlives the
    // destruction of other statics.
    static MiniBrowserServerWrapper* const wrapper = new MiniBrowserServerWrapper(LoadServer());
    return *wrapper;
}

HRESULT MiniBrowserServerWrapper::Init(MiniBrowser::IMiniBrowserDelegate* delegate)
{
    return m_server ? m_server->Init(delegate) : E_UNEXPECTED;
}

HRESULT MiniBrowserServerWrapper::Uninit()
{
    return m_server ? m_server->Uninit() : E_UNEXPECTED;
}

int MiniBrowserServerWrapper::CreateBrowser(BSTR url, BSTR title, RECT* rect, int owner, bool show, bool topmost)
{
    return m_server ? m_server->CreateBrowser(url, title, rect, owner, show, topmost) : 0;
}

HRESULT MiniBrowserServerWrapper::ExecuteJS(int tabId, BSTR script)
{
    // S_FALSE passes a SUCCEEDED test, unlike the E_UNEXPECTED of the other HRESULT methods.
    return m_server ? m_server->ExecuteJS(tabId, script) : S_FALSE;
}

HRESULT MiniBrowserServerWrapper::Reserved4(int a, int b, bool c)
{
    return m_server ? m_server->Reserved4(a, b, c) : E_UNEXPECTED;
}

HWND MiniBrowserServerWrapper::GetWindow(int browser)
{
    return m_server ? m_server->GetWindow(browser) : nullptr;
}

HRESULT MiniBrowserServerWrapper::Reserved6(int a, int b)
{
    return m_server ? m_server->Reserved6(a, b) : E_UNEXPECTED;
}

} // namespace Kavio
