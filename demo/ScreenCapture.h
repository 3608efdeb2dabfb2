// Pictures of real windows taken from the screen, for windows that cannot
// print themselves into the demo's surface: a window whose painting answers
// WM_PAINT alone, or one below it that belongs to another process (a
// browser engine's page window).
#pragma once

#include <windows.h>

namespace kvldemo {

// A top-level window shown on top of every other window at the screen's
// top-left corner, with a client area of the given size, for as long as the
// object lives; then back to its place, size, z-order and visibility.
class WindowOnScreen {
public:
    WindowOnScreen(HWND window, SIZE client);
    ~WindowOnScreen();
    WindowOnScreen(const WindowOnScreen&) = delete;
    WindowOnScreen& operator=(const WindowOnScreen&) = delete;

    // Repaints the window and every window below it, then runs this thread's
    // messages for `milliseconds` while the other processes paint theirs.
    void Repaint(DWORD milliseconds) const;

    // Copies what the screen shows of the client area of `part` (the window
    // or one below it) to dc at `at`, cut to `size`; false when nothing was
    // copied.
    bool CopyClient(HWND part, HDC dc, POINT at, SIZE size) const;

private:
    HWND m_window;
    bool m_wasVisible;
    bool m_wasTopmost;
    RECT m_rect;
};

// True when every pixel that a grid of samples reads of `rect` in dc has one
// colour: the screen showed nothing there.
bool ShowsNothing(HDC dc, const RECT& rect);

// Writes `text` (lines split at '\n') in black on white over `rect` of dc.
void WriteOver(HDC dc, const RECT& rect, const wchar_t* text);

} // namespace kvldemo
