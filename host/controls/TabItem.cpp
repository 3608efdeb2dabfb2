// Tab item (338): a container for one tab of a strip, with its caption text
// (ItemCaption) and its selected state (Selected), which it shows with a
// frame. A press and a release of the left button inside it fire
// UIEVENT_ITEM_CLICK (0x300203); the caption inside lets the pointer through.
#include "host/controls/NativeControls.h"
#include "host/controls/Painting.h"

#include <kavio/HostControlTypes.h>

#include "host/ui/HostBag.h"

#include <string>

namespace KavioHost {

namespace {

const COLORREF kSelectedFrame = RGB(40, 90, 200);
const int kFrameWidth = 2;

class TabItem final : public TNativeControl<Kavio::IControl> {
public:
    explicit TabItem(NativeHost& host) : TNativeControl(host, Kavio::CTYPE_TAB_ITEM, L"TabItem") {}

private:
    void ApplyOwnProperties(Kavio::IVariableParam* bag) override
    {
        if (bag->HasString(Kavio::HostProp::ItemCaption))
            m_caption = bag->GetStringPtr(Kavio::HostProp::ItemCaption);
        if (bag->HasInt(Kavio::HostProp::Selected)) {
            m_selected = bag->GetInt(Kavio::HostProp::Selected, 0) != 0;
            Redraw();
        }
    }
    void FillOwnProperties(Kavio::IVariableParam* bag) override
    {
        bag->SetString(Kavio::HostProp::ItemCaption, m_caption.c_str());
        bag->SetInt(Kavio::HostProp::Selected, m_selected ? 1 : 0);
    }
    void PaintContent(HDC dc, const RECT& area, const RECT& clip) override
    {
        NativeControl::PaintContent(dc, area, clip);
        if (m_selected)
            FrameArea(dc, area, clip, kSelectedFrame, kFrameWidth);
    }
    BOOL OnMessage(UINT message, WPARAM, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN) {
            m_pressed = true;
            return TRUE;
        }
        if (message != WM_LBUTTONUP)
            return FALSE;
        const bool click = m_pressed;
        m_pressed = false;
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const RECT client = ClientRect();
        if (click && PtInRect(&client, at)) {
            UniqueBag bag(NewBag());
            FireUIEvent(Kavio::HostEvent::ItemClick, bag.get());
        }
        return TRUE;
    }

    std::wstring m_caption;
    bool m_selected = false;
    bool m_pressed = false;
};

} // namespace

std::unique_ptr<NativeControl> MakeTabItem(NativeHost& host)
{
    return std::make_unique<TabItem>(host);
}

} // namespace KavioHost
