// What of a page's or peer's text may reach a log. URLs and JSON parameters
// that carry a client key ("clientkey") or a web session ticket ("web_st") hold
// credentials: every log argument that may carry them goes through here, and the
// words match in any letter case ("ClientKey=", "WEB_ST").
#pragma once

#include <string>

namespace Kavio {

bool CarriesLogSecret(const std::wstring& text);

// The part of text before the first of the two words; a text without either
// comes back whole. In a URL or a JSON text the name precedes its value, so the
// value never survives the cut.
std::wstring RedactLogArgument(const std::wstring& text);

} // namespace Kavio
