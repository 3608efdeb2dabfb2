// The opening of links that pages ask for. Shared by the browser controls and
// the mini-browser window.
#pragma once

#include <string>

namespace Kavio {

class CEventCore;

// "open_inner_link" {"link"}: the host script "web_utility.open_link" (format
// "s") with the text of "link" when the parameter has that member, else with
// the whole parameter text. What reaches the script is well-formed UTF-8
// (ill-formed sequences become U+FFFD). Nothing without a host script
// dispatcher.
void OpenInnerLink(CEventCore& core, const std::string& jsonUtf8);

} // namespace Kavio
