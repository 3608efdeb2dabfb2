// Tab caption (339): the text of a tab item (Caption), centred on its
// background. The pointer passes through it to the tab item.
#include "host/controls/NativeControls.h"
#include "host/controls/Painting.h"

#include <kavio/HostControlTypes.h>

#include <string>

namespace KavioHost {

namespace {

class TabCaption final : public TNativeControl<Kavio::IControl> {
public:
    explicit TabCaption(NativeHost& host) : TNativeControl(host, Kavio::CTYPE_TAB_CAPTION, L"TabCaption") {}

private:
    BOOL TakesPointer() override { return FALSE; }

    void ApplyOwnProperties(Kavio::IVariableParam* bag) override
    {
        if (!bag->HasString(Kavio::HostProp::Caption))
            return;
        m_caption = bag->GetStringPtr(Kavio::HostProp::Caption);
        Redraw();
    }
    void FillOwnProperties(Kavio::IVariableParam* bag) override
    {
        bag->SetString(Kavio::HostProp::Caption, m_caption.c_str());
    }
    void PaintContent(HDC dc, const RECT& area, const RECT& clip) override
    {
        NativeControl::PaintContent(dc, area, clip);
        DrawTextIn(dc, area, clip, m_caption.c_str(), RGB(0, 0, 0), DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
    }

    std::wstring m_caption;
};

} // namespace

std::unique_ptr<NativeControl> MakeTabCaption(NativeHost& host)
{
    return std::make_unique<TabCaption>(host);
}

} // namespace KavioHost
