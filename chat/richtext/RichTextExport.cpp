// The text and XML export of a selection.
//
// The XML is a sequence of EditElement elements that a parser reads back to
// the cells' text exactly:
// - a text run is one CDATA section; a "]]>" inside it is split across two
//   sections ("]]]]><![CDATA[>") and a CR is written between sections as the
//   reference "&#13;", because a parser turns a literal CR LF into LF;
// - attribute values escape & < > " and write tab, LF and CR as references;
// - a code unit that XML cannot carry (a control character other than tab, LF
//   and CR, U+FFFE, U+FFFF, or a surrogate that is not half of a pair) is
//   written as U+FFFD. The cells themselves keep it.
#include "chat/richtext/RichText.h"

#include "framework/hostaccess/WideFormat.h"

#include <new>

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

const wchar_t kTextElement[] = L"<EditElement type=\"%d\"><![CDATA[%s]]></EditElement>";
const wchar_t kFaceElement[] =
    L"<EditElement type=\"%d\" sysfaceindex=\"%s\" filepath=\"%s\" shortcut=\"%s\"></EditElement>";

bool IsHigh(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLow(wchar_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The unit at text[i] as XML can carry it.
wchar_t Carried(const std::wstring& text, size_t i)
{
    const wchar_t c = text[i];
    if (c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r')
        return kReplacement;
    if (c == 0xFFFE || c == 0xFFFF)
        return kReplacement;
    if (IsHigh(c))
        return i + 1 < text.size() && IsLow(text[i + 1]) ? c : kReplacement;
    if (IsLow(c))
        return i > 0 && IsHigh(text[i - 1]) ? c : kReplacement;
    return c;
}

// The content of one CDATA section opened and closed by the element format.
std::wstring CdataContent(const std::wstring& run)
{
    std::wstring out;
    out.reserve(run.size() + 16);
    for (size_t i = 0; i < run.size(); ++i) {
        const wchar_t c = Carried(run, i);
        if (c == L'\r')
            out += L"]]>&#13;<![CDATA[";
        else if (c == L'>' && i >= 2 && run[i - 1] == L']' && run[i - 2] == L']')
            out += L"]]><![CDATA[>";
        else
            out += c;
    }
    return out;
}

std::wstring AttributeValue(const std::wstring& value)
{
    std::wstring out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const wchar_t c = Carried(value, i);
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += L"&quot;"; break;
        case L'\t': out += L"&#9;"; break;
        case L'\n': out += L"&#10;"; break;
        case L'\r': out += L"&#13;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Appends one formatted element; the formatter leaves its output empty only
// when memory runs out.
void AppendElement(std::wstring& xml, const std::wstring& element)
{
    if (element.empty())
        throw std::bad_alloc();
    xml += element;
}

void AppendTextRun(std::wstring& xml, const std::wstring& run)
{
    std::wstring element;
    AppendElement(xml, Kavio::FormatWide(element, kTextElement, 0, CdataContent(run).c_str()));
}

void AppendFace(std::wstring& xml, const std::wstring& faceIndex)
{
    std::wstring element;
    AppendElement(xml, Kavio::FormatWide(element, kFaceElement, 2, AttributeValue(faceIndex).c_str(),
                                         L"", L""));
}

} // namespace

int CRichText::GetSelectedText(std::wstring& out) const
{
    out.clear();
    int first = 0;
    int last = 0;
    if (!SelectionRange(&first, &last))
        return 0;
    try {
        std::wstring text;
        text.reserve(static_cast<size_t>(last - first));
        for (int i = first; i < last; ++i) {
            const TRICHOBJTEX& cell = *m_cells.At(i);
            if (RichCell::IsPicture(cell.type)) {
                const RichImageEntry* entry =
                    m_images ? m_images->Find(static_cast<int32_t>(cell.value)) : nullptr;
                if (entry && entry->picture)
                    text += L' ';
            } else if (cell.value == RichCell::HardBreak) {
                text += L"\r\n";
            } else {
                text += static_cast<wchar_t>(cell.value);
            }
        }
        out.swap(text);
    } catch (const std::bad_alloc&) {
        out.clear();
        return 0;
    }
    return SelectionReachesEnd() ? 1 : 0;
}

int CRichText::ExportSelectionXml(std::wstring& out) const
{
    out.clear();
    int first = 0;
    int last = 0;
    if (!SelectionRange(&first, &last))
        return 0;
    try {
        std::wstring xml;
        std::wstring run;
        for (int i = first; i < last; ++i) {
            const TRICHOBJTEX& cell = *m_cells.At(i);
            if (!RichCell::IsPicture(cell.type)) {
                if (cell.value == RichCell::HardBreak)
                    run += L"\r\n";
                else
                    run += static_cast<wchar_t>(cell.value);
                continue;
            }
            const RichImageEntry* entry =
                m_images ? m_images->Find(static_cast<int32_t>(cell.value)) : nullptr;
            if (!entry || !entry->picture || entry->picture->FaceIndex().empty())
                continue;
            if (!run.empty()) {
                AppendTextRun(xml, run);
                run.clear();
            }
            AppendFace(xml, entry->picture->FaceIndex());
        }
        if (!run.empty())
            AppendTextRun(xml, run);
        out.swap(xml);
    } catch (const std::bad_alloc&) {
        out.clear();
        return 0;
    }
    return SelectionReachesEnd() ? 1 : 0;
}
