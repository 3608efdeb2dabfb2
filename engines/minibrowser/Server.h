// The server object: registrations of delegates, browsers with their tabs,
// and the queue of notices to the delegates, told from the server's own
// message window on the host's thread (the rules are in
// include/engines/minibrowser/MiniBrowserServer.h). Never destroyed: a host
// keeps the object for the life of the process.
#pragma once

#include "engines/minibrowser/Browser.h"
#include "host/ui/OwnedHandles.h"

#include <engines/minibrowser/MiniBrowserServer.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace MbShell {

class Server final : public MiniBrowser::IMiniBrowserServer {
public:
    Server();
    // For the module's unload: the window class must go with its procedure.
    static void UnregisterWindowClass();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // IMiniBrowserServer
    HRESULT Init(MiniBrowser::IMiniBrowserDelegate* delegate) override;
    HRESULT Uninit() override;
    int CreateBrowser(BSTR url, BSTR title, RECT* rect, int owner, bool show, bool topmost) override;
    HRESULT ExecuteJS(int tabId, BSTR script) override;
    HRESULT Reserved4(int, int, bool) override;
    HWND GetWindow(int browser) override;
    HRESULT Reserved6(int, int) override;

    // From the browsers' windows and the tabs' pages.
    void CloseAsked(int browser);
    void WindowDestroyed(int browser);
    void PageCalled(Blink::IWebPageHost* pageHost, const wchar_t* name, const wchar_t* args);

    // The test switches of StandInControl.h.
    void Reset();
    bool RunUntilIdle(DWORD timeoutMs);
    void SetFailure(const char* step, HRESULT hr, int count);
    const std::vector<MiniBrowser::IMiniBrowserDelegate*>& Registrations() const { return m_registrations; }
    std::vector<int> BrowserIds() const;
    Browser* FindBrowser(int browser) const;
    // The browser of an open tab, null when none.
    Browser* BrowserOfTab(int tabId) const;
    int OpenTab(int browser, const std::wstring& url);
    bool CloseTab(int tabId);
    bool RepeatTabAdded(int tabId);
    bool RunCallBack(int tabId, int value);
    bool ShowMainWindow(int browser, int value);

private:
    struct Notice {
        enum Kind { BrowserCreated, BrowserDestroyed, TabAdded, TabClosed, RunCallBack, JsCall, ShowMainWindow };
        Notice(Kind kind, MiniBrowser::IMiniBrowserDelegate* delegate, int browser, int tab = 0, int value = 0,
               std::wstring name = {}, std::wstring args = {})
            : kind(kind), delegate(delegate), browser(browser), tab(tab), value(value), name(std::move(name)),
              args(std::move(args))
        {
        }
        Kind kind;
        MiniBrowser::IMiniBrowserDelegate* delegate; // told only while registered
        int browser;
        int tab;
        int value;
        std::wstring name;
        std::wstring args;
    };
    struct Failure {
        HRESULT hr;
        int count;
    };

    // False, with an unexpected call recorded, off the server's thread.
    bool OnServerThread(int slot) const;
    bool Refuses(const char* step, HRESULT& hr);
    bool Registered(MiniBrowser::IMiniBrowserDelegate* delegate) const;
    // "Delegate#n", numbered on first sight.
    std::wstring NameOf(MiniBrowser::IMiniBrowserDelegate* delegate);
    int FreeTabId() const;
    // Opens a tab and queues OnTabAdded; 0 when no page could be made.
    int AddTab(Browser& browser, const std::wstring& url);
    void Queue(Notice notice);
    void Drain();
    void Deliver(const Notice& notice);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    const DWORD m_thread;
    KavioHost::UniqueWindow m_window; // the message window that drains the queue
    std::vector<MiniBrowser::IMiniBrowserDelegate*> m_registrations; // in Init order; not owned
    std::map<MiniBrowser::IMiniBrowserDelegate*, int> m_delegateNumbers;
    std::map<int, std::unique_ptr<Browser>> m_browsers;
    // Browsers whose window went, kept until no procedure of theirs runs.
    std::vector<std::unique_ptr<Browser>> m_gone;
    int m_nextBrowser = 0x1001;
    std::deque<Notice> m_notices;
    bool m_drainPosted = false;
    bool m_draining = false;
    std::map<std::string, Failure> m_failures;
};

// The process's server, made on first use on the calling thread.
Server& TheServer();

} // namespace MbShell
