#include "web/pagecommands/PageScripts.h"

#include "framework/core/EventCore.h"
#include "framework/hostaccess/HostLog.h"
#include "web/common/ScriptText.h"
#include "web/pagecommands/PageJson.h"

namespace Kavio {

std::wstring HostAppCallbackScript(const std::wstring& function, const std::wstring& json)
{
    std::wstring quotedFunction = function;
    EscapeJsString(quotedFunction);
    std::wstring quotedJson = json;
    EscapeJsonForScript(quotedJson);
    return L"if(typeof on_hostapp_callback !== 'undefined')on_hostapp_callback('" + quotedFunction + L"','" + quotedJson
        + L"')";
}

void OpenInnerLink(CEventCore& core, const std::string& jsonUtf8)
{
    const Json::Value params = PageJson::ReadLenient(jsonUtf8);
    const std::string link = PageJson::HasMember(params, "link") ? PageJson::MemberText(params, "link") : jsonUtf8;
    const std::wstring wide = Utf8ToWide(link.data(), static_cast<int>(link.size()));
    const std::string wellFormed = WideToUtf8(wide.data(), static_cast<int>(wide.size()));
    core.CallScript("web_utility.open_link", "s", wellFormed.c_str());
}

} // namespace Kavio
