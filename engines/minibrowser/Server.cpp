#include "engines/minibrowser/Server.h"

#include "engines/common/Fenced.h"
#include "engines/common/MessagePump.h"
#include "engines/minibrowser/DelegateCall.h"
#include "engines/minibrowser/Engine.h"
#include "host/log/CallLog.h"

#include <algorithm>
#include <cwchar>

namespace MbShell {

using KavioHost::LogCall;
using MiniBrowser::IMiniBrowserDelegate;

namespace {

const wchar_t kName[] = L"MiniBrowserServer";
const wchar_t kWindowClass[] = L"KavioMiniBrowserServer";
const UINT WM_DRAIN = WM_APP + 1;

// Delegate slots.
enum : int {
    SLOT_ADDREF = 1,
    SLOT_RELEASE = 2,
    SLOT_BROWSER_CREATED = 4,
    SLOT_BEFORE_BROWSER_CLOSE = 5,
    SLOT_BROWSER_DESTROYED = 6,
    SLOT_TAB_ADDED = 7,
    SLOT_TAB_CLOSED = 8,
    SLOT_RUN_CALL_BACK = 9,
    SLOT_JS_CALL = 10,
    SLOT_SHOW_MAIN_WINDOW = 11,
};

std::wstring Text(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

std::wstring RectText(const RECT* rect)
{
    if (!rect)
        return L"null";
    wchar_t text[64];
    _snwprintf(text, 64, L"(%ld,%ld,%ld,%ld)", rect->left, rect->top, rect->right, rect->bottom);
    text[63] = L'\0';
    return text;
}

using StandIn::Fenced;

} // namespace

// Never destroyed: a host keeps the object for the life of the process.
Server& TheServer()
{
    static Server* server = new Server;
    return *server;
}

Server::Server() : m_thread(GetCurrentThreadId())
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &Server::WindowProc;
    wc.hInstance = ShellModule();
    wc.lpszClassName = kWindowClass;
    if (RegisterClassW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS)
        m_window.reset(CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                       nullptr));
}

void Server::UnregisterWindowClass()
{
    UnregisterClassW(kWindowClass, ShellModule());
}

// IMiniBrowserServer

HRESULT Server::Init(IMiniBrowserDelegate* delegate)
{
    return Fenced(
        [&] {
            if (!OnServerThread(0))
                return RPC_E_WRONG_THREAD;
            LogCall(kName, L"Init(%ls)", delegate ? NameOf(delegate).c_str() : L"null");
            if (!delegate)
                return E_POINTER;
            HRESULT hr = S_OK;
            if (Refuses("IMiniBrowserServer::Init", hr))
                return hr;
            m_registrations.push_back(delegate);
            LogCall(NameOf(delegate).c_str(), L"AddRef()");
            CallDelegate(delegate, SLOT_ADDREF, {});
            return S_OK;
        },
        E_OUTOFMEMORY);
}

HRESULT Server::Uninit()
{
    return Fenced(
        [&] {
            if (!OnServerThread(1))
                return RPC_E_WRONG_THREAD;
            LogCall(kName, L"Uninit()");
            if (m_registrations.empty()) {
                LogCall(kName, L"Note(no registration is open)");
                return E_UNEXPECTED;
            }
            HRESULT hr = S_OK;
            if (Refuses("IMiniBrowserServer::Uninit", hr))
                return hr;
            IMiniBrowserDelegate* delegate = m_registrations.back();
            m_registrations.pop_back();
            if (!Registered(delegate)) {
                // Its browsers and its notices go without a word to it.
                for (int id : BrowserIds()) {
                    Browser* browser = FindBrowser(id);
                    if (browser && browser->Delegate() == delegate)
                        browser->Destroy(true);
                }
                m_notices.erase(std::remove_if(m_notices.begin(), m_notices.end(),
                                               [&](const Notice& n) { return n.delegate == delegate; }),
                                m_notices.end());
            }
            LogCall(NameOf(delegate).c_str(), L"Release()");
            CallDelegate(delegate, SLOT_RELEASE, {});
            return S_OK;
        },
        E_OUTOFMEMORY);
}

int Server::CreateBrowser(BSTR url, BSTR title, RECT* rect, int owner, bool show, bool topmost)
{
    return Fenced(
        [&] {
            if (!OnServerThread(2))
                return 0;
            const std::wstring address = Text(url);
            Browser::Options options;
            options.title = Text(title);
            options.rect = rect;
            options.owner = reinterpret_cast<HWND>(static_cast<UINT_PTR>(static_cast<unsigned>(owner)));
            options.show = show;
            options.topmost = topmost;
            LogCall(kName, L"CreateBrowser(%ls,%ls,%ls,%d,%d,%d)", address.c_str(), options.title.c_str(),
                    RectText(rect).c_str(), owner, show, topmost);
            HRESULT hr = S_OK;
            if (Refuses("IMiniBrowserServer::CreateBrowser", hr))
                return 0;
            if (m_registrations.empty()) {
                LogCall(kName, L"Note(refused: no registration is open)");
                return 0;
            }
            if (options.owner && !IsWindow(options.owner)) {
                LogCall(kName, L"Note(refused: the owner %d is no window)", owner);
                return 0;
            }
            const int id = m_nextBrowser;
            std::unique_ptr<Browser> made = Browser::Create(id, m_registrations.back(), options);
            if (!made) {
                LogCall(kName, L"Note(refused: no window was made, error %lu)", GetLastError());
                return 0;
            }
            ++m_nextBrowser;
            Browser& browser = *made;
            m_browsers[id] = std::move(made);
            LogCall(kName, L"Created(0x%X)", id);
            Queue({Notice::BrowserCreated, browser.Delegate(), id});
            if (!address.empty())
                AddTab(browser, address);
            return id;
        },
        0);
}

HRESULT Server::ExecuteJS(int tabId, BSTR script)
{
    return Fenced(
        [&] {
            if (!OnServerThread(3))
                return RPC_E_WRONG_THREAD;
            const std::wstring text = Text(script);
            LogCall(kName, L"ExecuteJS(%d,%ls)", tabId, text.c_str());
            HRESULT hr = S_OK;
            if (Refuses("IMiniBrowserServer::ExecuteJS", hr))
                return hr;
            Browser* browser = BrowserOfTab(tabId);
            if (!browser) {
                LogCall(kName, L"Note(no tab %d: the script is dropped)", tabId);
                return E_INVALIDARG;
            }
            if (text.empty())
                return S_FALSE;
            return browser->FindTab(tabId)->Execute(text) ? S_OK : E_FAIL;
        },
        E_OUTOFMEMORY);
}

HRESULT Server::Reserved4(int, int, bool)
{
    KavioHost::LogUnexpected(L"IMiniBrowserServer", 4);
    return E_NOTIMPL;
}

HWND Server::GetWindow(int browser)
{
    return Fenced(
        [&] {
            if (!OnServerThread(5))
                return HWND(nullptr);
            LogCall(kName, L"GetWindow(0x%X)", browser);
            HRESULT hr = S_OK;
            if (Refuses("IMiniBrowserServer::GetWindow", hr))
                return HWND(nullptr);
            Browser* found = FindBrowser(browser);
            return found ? found->Window() : HWND(nullptr);
        },
        HWND(nullptr));
}

HRESULT Server::Reserved6(int, int)
{
    KavioHost::LogUnexpected(L"IMiniBrowserServer", 6);
    return E_NOTIMPL;
}

// From the windows and pages

void Server::CloseAsked(int id)
{
    Browser* browser = FindBrowser(id);
    if (!browser)
        return;
    IMiniBrowserDelegate* delegate = browser->Delegate();
    const std::wstring who = NameOf(delegate);
    LogCall(who.c_str(), L"OnBeforeBrowserClose(0x%X)", id);
    const bool close = (CallDelegate(delegate, SLOT_BEFORE_BROWSER_CLOSE, {static_cast<DWORD>(id)}) & 0xFF) != 0;
    LogCall(who.c_str(), L"OnBeforeBrowserClose=%d", close);
    // The delegate may have ended its registration, and the browser with it.
    browser = FindBrowser(id);
    if (!browser || !close)
        return;
    for (int tab : browser->CloseAllTabs())
        Queue({Notice::TabClosed, delegate, id, tab});
    browser->Destroy(false);
}

void Server::WindowDestroyed(int id)
{
    auto it = m_browsers.find(id);
    if (it == m_browsers.end())
        return;
    std::unique_ptr<Browser> browser = std::move(it->second);
    m_browsers.erase(it);
    const std::vector<int> tabs = browser->CloseAllTabs();
    if (!browser->Quiet()) {
        for (int tab : tabs)
            Queue({Notice::TabClosed, browser->Delegate(), id, tab});
        Queue({Notice::BrowserDestroyed, browser->Delegate(), id});
    }
    LogCall(kName, L"Destroyed(0x%X)", id);
    m_gone.push_back(std::move(browser));
}

void Server::PageCalled(Blink::IWebPageHost* pageHost, const wchar_t* name, const wchar_t* args)
{
    for (const auto& [id, browser] : m_browsers) {
        for (const auto& tab : browser->Tabs()) {
            if (tab->PageHost() == pageHost) {
                Queue({Notice::JsCall, browser->Delegate(), id, tab->Id(), 0, name, args});
                return;
            }
        }
    }
    LogCall(kName, L"Note(a page call of no open tab: %ls)", name);
}

// Test switches

void Server::Reset()
{
    LogCall(kName, L"Reset()");
    for (int id : BrowserIds()) {
        if (Browser* browser = FindBrowser(id))
            browser->Destroy(true);
    }
    m_browsers.clear();
    m_gone.clear();
    m_registrations.clear();
    m_delegateNumbers.clear();
    m_notices.clear();
    m_failures.clear();
    m_nextBrowser = 0x1001;
}

bool Server::RunUntilIdle(DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (!StandIn::DispatchWaitingMessages())
            return false;
        Drain();
        const bool pending = HIWORD(GetQueueStatus(QS_POSTMESSAGE | QS_SENDMESSAGE)) != 0;
        if (m_notices.empty() && !pending && PagesIdle())
            return true;
        if (GetTickCount() - start >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void Server::SetFailure(const char* step, HRESULT hr, int count)
{
    if (count == 0)
        m_failures.erase(step);
    else
        m_failures[step] = {hr, count};
}

std::vector<int> Server::BrowserIds() const
{
    std::vector<int> ids;
    for (const auto& entry : m_browsers)
        ids.push_back(entry.first);
    return ids;
}

Browser* Server::FindBrowser(int id) const
{
    auto it = m_browsers.find(id);
    return it == m_browsers.end() ? nullptr : it->second.get();
}

Browser* Server::BrowserOfTab(int tabId) const
{
    for (const auto& entry : m_browsers) {
        if (entry.second->FindTab(tabId))
            return entry.second.get();
    }
    return nullptr;
}

int Server::OpenTab(int id, const std::wstring& url)
{
    LogCall(kName, L"OpenTab(0x%X,%ls)", id, url.c_str());
    Browser* browser = FindBrowser(id);
    return browser ? AddTab(*browser, url) : 0;
}

bool Server::CloseTab(int tabId)
{
    LogCall(kName, L"CloseTab(%d)", tabId);
    Browser* browser = BrowserOfTab(tabId);
    if (!browser || !browser->CloseTab(tabId))
        return false;
    Queue({Notice::TabClosed, browser->Delegate(), browser->Id(), tabId});
    return true;
}

bool Server::RepeatTabAdded(int tabId)
{
    Browser* browser = BrowserOfTab(tabId);
    if (!browser)
        return false;
    Queue({Notice::TabAdded, browser->Delegate(), browser->Id(), tabId});
    return true;
}

bool Server::RunCallBack(int tabId, int value)
{
    Browser* browser = BrowserOfTab(tabId);
    if (!browser)
        return false;
    Queue({Notice::RunCallBack, browser->Delegate(), browser->Id(), tabId, value});
    return true;
}

bool Server::ShowMainWindow(int id, int value)
{
    Browser* browser = FindBrowser(id);
    if (!browser)
        return false;
    Queue({Notice::ShowMainWindow, browser->Delegate(), id, 0, value});
    return true;
}

// Implementation

bool Server::OnServerThread(int slot) const
{
    if (GetCurrentThreadId() == m_thread)
        return true;
    KavioHost::LogUnexpected(L"IMiniBrowserServer (off the server's thread)", slot);
    return false;
}

bool Server::Refuses(const char* step, HRESULT& hr)
{
    auto it = m_failures.find(step);
    if (it == m_failures.end() || it->second.count == 0)
        return false;
    hr = it->second.hr;
    if (it->second.count > 0)
        --it->second.count;
    LogCall(kName, L"Failed(%hs)", step);
    return true;
}

bool Server::Registered(IMiniBrowserDelegate* delegate) const
{
    return std::find(m_registrations.begin(), m_registrations.end(), delegate) != m_registrations.end();
}

std::wstring Server::NameOf(IMiniBrowserDelegate* delegate)
{
    auto it = m_delegateNumbers.find(delegate);
    if (it == m_delegateNumbers.end())
        it = m_delegateNumbers.emplace(delegate, static_cast<int>(m_delegateNumbers.size()) + 1).first;
    return L"Delegate#" + std::to_wstring(it->second);
}

int Server::FreeTabId() const
{
    int id = 1;
    while (BrowserOfTab(id))
        ++id;
    return id;
}

int Server::AddTab(Browser& browser, const std::wstring& url)
{
    HRESULT hr = S_OK;
    if (Refuses("Tab", hr))
        return 0;
    const int id = FreeTabId();
    if (!browser.AddTab(id, url))
        return 0;
    Queue({Notice::TabAdded, browser.Delegate(), browser.Id(), id});
    return id;
}

void Server::Queue(Notice notice)
{
    m_notices.push_back(std::move(notice));
    if (!m_drainPosted && m_window)
        m_drainPosted = PostMessageW(m_window.get(), WM_DRAIN, 0, 0) != FALSE;
}

void Server::Drain()
{
    if (m_draining)
        return;
    m_draining = true;
    m_gone.clear();
    try {
        while (!m_notices.empty()) {
            const Notice notice = std::move(m_notices.front());
            m_notices.pop_front();
            if (Registered(notice.delegate))
                Deliver(notice);
        }
    } catch (...) {
        // Out of memory: what is left waits for the next drain.
    }
    m_draining = false;
}

void Server::Deliver(const Notice& n)
{
    IMiniBrowserDelegate* d = n.delegate;
    const std::wstring who = NameOf(d);
    const auto word = [](int value) { return static_cast<DWORD>(value); };
    switch (n.kind) {
    case Notice::BrowserCreated:
        LogCall(who.c_str(), L"OnBrowserCreated(0x%X)", n.browser);
        CallDelegate(d, SLOT_BROWSER_CREATED, {word(n.browser)});
        break;
    case Notice::BrowserDestroyed:
        LogCall(who.c_str(), L"OnBrowserDestroyed(0x%X)", n.browser);
        CallDelegate(d, SLOT_BROWSER_DESTROYED, {word(n.browser)});
        break;
    case Notice::TabAdded:
        LogCall(who.c_str(), L"OnTabAdded(0x%X,%d)", n.browser, n.tab);
        CallDelegate(d, SLOT_TAB_ADDED, {word(n.browser), word(n.tab)});
        break;
    case Notice::TabClosed:
        LogCall(who.c_str(), L"OnTabClosed(0x%X,%d)", n.browser, n.tab);
        CallDelegate(d, SLOT_TAB_CLOSED, {word(n.browser), word(n.tab)});
        break;
    case Notice::RunCallBack:
        LogCall(who.c_str(), L"OnRunCallBack(0x%X,%d,%d)", n.browser, n.tab, n.value);
        CallDelegate(d, SLOT_RUN_CALL_BACK, {word(n.browser), word(n.tab), word(n.value)});
        break;
    case Notice::JsCall:
        LogCall(who.c_str(), L"OnJSCall(0x%X,%d,%ls,%ls)", n.browser, n.tab, n.name.c_str(), n.args.c_str());
        CallDelegate(d, SLOT_JS_CALL, {word(n.browser), word(n.tab), Word(n.name.c_str()), Word(n.args.c_str())});
        break;
    case Notice::ShowMainWindow:
        LogCall(who.c_str(), L"OnShowMainWindow(%d)", n.value);
        CallDelegate(d, SLOT_SHOW_MAIN_WINDOW, {word(n.value)});
        break;
    }
}

LRESULT CALLBACK Server::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_DRAIN)
        return DefWindowProcW(window, message, wParam, lParam);
    Server& server = TheServer();
    server.m_drainPosted = false;
    server.Drain();
    return 0;
}

} // namespace MbShell
