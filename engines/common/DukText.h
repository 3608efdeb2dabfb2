// Texts between the engines' pages and Duktape: UTF-16 to Duktape's strings
// (CESU-8) and back code unit for code unit, so a surrogate, paired or not,
// is one unit of its own as in the language and comes back as it went; and
// the stack readings both page scripts make (a string, a value's text, an
// error's text, an evaluation's result).
#pragma once

#include <duktape.h>

#include <string>

namespace DukText {

std::string ToDukString(const wchar_t* text, size_t length);
inline std::string ToDukString(const std::wstring& text)
{
    return ToDukString(text.data(), text.size());
}
// Bytes Duktape did not make from text (a buffer's) become one replacement
// character each.
std::wstring FromDukString(const char* bytes, size_t length);

void PushText(duk_context* ctx, const std::wstring& text);
// The string at index; empty when it holds none.
std::wstring StringAt(duk_context* ctx, duk_idx_t index);
// The text of a value, by ToString, without throwing.
std::wstring TextOf(duk_context* ctx, duk_idx_t index);
// The error on the stack top as "<message> (line n)".
std::wstring ErrorText(duk_context* ctx);
// Pops the value an evaluation left on the stack top and answers it as text:
// a string as it is, undefined as "undefined", anything else as JSON. False
// when it has no JSON text, with the error's text in result.
bool TakeResultText(duk_context* ctx, std::wstring& result);

} // namespace DukText
