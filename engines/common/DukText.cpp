/*
 * Carries text between UTF-16 and Duktape's byte strings, and reads values off a Duktape stack as
 * text. The other functions rest on the two converters: PushText encodes, StringAt decodes, and
 * TextOf, ErrorText and TakeResultText build on StringAt. The readers leave the stack as deep as
 * they found it, except TakeResultText, which consumes the top value.
 */
#include "engines/common/DukText.h"

namespace DukText {

std::string ToDukString(const wchar_t* text, size_t length)
{
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const unsigned u = static_cast<unsigned short>(text[i]);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // Two bytes for 0x80 to 0x7FF: 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // Surrogates too, each on its own: CESU-8.
            out += static_cast<char>(0xE0 | (u >> 12));
            // The unit 0xD83D, half of a pair, becomes ED A0 BD, where strict UTF-8 would join
            // both halves into four bytes.
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::wstring FromDukString(const char* bytes, size_t length)
{
    std::wstring out;
    out.reserve(length);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < length) {
        const unsigned b = p[i];
        unsigned cp = 0xFFFD;
        size_t extra = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        }
        // A byte that no branch took, a stray continuation byte or one from 0xF8 up, still has
        // extra at 0 and counts as invalid.
        bool valid = b < 0x80 || extra > 0;
        for (size_t k = 1; valid && k <= extra; ++k) {
            if (i + k >= length || (p[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Just the lead byte is given up, so the bytes after it are read afresh: E2 41 gives
        // U+FFFD and then "A".
        if (!valid) {
            out += static_cast<wchar_t>(0xFFFD);
            ++i;
            continue;
        }
        i += extra + 1;
        if (cp > 0xFFFF) {
            // A four-byte sequence is split into a pair: 0x1F600 less 0x10000 is 0xF600, which
            // gives D83D and DE00.
            cp -= 0x10000;
            out += static_cast<wchar_t>(0xD800 | (cp >> 10));
            out += static_cast<wchar_t>(0xDC00 | (cp & 0x3FF));
        } else {
            out += static_cast<wchar_t>(cp);
        }
    }
    return out;
}

void PushText(duk_context* ctx, const std::wstring& text)
{
    const std::string bytes = ToDukString(text);
    duk_push_lstring(ctx, bytes.data(), bytes.size());
}

std::wstring StringAt(duk_context* ctx, duk_idx_t index)
{
    duk_size_t length = 0;
    const char* bytes = duk_get_lstring(ctx, index, &length);
    return bytes ? FromDukString(bytes, length) : std::wstring();
}

std::wstring TextOf(duk_context* ctx, duk_idx_t index)
{
    // duk_safe_to_string replaces the value in place, so it works on a copy and the caller's value
    // keeps its type.
    duk_dup(ctx, index);
    duk_safe_to_string(ctx, -1);
    std::wstring text = StringAt(ctx, -1);
    duk_pop(ctx);
    return text;
}

std::wstring ErrorText(duk_context* ctx)
{
    std::wstring text = TextOf(ctx, -1);
    if (duk_is_error(ctx, -1)) {
        // This pushes a value even when the property is missing (undefined then), so the pop below
        // is unconditional.
        duk_get_prop_string(ctx, -1, "lineNumber");
        if (duk_is_number(ctx, -1))
            text += L" (line " + std::to_wstring(duk_get_int(ctx, -1)) + L")";
        duk_pop(ctx);
    }
    return text;
}

namespace {

// Runs inside duk_safe_call because encoding can throw, for example on a cyclic object.
duk_ret_t EncodeJson(duk_context* ctx, void*)
{
    duk_json_encode(ctx, -1);
    return 1;
}

} // namespace

bool TakeResultText(duk_context* ctx, std::wstring& result)
{
    bool ok = true;
    if (duk_is_string(ctx, -1)) {
        result = StringAt(ctx, -1);
    } else if (duk_is_undefined(ctx, -1)) {
        result = L"undefined";
    } else if (duk_safe_call(ctx, &EncodeJson, nullptr, 1, 1) == 0) {
        // Encoding a function gives undefined, not a string.
        result = duk_is_string(ctx, -1) ? StringAt(ctx, -1) : L"undefined";
    } else {
        result = ErrorText(ctx);
        ok = false;
    }
    // Each branch leaves one value here: duk_safe_call swaps its argument for either the JSON or
    // the error.
    duk_pop(ctx);
    return ok;
}

} // namespace DukText
