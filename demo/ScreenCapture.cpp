/*
 * Puts a window on top at the screen's corner, lets it and its children paint, and copies the
 * pixels from the screen DC. WindowOnScreen records the window's state on construction and
 * restores it on destruction, so Repaint and then CopyClient belong between the two. ShowsNothing
 * can test the copy for a blank area, and WriteOver can put a text in its place.
 */
#include "demo/ScreenCapture.h"

#include "platform/gdi/GdiHandles.h"

#include <algorithm>

namespace kvldemo {

WindowOnScreen::WindowOnScreen(HWND window, SIZE client)
    : m_window(window),
      m_wasVisible(IsWindowVisible(window) != FALSE),
      m_wasTopmost((GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0),
      m_rect()
{
    GetWindowRect(window, &m_rect);
    // The requested size is that of the client area, so the frame is added around it; no menu bar
    // is counted. With a frame 8 wide and 31 high at the top, a 300x200 client gives the corner
    // (-8, -31) and a size of 316x239.
    RECT outer = {0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
    // The frame's top-left corner may lie off the screen; the client area starts at (0, 0).
    SetWindowPos(window, HWND_TOPMOST, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

WindowOnScreen::~WindowOnScreen()
{
    // The window may have been destroyed while this object lived.
    if (!IsWindow(m_window))
        return;
    SetWindowPos(m_window, m_wasTopmost ? HWND_TOPMOST : HWND_NOTOPMOST, m_rect.left, m_rect.top,
                 m_rect.right - m_rect.left, m_rect.bottom - m_rect.top,
                 SWP_NOACTIVATE | (m_wasVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

namespace {

void RunMessages(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Sleeps until new input or for 10 ms, so the time limit is rechecked even when no message
        // comes.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    GdiFlush();
}

BOOL CALLBACK InvalidateForeign(HWND window, LPARAM)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Without RDW_UPDATENOW these windows are just marked; their own processes paint them while
    // RunMessages waits.
    if (process != GetCurrentProcessId())
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return TRUE;
}

} // namespace

// Waits twice, so a call takes at least double `milliseconds`.
void WindowOnScreen::Repaint(DWORD milliseconds) const
{
    RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RunMessages(milliseconds);
    // Windows of other processes paint again once this process has shown its
    // own part, so that theirs is the last on the screen.
    EnumChildWindows(m_window, &InvalidateForeign, 0);
    RunMessages(milliseconds);
}

bool WindowOnScreen::CopyClient(HWND part, HDC dc, POINT at, SIZE size) const
{
    if (!IsWindow(part) || !IsWindowVisible(part))
        return false;
    RECT client = {};
    GetClientRect(part, &client);
    POINT origin = {0, 0};
    ClientToScreen(part, &origin);
    const int width = std::min<int>(client.right, size.cx);
    const int height = std::min<int>(client.bottom, size.cy);
    if (width <= 0 || height <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return false;
    const bool copied = BitBlt(dc, at.x, at.y, width, height, screen, origin.x, origin.y, SRCCOPY) != FALSE;
    ReleaseDC(nullptr, screen);
    return copied;
}

bool ShowsNothing(HDC dc, const RECT& rect)
{
    constexpr int kSamples = 16;
    const COLORREF first = GetPixel(dc, rect.left, rect.top);
    for (int row = 0; row < kSamples; ++row) {
        for (int column = 0; column < kSamples; ++column) {
            // Dividing by 15 puts the first and last samples on the edges: a width of 340 gives
            // offsets 0, 22, 45 and so on up to 339. Details between the samples go unseen.
            const int x = rect.left + (rect.right - rect.left - 1) * column / (kSamples - 1);
            const int y = rect.top + (rect.bottom - rect.top - 1) * row / (kSamples - 1);
            if (GetPixel(dc, x, y) != first)
                return false;
        }
    }
    return true;
}

void WriteOver(HDC dc, const RECT& rect, const wchar_t* text)
{
    RECT band = rect;
    FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Gdi::UniqueFont font(CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    Gdi::ScopedSelect select(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    InflateRect(&band, -6, -2);
    DrawTextW(dc, text, -1, &band, DT_WORDBREAK | DT_NOPREFIX);
}

} // namespace kvldemo
