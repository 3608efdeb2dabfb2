// Text row (290): one line of text, left-aligned and centred vertically, on
// the row's background. The pointer passes through it to the control below
// (a list's view area), which keeps the rows' mouse input in its own
// coordinates.
#include "host/controls/NativeControls.h"
#include "host/controls/Painting.h"

#include <kavio/HostControlTypes.h>
#include <kavio/TextRow.h>

#include <string>

namespace KavioHost {

namespace {

const int kIndent = 4;

class TextRow final : public TNativeControl<Kavio::ITextRow> {
public:
    explicit TextRow(NativeHost& host) : TNativeControl(host, Kavio::CTYPE_TEXT_ROW, L"TextRow") {}

    void RowReserved65() override { Unexpected(L"ITextRow", 65); }
    void SetText(const wchar_t* text) override
    {
        Log(L"SetText(%ls)", text ? text : L"null");
        Fenced([&] {
            m_text = text ? text : L"";
            Redraw();
        });
    }

private:
    const wchar_t* InterfaceName() override { return L"ITextRow"; }
    BOOL TakesPointer() override { return FALSE; }

    void PaintContent(HDC dc, const RECT& area, const RECT& clip) override
    {
        NativeControl::PaintContent(dc, area, clip);
        RECT text = area;
        text.left += kIndent;
        DrawTextIn(dc, text, clip, m_text.c_str(), RGB(0, 0, 0), DT_LEFT | DT_VCENTER);
    }

    std::wstring m_text;
};

} // namespace

std::unique_ptr<NativeControl> MakeTextRow(NativeHost& host)
{
    return std::make_unique<TextRow>(host);
}

} // namespace KavioHost
