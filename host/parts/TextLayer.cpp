// One-line text layer: draws its text in a real GDI font; its size is the
// text's extent, its width cut to the layout width when one is set.
#include "host/parts/Paint.h"
#include "host/parts/PartBase.h"
#include "host/parts/Parts.h"

#include <cwchar>
#include <string>

namespace KavioHost {

namespace {

// A negative lfHeight sets the character height instead of the cell height, so -12 asks for
// 12-pixel characters. The fields left at zero keep GDI's defaults.
LOGFONTW DefaultFont()
{
    LOGFONTW font{};
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    wcscpy(font.lfFaceName, L"\x5B8B\x4F53"); // SimSun by its Chinese name: the host's default face
    return font;
}

// "face,height[,weight]"; a text that does not have this shape changes nothing.
bool ParseFontText(const wchar_t* text, LOGFONTW* font)
{
    if (!text)
        return false;
    // The face may have at most LF_FACESIZE - 1 characters, which leaves room for the terminating
    // zero.
    const wchar_t* comma = wcschr(text, L',');
    if (!comma || comma == text || comma - text >= LF_FACESIZE)
        return false;
    // wcstol leaves `end` at its start when it finds no digits, so "Arial," is refused here. A
    // height of 0 is refused as well.
    wchar_t* end = nullptr;
    const long height = wcstol(comma + 1, &end, 10);
    if (end == comma + 1 || height == 0)
        return false;
    // Without a third part the weight already in `font` stays: "Arial,-16" changes face and height
    // only, "Arial,-16,700" also makes it bold.
    long weight = font->lfWeight;
    if (*end == L',') {
        const wchar_t* start = end + 1;
        weight = wcstol(start, &end, 10);
        if (end == start || weight < 0 || weight > 1000)
            return false;
    }
    // Anything after the last number refuses the whole text. The font is written only below this
    // point, so a refusal cannot leave it half changed.
    if (*end != 0)
        return false;
    // wcsncpy adds no terminator when it copies exactly the given count, and the rest of a longer
    // old name would stay behind it; clearing the array first prevents both.
    wmemset(font->lfFaceName, 0, LF_FACESIZE);
    wcsncpy(font->lfFaceName, text, static_cast<size_t>(comma - text));
    font->lfHeight = height;
    font->lfWeight = weight;
    return true;
}

// A change of text, font or layout width must end in Remeasure, which keeps m_gdiFont and the
// layer's size in step with them. The colour is read only when drawing.
class CTextLayer final : public TLayerPart<Kavio::IOneLineTextLayer> {
public:
    CTextLayer() : TLayerPart(Kavio::CID_ONE_LINE_TEXT_LAYER, L"TextLayer"), m_font(DefaultFont()) { Remeasure(); }

    void SetProperties(Kavio::IVariableParam* bag) override
    {
        Log(bag ? L"SetProperties(bag)" : L"SetProperties(null)");
        if (!bag)
            return;
        // A property missing from the bag leaves the current value alone, while a caption that is
        // present but null empties the text.
        if (bag->HasString(Kavio::PROP_CAPTION)) {
            const wchar_t* text = bag->GetStringPtr(Kavio::PROP_CAPTION);
            m_text = text ? text : L"";
        }
        if (bag->HasDword(Kavio::PROP_TEXT_COLOR))
            m_color = bag->GetDword(Kavio::PROP_TEXT_COLOR, 0);
        if (bag->HasString(Kavio::PROP_TEXT_FONT)) {
            // The copy carries the current weight into the parser, for a font text that names
            // none.
            LOGFONTW font = m_font;
            if (ParseFontText(bag->GetStringPtr(Kavio::PROP_TEXT_FONT), &font))
                m_font = font;
        }
        // Measuring once after all properties are taken avoids building a font for values about to
        // be replaced.
        Remeasure();
    }
    void SetFont(const LOGFONTW* font) override
    {
        if (!font) {
            Log(L"SetFont(null)");
            return;
        }
        LogCall(Name(), L"SetFont(%ls,%d,%d)", font->lfFaceName, static_cast<int>(font->lfHeight),
                static_cast<int>(font->lfWeight));
        m_font = *font;
        // The caller's face name may fill the whole array, so the stored copy is always
        // terminated.
        m_font.lfFaceName[LF_FACESIZE - 1] = 0;
        Remeasure();
    }
    void SetText(const wchar_t* text) override
    {
        LogCall(Name(), L"SetText(%ls)", text ? text : L"");
        m_text = text ? text : L"";
        Remeasure();
    }
    void SetTextColor(COLORREF color) override
    {
        LogCall(Name(), L"SetTextColor(0x%06x)", static_cast<unsigned>(color));
        m_color = color;
    }
    void SetLayoutWidth(int width) override
    {
        LogCall(Name(), L"SetLayoutWidth(%d)", width);
        // 0 stands for "no limit", and negative widths are folded into it.
        m_layoutWidth = width > 0 ? width : 0;
        Remeasure();
    }
    void GetFont(LOGFONTW* out) override
    {
        Log(L"GetFont()");
        if (out)
            *out = m_font;
    }

private:
    void Remeasure()
    {
        // If the font cannot be created, m_gdiFont becomes null, the size comes out as 0 by 0 and
        // DrawContent draws nothing.
        m_gdiFont.reset(CreateFontIndirectW(&m_font));
        Gdi::UniqueDC dc(CreateCompatibleDC(nullptr));
        SIZE extent{};
        if (dc && m_gdiFont) {
            Gdi::ScopedSelect font(dc.get(), m_gdiFont.get());
            // The font's line height is taken first so that an empty text still has a height; with
            // text, the measured extent replaces both values.
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc.get(), &metrics);
            extent.cy = metrics.tmHeight;
            if (!m_text.empty())
                GetTextExtentPoint32W(dc.get(), m_text.c_str(), static_cast<int>(m_text.size()), &extent);
        }
        // With a layout width of 80, a text 120 pixels wide reports 80 and one 50 wide reports 50.
        // The height is not affected.
        int width = m_text.empty() ? 0 : extent.cx;
        if (m_layoutWidth > 0 && width > m_layoutWidth)
            width = m_layoutWidth;
        SetSizeOf(width, extent.cy);
    }

    void DrawContent(Kavio::IUICanvas* surface, int x, int y, const RECT& area) override
    {
        HDC dc = surface->GetDC();
        if (!dc || !m_gdiFont || m_text.empty())
            return;
        // TextOutW gets the whole string even when Remeasure cut the width, so it is the clip to
        // `area` that cuts the drawing.
        ScopedClip clip(dc, area);
        Gdi::ScopedSelect font(dc, m_gdiFont.get());
        // The DC belongs to the surface and is shared with other drawing, so mode and colour are
        // put back afterwards. The leading :: is needed because the member SetTextColor hides the
        // GDI function.
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColor = ::SetTextColor(dc, m_color);
        TextOutW(dc, x, y, m_text.c_str(), static_cast<int>(m_text.size()));
        ::SetTextColor(dc, oldColor);
        SetBkMode(dc, oldMode);
    }

    std::wstring m_text;
    COLORREF m_color = 0;
    LOGFONTW m_font;
    Gdi::UniqueFont m_gdiFont;
    int m_layoutWidth = 0;
};

} // namespace

Kavio::IComponent* CreateTextLayer()
{
    // Converting through IOneLineTextLayer fixes which base the returned IComponent pointer refers
    // to.
    return static_cast<Kavio::IOneLineTextLayer*>(new CTextLayer);
}

} // namespace KavioHost
