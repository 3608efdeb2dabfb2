#include "engines/trident/HtmlText.h"

#include <cwctype>

namespace ZRTrident {

namespace {

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::wstring Decoded(const std::wstring& text)
{
    static const struct {
        const wchar_t* entity;
        wchar_t c;
    } entities[] = {{L"&amp;", L'&'}, {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&quot;", L'"'}, {L"&#39;", L'\''}};
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        for (const auto& e : entities) {
            const size_t length = wcslen(e.entity);
            if (text.compare(i, length, e.entity) == 0) {
                out += e.c;
                i += length - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[i];
    }
    return out;
}

// Whitespace runs become one blank; none at either end.
std::wstring Collapsed(const std::wstring& text)
{
    std::wstring out;
    bool blank = false;
    for (const wchar_t c : text) {
        if (std::iswspace(c)) {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += L' ';
        blank = false;
        out += c;
    }
    return out;
}

bool BreaksLine(const std::wstring& tag)
{
    static const wchar_t* const kBlocks[] = {L"br", L"p", L"div", L"h1", L"h2", L"h3", L"h4", L"h5", L"h6", L"li",
                                             L"tr", L"ul", L"ol", L"table", L"body", L"hr", L"title", L"head"};
    for (const wchar_t* block : kBlocks) {
        if (tag == block)
            return true;
    }
    return false;
}

// The value of attribute `name` in the text of one tag (after its name).
std::wstring Attribute(const std::wstring& tag, const wchar_t* name)
{
    const std::wstring lower = Lower(tag);
    const std::wstring wanted = name;
    size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && (std::iswspace(tag[i]) || tag[i] == L'/'))
            ++i;
        const size_t nameStart = i;
        while (i < tag.size() && !std::iswspace(tag[i]) && tag[i] != L'=' && tag[i] != L'/')
            ++i;
        const std::wstring attribute = lower.substr(nameStart, i - nameStart);
        while (i < tag.size() && std::iswspace(tag[i]))
            ++i;
        std::wstring value;
        if (i < tag.size() && tag[i] == L'=') {
            ++i;
            while (i < tag.size() && std::iswspace(tag[i]))
                ++i;
            if (i < tag.size() && (tag[i] == L'"' || tag[i] == L'\'')) {
                const wchar_t quote = tag[i++];
                const size_t end = tag.find(quote, i);
                value = tag.substr(i, end == std::wstring::npos ? std::wstring::npos : end - i);
                i = end == std::wstring::npos ? tag.size() : end + 1;
            } else {
                const size_t start = i;
                while (i < tag.size() && !std::iswspace(tag[i]))
                    ++i;
                value = tag.substr(start, i - start);
            }
        }
        if (attribute == wanted)
            return Decoded(value);
        if (attribute.empty() && i == nameStart)
            ++i;
    }
    return std::wstring();
}

} // namespace

PageText ReadPage(const std::wstring& html)
{
    PageText page;
    const std::wstring lower = Lower(html);
    std::wstring text; // of the line under way, as written
    const auto endLine = [&] {
        std::wstring line = Collapsed(Decoded(text));
        if (!line.empty())
            page.lines.push_back(std::move(line));
        text.clear();
    };
    bool titleSeen = false;
    size_t i = 0;
    while (i < lower.size()) {
        const size_t open = lower.find(L'<', i);
        text.append(html, i, open == std::wstring::npos ? std::wstring::npos : open - i);
        if (open == std::wstring::npos)
            break;
        i = open;
        if (lower.compare(i, 4, L"<!--") == 0) {
            const size_t end = lower.find(L"-->", i + 4);
            i = end == std::wstring::npos ? lower.size() : end + 3;
            continue;
        }
        const bool endTag = i + 1 < lower.size() && lower[i + 1] == L'/';
        const size_t nameStart = i + (endTag ? 2 : 1);
        size_t nameEnd = nameStart;
        while (nameEnd < lower.size() && std::iswalnum(lower[nameEnd]))
            ++nameEnd;
        const std::wstring name = lower.substr(nameStart, nameEnd - nameStart);
        // A '<' that starts no tag, declaration or end tag is text ("a < b").
        if (name.empty() && !endTag && nameStart < lower.size() && lower[nameStart] != L'!' &&
            lower[nameStart] != L'?') {
            text += html[i++];
            continue;
        }
        const size_t tagEnd = lower.find(L'>', nameEnd);
        if (tagEnd == std::wstring::npos)
            break;
        const std::wstring attributes = html.substr(nameEnd, tagEnd - nameEnd);
        i = tagEnd + 1;
        if (BreaksLine(name))
            endLine();
        if (endTag)
            continue;
        if (name == L"script" || name == L"title" || name == L"style") {
            const std::wstring close = L"</" + name;
            const size_t end = lower.find(close, i);
            const std::wstring body = html.substr(i, end == std::wstring::npos ? std::wstring::npos : end - i);
            if (name == L"script")
                page.scripts.push_back(body);
            else if (name == L"title" && !titleSeen)
                page.title = Decoded(body);
            titleSeen = titleSeen || name == L"title";
            i = end == std::wstring::npos ? lower.size() : end;
        } else if (name == L"iframe" || name == L"frame") {
            page.frames.push_back({Attribute(attributes, L"name"), Attribute(attributes, L"src")});
        }
    }
    endLine();
    return page;
}

} // namespace ZRTrident
