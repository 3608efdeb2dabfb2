// Vertical scroll bar (364): a track with a thumb whose length shows the
// page against the whole range. A press on the thumb drags it (the bar takes
// the capture until the release); a press above or below it moves a page.
// Each move the user makes tells the owner as kavio/VScrollBar.h says.
#include "host/controls/NativeControls.h"
#include "host/controls/Painting.h"

#include <kavio/HostControlTypes.h>
#include <kavio/VScrollBar.h>

#include "host/ui/HostBag.h"
#include "host/ui/LayerManager.h"

#include <algorithm>
#include <string>

namespace KavioHost {

namespace {

const COLORREF kTrack = RGB(232, 232, 232);
const COLORREF kThumb = RGB(150, 150, 150);
const int kMinThumb = 8;

class ScrollBar final : public TNativeControl<Kavio::IVScrollBar> {
public:
    explicit ScrollBar(NativeHost& host) : TNativeControl(host, Kavio::CTYPE_VSCROLLBAR, L"VScrollBar") {}

    void SetScrollInfo(int total, int page, int step, int pos, BOOL redraw) override
    {
        Log(L"SetScrollInfo(%d,%d,%d,%d,%d)", total, page, step, pos, redraw);
        m_total = std::max(total, 0);
        m_page = std::max(page, 0);
        m_step = std::max(step, 1);
        m_pos = Clamp(pos);
        if (redraw)
            Redraw();
    }
    void SetScrollPos(int pos, BOOL redraw) override
    {
        Log(L"SetScrollPos(%d,%d)", pos, redraw);
        m_pos = Clamp(pos);
        if (redraw)
            Redraw();
    }
    int GetScrollPos() override
    {
        Log(L"GetScrollPos()");
        return m_pos;
    }
    void BarReserved68() override { Unexpected(L"IVScrollBar", 68); }
    void BarReserved69() override { Unexpected(L"IVScrollBar", 69); }
    void BarReserved70() override { Unexpected(L"IVScrollBar", 70); }
    void BarReserved71() override { Unexpected(L"IVScrollBar", 71); }
    void ContentCleared() override
    {
        Log(L"ContentCleared()");
        m_total = m_page = m_pos = 0;
        m_dragging = false;
        Redraw();
    }
    void ExternalCommand() override
    {
        Log(L"ExternalCommand()");
        Fenced([&] { UserMove(MaxPos()); });
    }

private:
    const wchar_t* InterfaceName() override { return L"IVScrollBar"; }

    void ApplyOwnProperties(Kavio::IVariableParam* bag) override
    {
        if (bag->HasInt(Kavio::HostProp::ScrollBarMode))
            m_mode = bag->GetInt(Kavio::HostProp::ScrollBarMode, 0);
        if (bag->HasString(Kavio::HostProp::ScrollBarImageType))
            m_imageType = bag->GetStringPtr(Kavio::HostProp::ScrollBarImageType);
        if (bag->HasString(Kavio::HostProp::ScrollBarImages))
            m_images = bag->GetStringPtr(Kavio::HostProp::ScrollBarImages);
    }
    void FillOwnProperties(Kavio::IVariableParam* bag) override
    {
        bag->SetInt(Kavio::HostProp::ScrollBarMode, m_mode);
        bag->SetString(Kavio::HostProp::ScrollBarImageType, m_imageType.c_str());
        bag->SetString(Kavio::HostProp::ScrollBarImages, m_images.c_str());
    }

    void PaintContent(HDC dc, const RECT& area, const RECT& clip) override
    {
        FillArea(dc, area, clip, kTrack);
        const RECT thumb = Thumb();
        if (IsRectEmpty(&thumb))
            return;
        RECT onSurface = thumb;
        OffsetRect(&onSurface, area.left, area.top);
        FillArea(dc, onSurface, clip, kThumb);
    }

    BOOL OnMessage(UINT message, WPARAM, LPARAM lParam) override
    {
        const int y = static_cast<short>(HIWORD(lParam));
        switch (message) {
        case WM_LBUTTONDOWN: {
            const RECT thumb = Thumb();
            if (IsRectEmpty(&thumb))
                return TRUE;
            if (y >= thumb.top && y < thumb.bottom) {
                m_dragging = true;
                m_grab = y - thumb.top;
                SetCapture();
            } else {
                const int pageSteps = std::max(m_page / m_step, 1);
                UserMove(y < thumb.top ? m_pos - pageSteps : m_pos + pageSteps);
            }
            return TRUE;
        }
        case WM_MOUSEMOVE:
            if (m_dragging)
                UserMove(PosAtThumbTop(y - m_grab));
            return TRUE;
        case WM_LBUTTONUP:
            if (m_dragging) {
                m_dragging = false;
                ReleaseCapture();
            }
            return TRUE;
        case WM_CAPTURECHANGED:
            m_dragging = false;
            return FALSE;
        default:
            return FALSE;
        }
    }

    int MaxPos() const
    {
        const int over = m_total - m_page;
        return over > 0 ? (over + m_step - 1) / m_step : 0;
    }
    int Clamp(int pos) const { return std::min(std::max(pos, 0), MaxPos()); }

    // The thumb in client coordinates; empty when everything fits.
    RECT Thumb() const
    {
        const RECT client = ClientRect();
        const int track = client.bottom;
        const int maxPos = MaxPos();
        if (maxPos == 0 || track <= 0 || m_total <= 0)
            return RECT{};
        const int length = std::min(track, std::max(kMinThumb, static_cast<int>(1LL * track * m_page / m_total)));
        const int top = static_cast<int>(1LL * (track - length) * m_pos / maxPos);
        return RECT{0, top, client.right, top + length};
    }
    int PosAtThumbTop(int top) const
    {
        const RECT thumb = Thumb();
        const int room = ClientRect().bottom - (thumb.bottom - thumb.top);
        if (room <= 0)
            return 0;
        return static_cast<int>((1LL * top * MaxPos() + room / 2) / room);
    }

    // A position the user chose: the owner hears of it at once, twice.
    void UserMove(int pos)
    {
        pos = Clamp(pos);
        if (pos == m_pos)
            return;
        m_pos = pos;
        Redraw();
        Hold hold(*this);
        SCROLLINFO info = Info();
        FireUIEvent(Kavio::HostEvent::ScrollPos, Notice(&info).get());
        const int parent = m_host.tree.ParentOf(Handle());
        if (Detached() || parent == 0)
            return;
        info = Info();
        UniqueBag bag = Notice(&info);
        LRESULT result = 0;
        m_host.manager.SendMessage(WM_NOTIFY, static_cast<WPARAM>(Handle()),
                                   static_cast<LPARAM>(reinterpret_cast<UINT_PTR>(bag.get())), &result, parent);
    }

    SCROLLINFO Info() const
    {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        info.nPage = static_cast<UINT>(m_page / m_step);
        info.nMax = MaxPos() + static_cast<int>(info.nPage) - 1;
        info.nPos = m_pos;
        info.nTrackPos = m_pos;
        return info;
    }
    static UniqueBag Notice(SCROLLINFO* info)
    {
        UniqueBag bag(NewBag());
        bag->SetInt(4, Kavio::HostEvent::ScrollPos);
        bag->SetInt(Kavio::HostEvent::ScrollCode, 0);
        bag->SetDword(Kavio::HostEvent::ScrollInfo, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(info)));
        return bag;
    }

    int m_total = 0;
    int m_page = 0;
    int m_step = 1;
    int m_pos = 0;
    bool m_dragging = false;
    int m_grab = 0;
    int m_mode = 0;
    std::wstring m_imageType = L"png";
    std::wstring m_images;
};

} // namespace

std::unique_ptr<NativeControl> MakeScrollBar(NativeHost& host)
{
    return std::make_unique<ScrollBar>(host);
}

} // namespace KavioHost
