// Text that the browser controls place into script for a page. Script is built
// from pieces the page or a peer chose (command names, JSON texts, comm-center
// answers, callback names); these helpers keep every such piece data.
#pragma once

#include <string>

namespace Kavio {

// Escapes text for a position between single or double quotes of a script
// literal: backslash, apostrophe, double quote, CR, LF, U+2028 and U+2029 get a
// backslash form, so the literal ends only where the script's own quote stands
// and reads back as the same text. Nothing is escaped twice.
void EscapeJsString(std::wstring& text);

// The same for a JSON text: the line feed that ends every text of the compact
// writer becomes a blank first (the scripts' long-standing form, "…} '"), then
// the text is escaped as above.
void EscapeJsonForScript(std::wstring& text);

// True for a name that may become code: one or more plain identifiers (ASCII
// letters, digits, "_" and "$", not starting with a digit) joined by single
// dots, as in "cb" or "app.on_reply". Anything else is refused.
bool IsScriptIdentifier(const std::wstring& name);
bool IsScriptIdentifier(const std::string& name);

// A host script function's name or argument format as the host's script
// dispatcher takes it: narrow text in the thread's ANSI code page; empty for
// a null or empty text.
std::string ThreadAnsiText(const wchar_t* text);

} // namespace Kavio
