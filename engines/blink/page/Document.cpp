/*
 * Turns HTML text into a Document in a single forward pass. ParseHtml walks the characters and
 * lets ReadTag try at each '<' that does not open a comment; whatever is not a tag gathers in one
 * text buffer. A block tag, or the end of the input, closes that buffer: entities are decoded,
 * whitespace is collapsed and a non-empty result becomes a line. Script, style, title and iframe
 * content bypasses the buffer. The helpers keep no state between calls, and malformed markup is
 * never an error, only text or a shorter result.
 */
#include "engines/blink/page/Document.h"

#include <cwctype>

namespace ZelPage {

namespace {

// The no-break space (0xA0) is deliberately absent from this set, so a decoded &nbsp; survives
// Collapse.
bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f';
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// Position of `needle` (lower case) in text from `from`, ignoring case; npos when absent.
size_t FindNoCase(const std::wstring& text, const std::wstring& needle, size_t from)
{
    // The bound adds to i instead of subtracting the sizes, which would wrap around for a needle
    // longer than the text.
    for (size_t i = from; i + needle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && std::towlower(text[i + k]) == needle[k])
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::wstring::npos;
}

// Decoded output is not scanned again: "&amp;lt;" yields "&lt;", not "<". Unknown or unfinished
// entities stay as written.
std::wstring DecodeEntities(const std::wstring& text)
{
    static const struct {
        const wchar_t* name;
        wchar_t c;
    } kNamed[] = {{L"amp", L'&'}, {L"lt", L'<'}, {L"gt", L'>'}, {L"quot", L'"'}, {L"apos", L'\''}, {L"nbsp", 0xA0}};
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') {
            out += text[i];
            continue;
        }
        const size_t end = text.find(L';', i);
        // At most nine characters may stand between '&' and ';', so a lone '&' does not pair with
        // a semicolon far along the text.
        if (end == std::wstring::npos || end - i > 10) {
            out += text[i];
            continue;
        }
        const std::wstring name = text.substr(i + 1, end - i - 1);
        wchar_t decoded = 0;
        if (name.size() > 1 && name[0] == L'#') {
            const bool hex = name[1] == L'x' || name[1] == L'X';
            // "&#x41;" skips "#x" and reads base 16, "&#65;" skips "#" and reads base 10; both
            // give 'A'. A value above 0xFFFF leaves decoded at 0, which marks the entity as not
            // understood.
            const unsigned long value = wcstoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
            if (value > 0 && value <= 0xFFFF)
                decoded = static_cast<wchar_t>(value);
        } else {
            for (const auto& n : kNamed) {
                if (name == n.name)
                    decoded = n.c;
            }
        }
        // Only the '&' is copied here; the rest of the entity follows as ordinary characters in
        // the next rounds.
        if (!decoded) {
            out += text[i];
            continue;
        }
        out += decoded;
        i = end;
    }
    return out;
}

// Whitespace runs become one blank; no blank at either end.
std::wstring Collapse(const std::wstring& text)
{
    // A blank is only owed until the next visible character, and only once there is output, so " a
    // b " becomes "a b" without trimming afterwards.
    std::wstring out;
    bool space = false;
    for (wchar_t c : text) {
        if (IsSpace(c)) {
            space = !out.empty();
            continue;
        }
        if (space)
            out += L' ';
        space = false;
        out += c;
    }
    return out;
}

struct Tag {
    std::wstring name; // lower case, "/name" for an end tag
    std::wstring attributes;
    size_t end = 0; // position after '>'
};

// `at` is the position of '<'. False means that no name follows, as in "1 < 2", or that the
// closing '>' is missing; the caller then keeps the '<' as text. tag may already hold a name in
// that case and must not be used.
bool ReadTag(const std::wstring& html, size_t at, Tag& tag)
{
    size_t i = at + 1;
    const size_t start = i;
    if (i < html.size() && html[i] == L'/')
        ++i;
    while (i < html.size() && (std::iswalnum(html[i]) || html[i] == L'-'))
        ++i;
    if (i == start || (i == start + 1 && html[start] == L'/'))
        return false;
    tag.name = Lower(html.substr(start, i - start));
    // '>' inside a quoted attribute value does not end the tag.
    wchar_t quote = 0;
    size_t j = i;
    for (; j < html.size(); ++j) {
        if (quote) {
            if (html[j] == quote)
                quote = 0;
        } else if (html[j] == L'"' || html[j] == L'\'') {
            quote = html[j];
        } else if (html[j] == L'>') {
            break;
        }
    }
    if (j >= html.size())
        return false;
    tag.attributes = html.substr(i, j - i);
    tag.end = j + 1;
    return true;
}

// Value of the first attribute called `name`, which must be given in lower case because the keys
// are lowered before comparing. A missing attribute and an empty one both return an empty string.
std::wstring Attribute(const std::wstring& attributes, const std::wstring& name)
{
    size_t i = 0;
    while (i < attributes.size()) {
        while (i < attributes.size() && (IsSpace(attributes[i]) || attributes[i] == L'/'))
            ++i;
        const size_t start = i;
        while (i < attributes.size() && !IsSpace(attributes[i]) && attributes[i] != L'=')
            ++i;
        const std::wstring key = Lower(attributes.substr(start, i - start));
        while (i < attributes.size() && IsSpace(attributes[i]))
            ++i;
        std::wstring value;
        if (i < attributes.size() && attributes[i] == L'=') {
            ++i;
            while (i < attributes.size() && IsSpace(attributes[i]))
                ++i;
            if (i < attributes.size() && (attributes[i] == L'"' || attributes[i] == L'\'')) {
                const wchar_t quote = attributes[i++];
                const size_t end = attributes.find(quote, i);
                // Without a closing quote the value takes the rest of the attribute text.
                value = attributes.substr(i, end == std::wstring::npos ? std::wstring::npos : end - i);
                i = end == std::wstring::npos ? attributes.size() : end + 1;
            } else {
                // Only whitespace ends an unquoted value, so the slashes of src=a/b are kept.
                const size_t vstart = i;
                while (i < attributes.size() && !IsSpace(attributes[i]))
                    ++i;
                value = attributes.substr(vstart, i - vstart);
            }
        }
        if (key == name)
            return DecodeEntities(value);
        if (key.empty())
            ++i;
    }
    return std::wstring();
}

// Start and end tags count alike. The name must not be empty, since tag[0] is read; ReadTag
// guarantees that.
bool BreaksLine(const std::wstring& tag)
{
    static const wchar_t* const kBlocks[] = {L"br", L"p", L"div", L"h1", L"h2", L"h3", L"h4", L"h5", L"h6",
                                             L"li", L"tr", L"ul", L"ol", L"table", L"body", L"hr"};
    const std::wstring bare = tag[0] == L'/' ? tag.substr(1) : tag;
    for (const wchar_t* b : kBlocks) {
        if (bare == b)
            return true;
    }
    return false;
}

} // namespace

Document ParseHtml(const std::wstring& html)
{
    Document doc;
    std::wstring text;
    // Decoding waits until the tags are gone, so "&lt;b&gt;" shows as text and is not taken for a
    // tag. Empty lines are dropped, which is why "</p><p>" makes one break and not a blank line.
    auto endLine = [&] {
        const std::wstring line = Collapse(DecodeEntities(text));
        if (!line.empty())
            doc.lines.push_back(line);
        text.clear();
    };
    size_t i = 0;
    while (i < html.size()) {
        if (html[i] != L'<') {
            text += html[i++];
            continue;
        }
        if (html.compare(i, 4, L"<!--") == 0) {
            const size_t end = html.find(L"-->", i + 4);
            i = end == std::wstring::npos ? html.size() : end + 3;
            continue;
        }
        Tag tag;
        if (!ReadTag(html, i, tag)) {
            text += html[i++];
            continue;
        }
        i = tag.end;
        // Elements whose content is not text: taken raw up to their end tag.
        if (tag.name == L"script" || tag.name == L"style" || tag.name == L"title" || tag.name == L"iframe") {
            // Only start tags get here, as an end tag's name begins with '/'. A stray "</script>"
            // therefore falls through and is ignored.
            const size_t close = FindNoCase(html, L"</" + tag.name, i);
            const bool selfClosing = !tag.attributes.empty() && tag.attributes.back() == L'/';
            // A self-closed or never closed iframe uses up its own tag only, so the text after it
            // is still parsed. Other raw elements without an end tag take everything up to the end
            // of the input.
            if (tag.name == L"iframe" && (selfClosing || close == std::wstring::npos)) {
                doc.frames.push_back({Attribute(tag.attributes, L"name"), Attribute(tag.attributes, L"src")});
                continue;
            }
            const std::wstring content = html.substr(i, close == std::wstring::npos ? std::wstring::npos : close - i);
            if (close == std::wstring::npos) {
                i = html.size();
            } else {
                const size_t gt = html.find(L'>', close);
                i = gt == std::wstring::npos ? html.size() : gt + 1;
            }
            if (tag.name == L"script")
                doc.scripts.push_back(content);
            else if (tag.name == L"title")
                doc.title = Collapse(DecodeEntities(content));
            else if (tag.name == L"iframe")
                doc.frames.push_back({Attribute(tag.attributes, L"name"), Attribute(tag.attributes, L"src")});
            continue;
        }
        if (BreaksLine(tag.name))
            endLine();
    }
    // Keeps text that no block tag follows.
    endLine();
    return doc;
}

} // namespace ZelPage
