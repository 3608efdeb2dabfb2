// The page's browser window and what is painted in it: the background, the
// title and the text lines. A windowed page paints its window; a windowless
// (off-screen) page keeps the window hidden, sized to the page, as the view
// whose client size tells the page size, and hands its pictures over as
// frames: whole frames after a load or a size change, a changed rectangle
// when only the title changed.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ZelPage {

// A frame in a file mapping of this process: a 54-byte bitmap file header,
// then width * height pixels of 32 bits, rows top-down, no padding.
struct FrameMessage {
    HANDLE mapping = nullptr; // closed by whoever takes it
    bool whole = true;
    int x = 0, y = 0, width = 0, height = 0; // the rectangle (whole: 0, 0, page size)
    int pageWidth = 0, pageHeight = 0;
    bool malformed = false;
};

class ViewEvents {
public:
    virtual void OnWindowInput(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void OnFrame(const FrameMessage& frame) = 0;

protected:
    ~ViewEvents() = default;
};

class PageView {
public:
    static constexpr int kTitleBand = 28;

    explicit PageView(ViewEvents& events) : m_events(events) {}
    ~PageView();
    PageView(const PageView&) = delete;
    PageView& operator=(const PageView&) = delete;

    bool Create(HWND parent, const RECT& rect, bool offscreen);
    HWND Window() const { return m_window; }

    void SetRect(const RECT& rect);
    void SetBackground(DWORD color);
    void SetContent(const std::wstring& title, const std::vector<std::wstring>& lines);
    void SetTitle(const std::wstring& title);
    // While held, changes are kept and painted (one whole frame) at Release.
    void Hold() { ++m_hold; }
    void Release();
    // One frame broken on purpose (StandInControl.h, ZR_FRAME_*); false for
    // a windowed page or one without a size.
    bool SendMalformedFrame(int kind);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc, int width, int height) const;
    // Renders the page at its size into pixels (top-down, opaque).
    bool Render(std::vector<DWORD>& pixels) const;
    HANDLE MakeMapping(const std::vector<DWORD>& pixels, int x, int y, int width, int height, DWORD shortBy) const;
    void SendWhole();
    void SendTitleBand();
    void Changed(bool titleOnly);

    ViewEvents& m_events;
    HWND m_window = nullptr;
    bool m_offscreen = false;
    int m_width = 0;
    int m_height = 0;
    DWORD m_background = 0;
    std::wstring m_title;
    std::vector<std::wstring> m_lines;
    int m_hold = 0;
    bool m_dirty = false;
};

} // namespace ZelPage
