/*
 * Hands the link a page asks for to the host's script dispatcher, as text that has been through
 * UTF-16 and back.
 */
#include "web/pagecommands/PageScripts.h"

#include "framework/core/EventCore.h"
#include "framework/hostaccess/HostLog.h"
#include "web/common/PageJson.h"

namespace Kavio {

void OpenInnerLink(CEventCore& core, const std::string& jsonUtf8)
{
    const Json::Value params = PageJson::ReadLenient(jsonUtf8);
    const std::string link = PageJson::HasMember(params, "link") ? PageJson::MemberText(params, "link") : jsonUtf8;
    // The round trip through UTF-16 replaces ill-formed sequences before the host sees the text.
    const std::wstring wide = Utf8ToWide(link.data(), static_cast<int>(link.size()));
    const std::string wellFormed = WideToUtf8(wide.data(), static_cast<int>(wide.size()));
    core.CallScript("web_utility.open_link", "s", wellFormed.c_str());
}

} // namespace Kavio
