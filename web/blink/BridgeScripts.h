// The scripts the JavaScript bridge sends into a page, and the checks that keep
// what a page or the host chose from becoming code of its own.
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

namespace Kavio::Bridge {

enum : int {
    // Deeper JSON would reach the page's own limit on nesting in scripts.
    MaxScriptJsonDepth = 256,
};

// "if(typeof on_hostapp_callback !== 'undefined')on_hostapp_callback('<function>','<json>')",
// both escaped; a final line feed of json becomes a blank.
std::wstring HostCallbackScript(const std::wstring& function, const std::wstring& json);

// "if(typeof <function> !== 'undefined')<function>(<parameter>)" with a final
// line feed of parameter turned into a blank. A dotted name is guarded part by
// part, so that a missing object on the way is no error in the page. A blank
// parameter calls the function without an argument. False, and
// *script untouched, when the name or the parameter is refused.
bool PageFunctionScript(const std::wstring& function, const std::wstring& parameter, std::wstring* script);

// A name that may become code: see the header comment.
bool IsCallbackName(const std::wstring& name);
bool IsCallbackName(const std::string& name);

// The parameter as it goes into the script (see the header comment); false for
// a text that is not one JSON value or is nested too deep.
bool ScriptJsonText(const std::wstring& json, std::wstring* out);

} // namespace Kavio::Bridge
