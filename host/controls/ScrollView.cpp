// Scroll view (346): shows its first child (the content, usually a
// container taller than the view) clipped to itself and scrolls it
// vertically by the wheel, a notch at a time, whether the wheel reaches the
// view or a control inside passes it up. The view is a scroll target, so a
// wheel over any control inside it comes to the view. The content's top
// stays between (view height - content height) and 0; a resize of the view
// keeps it there.
#include "host/controls/NativeControls.h"

#include <kavio/HostControlTypes.h>

#include "host/ui/ControlTree.h"
#include "host/ui/LayerManager.h"

#include <algorithm>

namespace KavioHost {

namespace {

const int kPixelsPerNotch = 50;

class ScrollView final : public TNativeControl<Kavio::IControl> {
public:
    explicit ScrollView(NativeHost& host) : TNativeControl(host, Kavio::CTYPE_SCROLL_VIEW, L"ScrollView") {}

private:
    void OnCreate() override { m_host.manager.SetScrollable(Handle(), TRUE); }
    void OnMessageEvent(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_MOUSEWHEEL)
            ScrollBy(static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA * kPixelsPerNotch);
    }
    void OnSized() override { ScrollBy(0); }

    void ScrollBy(int dy)
    {
        const std::vector<int> children = m_host.tree.ChildrenOf(Handle());
        if (children.empty())
            return;
        Kavio::IControl* content = m_host.manager.ControlOf(children.front());
        if (!content)
            return;
        RECT rect = m_host.tree.RectOf(children.front());
        const int height = rect.bottom - rect.top;
        const RECT view = ClientRect();
        const int lowest = std::min(0, static_cast<int>(view.bottom) - height);
        const int top = std::min(0, std::max(lowest, static_cast<int>(rect.top) + dy));
        if (top == rect.top)
            return;
        OffsetRect(&rect, 0, top - rect.top);
        content->Move(&rect);
    }
};

} // namespace

std::unique_ptr<NativeControl> MakeScrollView(NativeHost& host)
{
    return std::make_unique<ScrollView>(host);
}

} // namespace KavioHost
