// Background layer: nothing (mode 0) or one colour over the whole layer
// (mode 1), blended at the layer's alpha.
#include "host/ui/ColorText.h"
#include "host/parts/PartBase.h"
#include "host/parts/Parts.h"

namespace KavioHost {

namespace {

// Fills `area` (already inside the surface) with `color` at `alpha`; the
// surface's pixels stay opaque.
void FillBlended(Kavio::IUICanvas* surface, const RECT& area, COLORREF color, BYTE alpha)
{
    auto* bits = static_cast<BYTE*>(surface->GetBits());
    if (!bits || alpha == 0)
        return;
    GdiFlush();
    const int stride = surface->GetStride();
    const unsigned r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    for (int row = area.top; row < area.bottom; ++row) {
        BYTE* pixel = bits + row * stride + area.left * 4;
        for (int column = area.left; column < area.right; ++column, pixel += 4) {
            pixel[0] = static_cast<BYTE>((b * alpha + pixel[0] * (255u - alpha)) / 255u);
            pixel[1] = static_cast<BYTE>((g * alpha + pixel[1] * (255u - alpha)) / 255u);
            pixel[2] = static_cast<BYTE>((r * alpha + pixel[2] * (255u - alpha)) / 255u);
            pixel[3] = 255;
        }
    }
}

class CBackgroundLayer final : public TLayerPart<Kavio::IMultiStateBGLayer> {
public:
    CBackgroundLayer() : TLayerPart(Kavio::CID_MULTISTATE_BG_LAYER, L"BGLayer") {}

    void Reserved25() override { LogUnexpected(L"IMultiStateBGLayer", 25); }
    // Reads mode, colour and colour text; the entries stay in the bag.
    void SetProperties(Kavio::IVariableParam* bag) override
    {
        Log(bag ? L"SetProperties(bag)" : L"SetProperties(null)");
        if (!bag)
            return;
        if (bag->HasInt(Kavio::PROP_BACKGROUND_MODE))
            m_mode = bag->GetInt(Kavio::PROP_BACKGROUND_MODE, 0);
        if (bag->HasDword(Kavio::PROP_BACKGROUND_COLOR))
            m_color = bag->GetDword(Kavio::PROP_BACKGROUND_COLOR, 0);
        COLORREF parsed = 0;
        if (bag->HasString(Kavio::PROP_BACKGROUND_TEXT)
            && ParseColorText(bag->GetStringPtr(Kavio::PROP_BACKGROUND_TEXT), &parsed)) {
            m_mode = 1;
            m_color = parsed;
        }
    }
    void SetSize(int width, int height) override
    {
        LogCall(Name(), L"SetSize(%d,%d)", width, height);
        SetSizeOf(width, height);
    }

private:
    void DrawContent(Kavio::IUICanvas* surface, int, int, const RECT& area) override
    {
        if (m_mode == 1)
            FillBlended(surface, area, m_color, Alpha());
    }

    int m_mode = 0;
    COLORREF m_color = 0;
};

} // namespace

Kavio::IComponent* CreateBackgroundLayer()
{
    return static_cast<Kavio::IMultiStateBGLayer*>(new CBackgroundLayer);
}

} // namespace KavioHost
