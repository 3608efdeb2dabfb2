// The host's calls into a page that the page commands answer through, and the
// opening of links that pages ask for. Shared by the browser controls and the
// mini-browser window.
#pragma once

#include <string>

namespace Kavio {

class CEventCore;

// The script of a control's ExcecuteJS(function, json):
//   if(typeof on_hostapp_callback !== 'undefined')on_hostapp_callback('<function>','<json>')
// Both texts are data in quoted positions: the function name is escaped
// (EscapeJsString), the JSON text too after its final line feed became a blank
// (EscapeJsonForScript), so neither can end its literal, and the page receives
// both unchanged but for that blank.
std::wstring HostAppCallbackScript(const std::wstring& function, const std::wstring& json);

// "open_inner_link" {"link"}: the host script "web_utility.open_link" (format
// "s") with the text of "link" when the parameter has that member, else with
// the whole parameter text. What reaches the script is well-formed UTF-8
// (ill-formed sequences become U+FFFD). Nothing without a host script
// dispatcher.
void OpenInnerLink(CEventCore& core, const std::string& jsonUtf8);

} // namespace Kavio
