/*
 * Draws a page of a title and text lines with GDI, either into its window or into a bitmap handed
 * over as a file mapping. The setters store the new state and go through Changed, which repaints
 * the window or sends a frame, or only notes the change while a hold is active. Window painting
 * and frames share Paint, so both show the same picture. The size kept in m_width and m_height,
 * not the client area, decides how large a frame is.
 */
#include "engines/blink/page/PageView.h"

#include "engines/blink/StandInControl.h"
#include "platform/gdi/GdiHandles.h"

#include <cstring>

namespace ZelPage {

namespace {

const wchar_t kWindowClass[] = L"ZelBrowserWindow";
const DWORD kHeaderSize = 54;

// Takes 0xAARRGGBB and returns a COLORREF, which keeps red in the low byte, so the channels are
// taken apart and not copied. 0xFF102030 becomes RGB(0x10, 0x20, 0x30); with a top byte of 0, as
// in the initial m_background, the result is white.
COLORREF BackgroundOf(DWORD color)
{
    if ((color >> 24) == 0)
        return RGB(255, 255, 255);
    return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

// The weights 3, 6 and 1 add up to 10, so the brightness runs from 0 to 2550 and 1280 is about the
// middle. Pure green gives 1530 and gets black text; pure red gives 765 and gets light text.
COLORREF TextColorOn(COLORREF back)
{
    const int luma = GetRValue(back) * 3 + GetGValue(back) * 6 + GetBValue(back);
    return luma > 1280 ? RGB(0, 0, 0) : RGB(240, 240, 240);
}

bool IsInput(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_KEYFIRST && message <= WM_KEYLAST);
}

} // namespace

PageView::~PageView()
{
    if (m_window)
        DestroyWindow(m_window);
}

bool PageView::Create(HWND parent, const RECT& rect, bool offscreen)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &PageView::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = kWindowClass;
    RegisterClassW(&wc);
    m_offscreen = offscreen;
    // An empty or inverted rectangle gives a size of 0, never a negative one; Render then refuses
    // to make a picture.
    m_width = rect.right > rect.left ? rect.right - rect.left : 0;
    m_height = rect.bottom > rect.top ? rect.bottom - rect.top : 0;
    // A parent handle that is null or no longer a window gives a popup instead of a failed
    // creation.
    const bool child = parent && IsWindow(parent);
    // No parent notifications: nothing of the page waits on the host's thread.
    m_window = CreateWindowExW(WS_EX_NOPARENTNOTIFY, kWindowClass, L"", (child ? WS_CHILD : WS_POPUP) | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                               rect.left, rect.top, m_width, m_height, child ? parent : nullptr, nullptr, wc.hInstance,
                               nullptr);
    if (!m_window)
        return false;
    // Messages sent during CreateWindowExW arrive before this pointer is stored; WindowProc finds
    // no object for them and leaves them to DefWindowProcW.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

LRESULT CALLBACK PageView::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<PageView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    try {
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            RECT client;
            GetClientRect(window, &client);
            self->Paint(dc, client.right, client.bottom);
            EndPaint(window, &ps);
            return 0;
        }
        // Paint fills the whole client area itself, so erasing first would only add flicker.
        if (message == WM_ERASEBKGND)
            return 1;
        // The window can go before this object, for instance along with its parent; clearing the
        // handle keeps the destructor and the setters from using a dead one.
        if (message == WM_NCDESTROY)
            self->m_window = nullptr;
        // Input is reported and then still falls through to the default handling below.
        if (IsInput(message))
            self->m_events.OnWindowInput(message, wParam, lParam);
    } catch (...) {
        // Out of memory in a handler: the message is dropped.
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void PageView::Paint(HDC dc, int width, int height) const
{
    const COLORREF back = BackgroundOf(m_background);
    Gdi::UniqueBrush brush(CreateSolidBrush(back));
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, brush.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TextColorOn(back));
    Gdi::UniqueFont titleFont(CreateFontW(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"));
    Gdi::UniqueFont textFont(CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"));
    {
        Gdi::ScopedSelect select(dc, titleFont.get());
        RECT band = {8, 0, width - 8, kTitleBand};
        DrawTextW(dc, m_title.c_str(), static_cast<int>(m_title.size()), &band,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    Gdi::ScopedSelect select(dc, textFont.get());
    // Text starts at y = 32, four pixels below the title band. A line measured 16 high moves the
    // next one to 32 + 16 + 4 = 52.
    RECT area = {8, kTitleBand + 4, width - 8, height};
    for (const std::wstring& line : m_lines) {
        if (area.top >= area.bottom)
            break;
        // DT_CALCRECT overwrites the rectangle it is given and draws nothing, so the wrapped
        // height is measured on a copy.
        RECT measured = area;
        DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &area, DT_WORDBREAK | DT_NOPREFIX);
        area.top += (measured.bottom - measured.top) + 4;
    }
}

bool PageView::Render(std::vector<DWORD>& pixels) const
{
    if (m_width <= 0 || m_height <= 0)
        return false;
    Gdi::ScreenDC screen;
    Gdi::UniqueDC dc(CreateCompatibleDC(screen.get()));
    void* bits = nullptr;
    Gdi::UniqueBitmap dib = Gdi::CreateTopDownDib(screen.get(), m_width, m_height, &bits);
    if (!dc || !dib || !bits)
        return false;
    {
        Gdi::ScopedSelect select(dc.get(), dib.get());
        Paint(dc.get(), m_width, m_height);
        // GDI may batch its drawing; the bits must be complete before they are read directly
        // below.
        GdiFlush();
    }
    pixels.assign(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + m_width * m_height);
    // GDI drawing does not maintain the top byte as alpha, so each pixel is made opaque here.
    for (DWORD& p : pixels)
        p |= 0xFF000000;
    return true;
}

// Copies a rectangle of the rendered page behind a bitmap header into a new mapping, which the
// caller then owns; null on failure. A 30 by 30 rectangle takes 3600 bytes of pixels, 3654 with
// the header. shortBy makes the mapping that much smaller while the header still states the full
// size.
HANDLE PageView::MakeMapping(const std::vector<DWORD>& pixels, int x, int y, int width, int height,
                             DWORD shortBy) const
{
    const DWORD pixelBytes = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    const DWORD size = kHeaderSize + pixelBytes - shortBy;
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, nullptr);
    if (!mapping)
        return nullptr;
    BYTE* view = static_cast<BYTE*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, size));
    if (!view) {
        CloseHandle(mapping);
        return nullptr;
    }
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfSize = kHeaderSize + pixelBytes;
    file.bfOffBits = kHeaderSize;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = width;
    // A negative height marks the rows as top-down, matching the order in which they are written.
    info.biHeight = -height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    info.biSizeImage = pixelBytes;
    std::memcpy(view, &file, sizeof(file));
    std::memcpy(view + sizeof(file), &info, sizeof(info));
    // Rows of the rectangle, clipped to the page: parts outside stay zero.
    BYTE* out = view + kHeaderSize;
    const DWORD room = pixelBytes - shortBy;
    for (int row = 0; row < height; ++row) {
        const int py = y + row;
        for (int col = 0; col < width; ++col) {
            const int px = x + col;
            // Offset in the pixel area, checked against the shortened room so that nothing is
            // written past the view. For a 100 by 28 band with shortBy 5600, 5600 of 11200 bytes
            // remain and rows 0 to 13 are filled.
            const DWORD at = (static_cast<DWORD>(row) * width + col) * 4;
            if (at + 4 > room)
                break;
            if (px >= 0 && py >= 0 && px < m_width && py < m_height)
                std::memcpy(out + at, &pixels[static_cast<size_t>(py) * m_width + px], 4);
        }
    }
    UnmapViewOfFile(view);
    return mapping;
}

void PageView::SendWhole()
{
    std::vector<DWORD> pixels;
    if (!m_offscreen || !Render(pixels))
        return;
    FrameMessage frame;
    frame.mapping = MakeMapping(pixels, 0, 0, m_width, m_height, 0);
    frame.width = frame.pageWidth = m_width;
    frame.height = frame.pageHeight = m_height;
    if (frame.mapping)
        m_events.OnFrame(frame);
}

void PageView::SendTitleBand()
{
    std::vector<DWORD> pixels;
    if (!m_offscreen || !Render(pixels))
        return;
    FrameMessage frame;
    frame.whole = false;
    frame.width = m_width;
    frame.height = m_height < kTitleBand ? m_height : kTitleBand;
    frame.pageWidth = m_width;
    frame.pageHeight = m_height;
    frame.mapping = MakeMapping(pixels, 0, 0, frame.width, frame.height, 0);
    if (frame.mapping)
        m_events.OnFrame(frame);
}

// A windowed page only invalidates here, since both send methods return at once unless the page is
// off-screen. The title is drawn inside the top kTitleBand rows alone, so a title change needs no
// more than that band.
void PageView::Changed(bool titleOnly)
{
    if (m_hold > 0) {
        m_dirty = true;
        return;
    }
    if (m_window && !m_offscreen)
        InvalidateRect(m_window, nullptr, FALSE);
    if (titleOnly)
        SendTitleBand();
    else
        SendWhole();
}

void PageView::Release()
{
    // Holds nest: after two Hold calls only the second Release sends. A Release without a Hold
    // does nothing. m_dirty does not record what changed, so the whole page is sent.
    if (m_hold > 0 && --m_hold == 0 && m_dirty) {
        m_dirty = false;
        Changed(false);
    }
}

void PageView::SetRect(const RECT& rect)
{
    m_width = rect.right > rect.left ? rect.right - rect.left : 0;
    m_height = rect.bottom > rect.top ? rect.bottom - rect.top : 0;
    if (m_window)
        SetWindowPos(m_window, nullptr, rect.left, rect.top, m_width, m_height, SWP_NOZORDER | SWP_NOACTIVATE);
    Changed(false);
}

void PageView::SetBackground(DWORD color)
{
    m_background = color;
    Changed(false);
}

void PageView::SetContent(const std::wstring& title, const std::vector<std::wstring>& lines)
{
    m_title = title;
    m_lines = lines;
    Changed(false);
}

void PageView::SetTitle(const std::wstring& title)
{
    m_title = title;
    Changed(true);
}

bool PageView::SendMalformedFrame(int kind)
{
    std::vector<DWORD> pixels;
    if (!m_offscreen || !Render(pixels))
        return false;
    FrameMessage frame;
    frame.malformed = true;
    frame.pageWidth = m_width;
    frame.pageHeight = m_height;
    const int band = m_height < kTitleBand ? m_height : kTitleBand;
    switch (kind) {
    case ZR_FRAME_RECT_OUTSIDE:
        frame.whole = false;
        // On an 800 by 600 page the rectangle starts at 790, 590 and ends at 820, 620, so only its
        // top left 10 by 10 pixels hold page content.
        frame.x = m_width - 10;
        frame.y = m_height - 10;
        frame.width = frame.height = 30;
        frame.mapping = MakeMapping(pixels, frame.x, frame.y, 30, 30, 0);
        break;
    case ZR_FRAME_RECT_NEGATIVE:
        frame.whole = false;
        frame.x = frame.y = -10;
        frame.width = frame.height = 30;
        frame.mapping = MakeMapping(pixels, -10, -10, 30, 30, 0);
        break;
    case ZR_FRAME_SHORT_MAPPING:
        frame.width = m_width;
        frame.height = m_height;
        // Two bytes per pixel are held back, half of the four that each one needs.
        frame.mapping = MakeMapping(pixels, 0, 0, m_width, m_height, m_width * m_height * 2);
        break;
    case ZR_FRAME_SHORT_RECT_MAPPING:
        frame.whole = false;
        frame.width = m_width;
        frame.height = band;
        frame.mapping = MakeMapping(pixels, 0, 0, m_width, band, m_width * band * 2);
        break;
    case ZR_FRAME_VIEW_WIDER:
        // The view grows while the rectangle still has the old row width.
        frame.whole = false;
        frame.width = m_width;
        frame.height = band;
        frame.mapping = MakeMapping(pixels, 0, 0, m_width, band, 0);
        // Must follow MakeMapping, which uses m_width as the row length of pixels; widened
        // earlier, it would read the wrong pixels and run past the end. The new width stays in
        // force afterwards.
        m_width += 16;
        frame.pageWidth = m_width;
        if (m_window)
            SetWindowPos(m_window, nullptr, 0, 0, m_width, m_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case ZR_FRAME_NULL_MAPPING:
        frame.width = m_width;
        frame.height = m_height;
        // Sent from here because the check after the switch turns a null mapping into a failure.
        m_events.OnFrame(frame);
        return true;
    default:
        return false;
    }
    if (!frame.mapping)
        return false;
    m_events.OnFrame(frame);
    return true;
}

} // namespace ZelPage
