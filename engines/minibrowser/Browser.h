// One browser of the server: its top-level window with the tab strip
// (geometry in StandInControl.h), its tabs in strip order and the current
// one. The window's close and destruction go to the server, which tells the
// browser's delegate; the browser itself tells nobody.
#pragma once

#include "engines/minibrowser/Tab.h"
#include "host/ui/OwnedHandles.h"

#include <engines/minibrowser/MiniBrowserDelegate.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace MbShell {

class Browser {
public:
    struct Options {
        std::wstring title;
        const RECT* rect = nullptr; // screen coordinates; null: the system's place, 1024 x 800
        HWND owner = nullptr;
        bool show = false;
        bool topmost = false;
    };

    // Null when the window could not be made.
    static std::unique_ptr<Browser> Create(int id, MiniBrowser::IMiniBrowserDelegate* delegate, const Options& options);
    // For the module's unload: the window class must go with its procedure.
    static void UnregisterWindowClass();
    // A window that still exists is destroyed quietly.
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    int Id() const { return m_id; }
    HWND Window() const { return m_window.get(); }
    MiniBrowser::IMiniBrowserDelegate* Delegate() const { return m_delegate; }

    // The new tab becomes current; null when its page could not be made.
    Tab* AddTab(int tabId, const std::wstring& url);
    // Its right neighbour, else its left one, becomes current.
    bool CloseTab(int tabId);
    // Every tab, in strip order; answers their ids in that order.
    std::vector<int> CloseAllTabs();
    Tab* FindTab(int tabId) const;
    const std::vector<std::unique_ptr<Tab>>& Tabs() const { return m_tabs; }
    int CurrentTab() const { return m_current; }
    void Select(int tabId);

    // The window is destroyed with its tabs; `quietly` is read by the server
    // when the window reports its destruction.
    void Destroy(bool quietly);
    bool Quiet() const { return m_quiet; }

private:
    Browser(int id, MiniBrowser::IMiniBrowserDelegate* delegate) : m_id(id), m_delegate(delegate) {}
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc) const;
    RECT PageArea() const;
    int CellWidth() const;
    void Place(int tabId, bool current);

    const int m_id;
    MiniBrowser::IMiniBrowserDelegate* const m_delegate; // not owned
    KavioHost::UniqueWindow m_window;                     // released once the window is gone
    std::vector<std::unique_ptr<Tab>> m_tabs;
    int m_current = 0;
    bool m_quiet = false;
};

} // namespace MbShell
