// Text that the browser controls place into script for a page. Script is built
// from pieces the page or a peer chose (command names, JSON texts, comm-center
// answers, callback names); these helpers keep every such piece data.
//
// Three positions take outside text:
// - a quoted argument (the function name and JSON text of on_hostapp_callback):
//   escaped, so the literal ends where the script's own quote stands and the
//   page receives the same text;
// - a function name that becomes code (the callback of a reply or time-out, the
//   host's function of ExcecuteJSEx): a plain or dotted identifier whose first
//   part is no reserved word, or the script is not built;
// - a JSON text used as an expression (ExcecuteJSEx's parameter): one JSON value
//   by the JSON grammar, nested at most MaxScriptJsonDepth deep, or the script is
//   not built. Inside its strings, characters that end a script line (CR, LF,
//   U+2028, U+2029) and the other control characters are written as \u
//   escapes: the same string for the page, and text a script may hold.
#pragma once

#include <string>

namespace Kavio {

enum : int {
    // Deeper JSON would reach the page's own limit on nesting in scripts.
    MaxScriptJsonDepth = 256,
};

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

// A name that may become code: a script identifier (above) whose first part is
// no reserved word.
bool IsCallbackName(const std::wstring& name);
bool IsCallbackName(const std::string& name);

// The parameter as it goes into the script (see the header comment); false for
// a text that is not one JSON value or is nested too deep.
bool ScriptJsonText(const std::wstring& json, std::wstring* out);

// "if(typeof on_hostapp_callback !== 'undefined')on_hostapp_callback('<function>','<json>')",
// the function name escaped (EscapeJsString), the JSON text too after its
// final line feed became a blank (EscapeJsonForScript): neither can end its
// literal, and the page receives both unchanged but for that blank.
std::wstring HostCallbackScript(const std::wstring& function, const std::wstring& json);

// "if(typeof <function> !== 'undefined')<function>(<parameter>)" with a final
// line feed of parameter turned into a blank. A dotted name is guarded part by
// part, so that a missing object on the way is no error in the page. A blank
// parameter calls the function without an argument. False, and
// *script untouched, when the name (IsCallbackName) or the parameter
// (ScriptJsonText) is refused.
bool PageFunctionScript(const std::wstring& function, const std::wstring& parameter, std::wstring* script);

} // namespace Kavio
