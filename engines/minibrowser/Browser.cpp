/*
 * Runs a top-level window with a strip of tabs and shows the current tab's page below it. The
 * window reaches its object through GWLP_USERDATA, which is set at WM_NCCREATE and cleared at
 * WM_DESTROY. Tabs are owned by m_tabs in strip order, while m_current holds the visible one's id,
 * or 0 for none. Changes of the current tab go through Select, which hides the old page and shows
 * the new one through Place. Close requests and the window's end are passed to the server by
 * browser id.
 */
#include "engines/minibrowser/Browser.h"

#include "engines/minibrowser/Engine.h"
#include "engines/minibrowser/Server.h"
#include "engines/minibrowser/StandInControl.h"
#include "platform/gdi/GdiHandles.h"

#include <algorithm>

namespace MbShell {

namespace {

const wchar_t kWindowClass[] = L"KavioMiniBrowser";
const COLORREF kStripColor = RGB(222, 225, 230);
const COLORREF kCurrentColor = RGB(255, 255, 255);
const COLORREF kLineColor = RGB(160, 165, 175);

} // namespace

std::unique_ptr<Browser> Browser::Create(int id, MiniBrowser::IMiniBrowserDelegate* delegate, const Options& options)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &Browser::WindowProc;
    wc.hInstance = ShellModule();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kWindowClass;
    // Each Create registers the class again; from the second browser on this fails with
    // ERROR_CLASS_ALREADY_EXISTS, which is as good as success.
    if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    std::unique_ptr<Browser> browser(new Browser(id, delegate));
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = 1024, height = 800;
    if (options.rect) {
        x = options.rect->left;
        y = options.rect->top;
        width = options.rect->right - options.rect->left;
        height = options.rect->bottom - options.rect->top;
    }
    // The last argument hands the object to WindowProc. Messages sent during this call are handled
    // before m_window is set, so Window() is still null in them.
    HWND window = CreateWindowExW(options.topmost ? WS_EX_TOPMOST : 0, kWindowClass, options.title.c_str(),
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width, height, options.owner, nullptr,
                                  wc.hInstance, browser.get());
    if (!window)
        return nullptr;
    browser->m_window.reset(window);
    // Shown only after m_window has the handle, because painting and placing measure the client
    // area through Window().
    if (options.show)
        ShowWindow(window, SW_SHOWNORMAL);
    return browser;
}

void Browser::UnregisterWindowClass()
{
    UnregisterClassW(kWindowClass, ShellModule());
}

Browser::~Browser()
{
    if (m_window) {
        // Gone with the server's records: its destruction reports to nobody.
        SetWindowLongPtrW(m_window.get(), GWLP_USERDATA, 0);
        // The tabs go first, while the window they were opened in still exists.
        m_tabs.clear();
        m_window.reset();
    }
}

Tab* Browser::AddTab(int tabId, const std::wstring& url)
{
    // The page is opened before anything changes, so a failure leaves the strip and the current
    // tab as they were.
    std::unique_ptr<Tab> tab = Tab::Open(tabId, Window(), PageArea(), url);
    if (!tab)
        return nullptr;
    // Added before Select, which ignores an id that FindTab does not know.
    m_tabs.push_back(std::move(tab));
    Select(tabId);
    return m_tabs.back().get();
}

bool Browser::CloseTab(int tabId)
{
    auto it = std::find_if(m_tabs.begin(), m_tabs.end(), [&](const auto& tab) { return tab->Id() == tabId; });
    if (it == m_tabs.end())
        return false;
    // Taken before erase makes the iterator invalid. Afterwards the same index names the right
    // neighbour: with tabs 4, 7, 9, closing 7 (index 1) selects 9, and closing 9 (index 2, now
    // past the end) selects 7.
    const size_t index = static_cast<size_t>(it - m_tabs.begin());
    m_tabs.erase(it);
    if (m_current == tabId) {
        // Cleared first, so that closing the last remaining tab leaves 0 and not the id of a tab
        // that is gone.
        m_current = 0;
        if (index < m_tabs.size())
            Select(m_tabs[index]->Id());
        else if (!m_tabs.empty())
            Select(m_tabs.back()->Id());
    }
    InvalidateRect(Window(), nullptr, FALSE);
    return true;
}

std::vector<int> Browser::CloseAllTabs()
{
    std::vector<int> ids;
    for (const auto& tab : m_tabs)
        ids.push_back(tab->Id());
    m_tabs.clear();
    m_current = 0;
    return ids;
}

Tab* Browser::FindTab(int tabId) const
{
    for (const auto& tab : m_tabs) {
        if (tab->Id() == tabId)
            return tab.get();
    }
    return nullptr;
}

void Browser::Select(int tabId)
{
    // Selecting the current tab again would hide and reshow its page; an unknown id must not
    // replace m_current.
    if (tabId == m_current || !FindTab(tabId))
        return;
    const int previous = m_current;
    m_current = tabId;
    Place(previous, false);
    Place(tabId, true);
    InvalidateRect(Window(), nullptr, FALSE);
}

void Browser::Destroy(bool quietly)
{
    // Set before DestroyWindow, because WM_DESTROY arrives inside that call and the server reads
    // Quiet() then.
    m_quiet = quietly;
    if (quietly)
        CloseAllTabs();
    // The server may delete this object during the call, so no member may be touched after it.
    if (m_window)
        DestroyWindow(m_window.get());
}

void Browser::Place(int tabId, bool current)
{
    // An id without a tab, such as 0, is passed over, so Select and WM_SIZE need no check of their
    // own.
    Tab* tab = FindTab(tabId);
    if (tab && current)
        tab->Show(PageArea());
    else if (tab)
        tab->Hide();
}

RECT Browser::PageArea() const
{
    RECT client = {};
    GetClientRect(Window(), &client);
    // In a window lower than the strip the area becomes empty instead of having its top below its
    // bottom.
    client.top = std::min<LONG>(MB_STRIP_HEIGHT, client.bottom);
    return client;
}

int Browser::CellWidth() const
{
    RECT client = {};
    GetClientRect(Window(), &client);
    const int count = static_cast<int>(m_tabs.size());
    // Cells shrink once they no longer fit: 10 tabs in 900 pixels get at most 90 each. The lower
    // bound of 1 matters because the click handler divides by this width, and a minimized window
    // has a client width of 0.
    return count == 0 ? MB_CELL_WIDTH : std::max(1, std::min<int>(MB_CELL_WIDTH, client.right / count));
}

LRESULT CALLBACK Browser::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Browser*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages before WM_NCCREATE and after WM_DESTROY have no object and get the default
    // handling.
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    try {
        return self->OnMessage(window, message, wParam, lParam);
    } catch (...) {
        // Out of memory in a handler: the message is dropped.
        return 0;
    }
}

// `window` is the object's window also while it is made, before Create keeps it.
LRESULT Browser::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        Paint(dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Paint covers the whole client area, so erasing first would only add flicker.
        return 1;
    case WM_SIZE:
        // Only the visible tab is fitted to the new size; the others get the current area when
        // Select shows them.
        Place(m_current, true);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN: {
        // The cast through short keeps the sign: 0xFFFF is -1, not 65535.
        const int x = static_cast<short>(LOWORD(lParam));
        const int y = static_cast<short>(HIWORD(lParam));
        const int index = x / CellWidth();
        // The test of x is needed besides the index, since division rounds towards zero and -5
        // would hit cell 0.
        if (x >= 0 && y >= 0 && y < MB_STRIP_HEIGHT && index < static_cast<int>(m_tabs.size()))
            Select(m_tabs[static_cast<size_t>(index)]->Id());
        return 0;
    }
    case WM_CLOSE:
        // Not passed to DefWindowProc, which would destroy the window at once; that is left to the
        // server.
        TheServer().CloseAsked(m_id);
        return 0;
    case WM_DESTROY:
        // The last message this object hears: the server may let it go now.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        // Gives up the handle without destroying it, as the destruction is already under way. The
        // server's call comes last because it may delete this object.
        m_window.release();
        TheServer().WindowDestroyed(m_id);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void Browser::Paint(HDC dc) const
{
    RECT client = {};
    GetClientRect(Window(), &client);
    Gdi::UniqueBrush strip(CreateSolidBrush(kStripColor));
    Gdi::UniqueBrush current(CreateSolidBrush(kCurrentColor));
    Gdi::UniqueBrush line(CreateSolidBrush(kLineColor));
    RECT band = {0, 0, client.right, std::min<LONG>(MB_STRIP_HEIGHT, client.bottom)};
    FillRect(dc, &band, strip.get());
    RECT below = {0, band.bottom, client.right, client.bottom};
    FillRect(dc, &below, current.get());

    Gdi::ScopedSelect font(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const int width = CellWidth();
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        // Must agree with the hit test in WM_LBUTTONDOWN: at width 90 cell 2 spans 180 to 270, and
        // a click at 200 gives 200 / 90 = 2.
        RECT cell = {static_cast<LONG>(i) * width, 0, static_cast<LONG>(i + 1) * width, band.bottom};
        if (m_tabs[i]->Id() == m_current)
            FillRect(dc, &cell, current.get());
        FrameRect(dc, &cell, line.get());
        RECT text = {cell.left + 6, cell.top, cell.right - 6, cell.bottom};
        const std::wstring& caption = m_tabs[i]->Caption();
        // DT_NOPREFIX keeps an "&" in a caption as a character instead of underlining the next
        // one.
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
}

} // namespace MbShell
