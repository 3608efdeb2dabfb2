#include "web/pagecommands/PageCommandSet.h"

#include "framework/bag/VariableParamHolder.h"
#include "framework/core/EventCore.h"
#include "framework/hostaccess/HostLog.h"
#include "web/common/LogRedaction.h"
#include "web/pagecommands/Clipboard.h"
#include "web/common/PageJson.h"
#include "web/pagecommands/PageScripts.h"
#include "web/pagecommands/SavedDataStore.h"
#include "web/pagecommands/WindowCommands.h"
#include "web/recordlog/RecordLogger.h"

namespace Kavio {
namespace {

std::wstring Wide(const std::string& utf8)
{
    return Utf8ToWide(utf8.data(), static_cast<int>(utf8.size()));
}

struct ClipboardReply {
    int retCode;
    const char* msg;
};

ClipboardReply ReplyFor(ClipboardOutcome outcome)
{
    switch (outcome) {
    case ClipboardOutcome::Done: return {0, "ok"};
    case ClipboardOutcome::NotOpened: return {2, "OpenClipboard failed"};
    case ClipboardOutcome::NotEmptied: return {3, "EmptyClipboard failed"};
    case ClipboardOutcome::NoMemory: return {3, "GlobalAlloc failed"};
    case ClipboardOutcome::NotTaken: break;
    }
    return {3, "SetClipboardData failed"};
}

} // namespace

PageCommandSet::PageCommandSet(IPageCommandOwner& owner, ILifetimeHold* lifetime, SavedDataStore& store)
    : m_owner(owner), m_lifetime(lifetime), m_store(store)
{
    RegisterPageCommands();
}

void PageCommandSet::RegisterPageCommands()
{
    Add(L"close_dlg", &PageCommandSet::OnClose);
    Add(L"start_drag", &PageCommandSet::OnStartDrag);
    Add(L"minimize", &PageCommandSet::OnMinimize);
    Add(L"maximize", &PageCommandSet::OnMaximize);
    Add(L"restore", &PageCommandSet::OnRestore);
    Add(L"get_data", &PageCommandSet::OnGetData);
    Add(L"save_data", &PageCommandSet::OnSaveData);
    Add(L"refresh", &PageCommandSet::OnRefresh);
    Add(L"refresh_last_url", &PageCommandSet::OnRefreshLastUrl);
    Add(L"log", &PageCommandSet::OnLog);
    Add(L"open_inner_link", &PageCommandSet::OnOpenInnerLink);
    Add(L"set_clipboard", &PageCommandSet::OnSetClipboard);
    Add(L"get_flash_version", &PageCommandSet::OnGetFlashVersion);
    Add(L"kw_log", &PageCommandSet::OnRecordLog);
    Add(L"on_page_load_complete", &PageCommandSet::OnPageLoadComplete);
}

void PageCommandSet::Add(const wchar_t* name, bool (PageCommandSet::*handler)(const std::string&))
{
    m_commands.emplace(name, [this, handler](const std::string& jsonUtf8) { return (this->*handler)(jsonUtf8); });
}

PageCommandSet::Outcome PageCommandSet::Dispatch(const std::wstring& name, const std::wstring& json)
{
    const auto command = m_commands.find(name);
    if (command == m_commands.end())
        return Outcome{false, false};
    // Released meanwhile, the control goes when the hold ends, after the
    // answer is taken.
    CoreHold hold(m_lifetime);
    try {
        return Outcome{true, command->second(WideToUtf8(json.data(), static_cast<int>(json.size())))};
    } catch (...) {
        return Outcome{true, true};
    }
}

int PageCommandSet::Handle()
{
    return m_owner.PageCore().GetHandle();
}

bool PageCommandSet::OnClose(const std::string&)
{
    const int handle = Handle();
    ControlLogFormat(1, L"[CZRlinkWebBrowser]OnClose,broser_id=%d", handle);
    m_owner.MarkPageClosed();
    HideWindowedAncestor(m_owner.PageHostContext(), handle);
    // The host receives the call as well.
    return false;
}

bool PageCommandSet::OnStartDrag(const std::string&)
{
    if (HWND window = m_owner.PageWindow())
        SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    return true;
}

bool PageCommandSet::OnMinimize(const std::string&)
{
    if (ITDialog* dialog = AsDialog(m_owner.PageCore().GetParent()))
        dialog->Minimize();
    return true;
}

bool PageCommandSet::OnMaximize(const std::string&)
{
    if (ITDialog* dialog = AsDialog(m_owner.PageCore().GetParent()))
        dialog->Maximize();
    return true;
}

bool PageCommandSet::OnRestore(const std::string&)
{
    if (ITDialog* dialog = AsDialog(m_owner.PageCore().GetParent()))
        dialog->Restore();
    return true;
}

bool PageCommandSet::OnGetData(const std::string& jsonUtf8)
{
    const SavedDataStore::Answer answer = m_store.GetData(jsonUtf8);
    m_owner.CallHostAppCallback(answer.function, answer.json);
    return true;
}

bool PageCommandSet::OnSaveData(const std::string& jsonUtf8)
{
    m_store.SaveData(jsonUtf8);
    return true;
}

bool PageCommandSet::OnRefresh(const std::string&)
{
    ControlLogFormat(1, L"[CZRlinkWebBrowser]OnRefresh,broser_id=%d", Handle());
    m_owner.RefreshPage();
    return true;
}

bool PageCommandSet::OnRefreshLastUrl(const std::string&)
{
    ControlLogFormat(1, L"[CZRlinkWebBrowser]OnRefreshLastUrl,broser_id=%d", Handle());
    // A copy: Navigate makes the current address the previous one.
    const std::wstring previous = m_owner.PreviousPageUrl();
    m_owner.NavigatePage(previous);
    return true;
}

bool PageCommandSet::OnLog(const std::string& jsonUtf8)
{
    const std::wstring text = Wide(PageJson::MemberText(PageJson::ReadLenient(jsonUtf8), "msg"));
    ControlLogFormat(1, L"%ls", RedactLogArgument(text).c_str());
    return true;
}

bool PageCommandSet::OnOpenInnerLink(const std::string& jsonUtf8)
{
    OpenInnerLink(m_owner.PageCore(), jsonUtf8);
    return true;
}

bool PageCommandSet::OnSetClipboard(const std::string& jsonUtf8)
{
    const Json::Value params = PageJson::ReadLenient(jsonUtf8);
    const Json::Value request = params.isObject() ? params : Json::Value(Json::objectValue);
    const Json::Value& data = PageJson::Member(request, "data");
    const std::string text = PageJson::HasMember(data, "msg") ? PageJson::MemberText(data, "msg")
                                                              : PageJson::TextOf(data);
    const Json::Value noData("");
    if (text.empty()) {
        m_owner.SendPageReply(request, noData, 1, "msg empty!");
        return true;
    }
    const std::wstring wide = Wide(text);
    const ClipboardReply reply = ReplyFor(
        PutOnClipboard(m_owner.PageWindow(), CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t)));
    m_owner.SendPageReply(request, noData, reply.retCode, reply.msg);
    return true;
}

bool PageCommandSet::OnGetFlashVersion(const std::string&)
{
    const IPageCommandOwner::FlashState flash = m_owner.PageFlashState();
    Json::Value reply(Json::objectValue);
    reply["retCode"] = 0;
    reply["data"]["loaded"] = flash.loaded;
    reply["data"]["version"] = WideToUtf8(flash.version.data(), static_cast<int>(flash.version.size()));
    m_owner.CallHostAppCallback(L"get_flash_version", Wide(PageJson::CompactText(reply)));
    return true;
}

bool PageCommandSet::OnRecordLog(const std::string& jsonUtf8)
{
    Json::Value root;
    if (!PageJson::ReadStrict(jsonUtf8, root) || !root.isObject() || root.empty() || !PageJson::HasMember(root, "data"))
        return true;
    const Json::Value& data = PageJson::Member(root, "data");
    if (!data.isObject() && !data.isNull())
        return true;
    int level = 2;
    const Json::Value& levelText = PageJson::Member(data, "level");
    if (levelText.isString())
        level = PageJson::LeadingInt(levelText.asString());
    const Json::Value& filter = PageJson::Member(data, "filter");
    const std::wstring tag = filter.isString() ? Wide(filter.asString()) : std::wstring();
    const Json::Value& message = PageJson::Member(data, "text");
    const std::wstring text = message.isString() ? Wide(message.asString()) : std::wstring();
    if (RecordLogger* logger = RecordLogger::Instance())
        logger->Log(text.c_str(), tag.c_str(), level);
    return true;
}

bool PageCommandSet::OnPageLoadComplete(const std::string&)
{
    VariableParamHolder bag;
    if (bag)
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_WEB_PAGE_LOAD_COMPLETE);
    m_owner.PageCore().FireEvent(UIEVENT_WEB_PAGE_LOAD_COMPLETE, bag, 0, nullptr);
    return true;
}

} // namespace Kavio
