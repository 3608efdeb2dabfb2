// One tab of a browser window: its page in the Blink engine stand-in, a
// windowed page whose window is a child of the browser window, with the
// page's "external.callcpp" method (its calls go to the server, which tells
// the browser's delegate) and a sink that keeps the page's title.
#pragma once

#include <engines/blink/WebPageHost.h>

#include <windows.h>

#include <memory>
#include <string>

namespace MbShell {

class Tab {
public:
    // Makes the page in `parent` at `area` (parent's client coordinates) and
    // loads url; null, with a note in the call log, when no page could be made.
    static std::unique_ptr<Tab> Open(int id, HWND parent, const RECT& area, const std::wstring& url);
    // Closes the page as a browser control's Close does.
    ~Tab();
    Tab(const Tab&) = delete;
    Tab& operator=(const Tab&) = delete;

    int Id() const { return m_id; }
    int PageId() const { return m_pageId; }
    Blink::IWebPageHost* PageHost() const { return m_host; }
    // The page's title, else the address it was opened with.
    const std::wstring& Caption() const { return m_title.empty() ? m_url : m_title; }

    // The page window belongs to the page process, which shows it only when
    // told: Show places it at `area` (parent's client coordinates) and shows
    // it, Hide hides it where it is.
    void Show(const RECT& area);
    void Hide();
    bool Execute(const std::wstring& script);

private:
    class Sink;
    Tab(int id, HWND parent, std::wstring url);
    // Null while no page process runs.
    HWND PageWindow() const;

    const int m_id;
    const HWND m_parent;
    const std::wstring m_url;
    std::wstring m_title;
    int m_pageId = 0;
    Blink::IWebPageHost* m_host = nullptr; // one reference
    IWebBrowser2* m_browser = nullptr;     // one reference, for Quit
    std::unique_ptr<Sink> m_sink;
};

} // namespace MbShell
