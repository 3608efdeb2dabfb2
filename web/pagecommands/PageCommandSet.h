// PageCommandSet: the small services a page in the Blink browser control asks
// the host for by name through the JavaScript bridge: close or drag the window
// that holds the page, minimise, maximise or restore its dialog, keep and read
// back JSON values for the life of the process, reload, log, open a link in the
// host, put text on the clipboard, report the Flash plug-in, write a record to
// the record log, and report that the page has loaded.
//
// The control owns one set and is its IPageCommandOwner. Its bridge
// (HandleJSCall) serves the comm-center names itself and hands every other page
// call to Dispatch, which answers whether the name is a command and whether
// the call is consumed; a call that is not consumed goes on to the host.
// Host UI thread only.
//
// Page JSON is outside input: a text that does not parse, a root that is not an
// object and members of the wrong type take the outcome of a call without
// parameters; nothing the page sends makes a command throw, and nothing thrown
// leaves Dispatch. Commands end with their call out (to the host, the page or
// the owner), which may release the control: the set's hold keeps it alive
// until Dispatch returns, and nothing of the set or the owner is touched after
// the call out.
//
// "set_clipboard" replies (through SendPageReply, with the empty JSON string as
// data): retCode 0 "ok"; 1 "msg empty!"; 2 "OpenClipboard failed" (also for a
// control without a window); 3 when the clipboard, once opened, did not take
// the text ("EmptyClipboard failed", "GlobalAlloc failed", "SetClipboardData
// failed"). "log" writes the page's message to the host log cut before
// "clientkey" or "web_st", like every browser log line.
#pragma once

#include <json/json.h>

#include <windows.h>

#include <functional>
#include <map>
#include <string>

namespace Kavio {

class CEventCore;
class ILifetimeHold;
class SavedDataStore;
struct UILibInfo;

// The UI event of "on_page_load_complete" (code 0, no script), its bag holding
// only the type.
constexpr int UIEVENT_WEB_PAGE_LOAD_COMPLETE = 0x1300123;

// What the commands need of the browser control that owns them.
class IPageCommandOwner {
public:
    // The control's core: its handle (printed as the log lines' browser id),
    // its parent (the dialog), FireEvent and CallScript.
    virtual CEventCore& PageCore() = 0;
    // The core's host context (0x300009); null without a host.
    virtual UILibInfo* PageHostContext() = 0;

    // The bridge's SendReply: the request object with "retCode", "msg" and
    // "data" set goes to the request's "callback_func", retiring its pending
    // request; nothing without a "callback_func". request is always an object.
    virtual void SendPageReply(const Json::Value& request, const Json::Value& data, int retCode,
                               const std::string& msg) = 0;
    // The control's ExcecuteJS(function, json) (IZRWebBrowser slot 65), which
    // retires nothing. Both texts come from the page or its store: the script
    // must hold them as data in their quoted positions (HostCallbackScript).
    virtual void CallHostAppCallback(const std::wstring& function, const std::wstring& json) = 0;

    // The control's Navigate (slot 66) and the address before the current one.
    virtual bool NavigatePage(const std::wstring& url) = 0;
    virtual std::wstring PreviousPageUrl() = 0;
    // The control's Refresh (slot 71), which also ends the page's comm-center
    // broadcast registrations.
    virtual void RefreshPage() = 0;
    // Sets the closed flag: a closed control is not relaunched after a crash of
    // its page process.
    virtual void MarkPageClosed() = 0;
    // The window that carries the page: IControl::GetHWND in windowed mode, the
    // hidden parent window in windowless mode; null when there is none. Drags
    // start in it; the clipboard is opened with it.
    virtual HWND PageWindow() = 0;

    // The Flash plug-in as the control knows it.
    struct FlashState {
        bool loaded; // configured, and its result is 0
        std::wstring version;
    };
    virtual FlashState PageFlashState() = 0;

protected:
    ~IPageCommandOwner() = default;
};

class PageCommandSet {
public:
    // A command's handler: the page's JSON text as UTF-8; true when the call is
    // consumed.
    using PageCommandHandler = std::function<bool(const std::string& jsonUtf8)>;

    struct Outcome {
        bool found;    // the name is one of the commands
        bool consumed; // its handler's answer; false when not found
    };

    // store: the store of the owner's control type (SavedDataStore::OfType).
    // lifetime (may be null) holds the owner across a command.
    PageCommandSet(IPageCommandOwner& owner, ILifetimeHold* lifetime, SavedDataStore& store);
    PageCommandSet(const PageCommandSet&) = delete;
    PageCommandSet& operator=(const PageCommandSet&) = delete;

    // One page call; the name matches exactly, case-sensitive. A handler that
    // fails (out of memory) ends the call consumed.
    Outcome Dispatch(const std::wstring& name, const std::wstring& json);

private:
    // The handlers, in the order of registration.
    bool OnClose(const std::string& jsonUtf8);            // "close_dlg": false
    bool OnStartDrag(const std::string& jsonUtf8);        // "start_drag"
    bool OnMinimize(const std::string& jsonUtf8);         // "minimize"
    bool OnMaximize(const std::string& jsonUtf8);         // "maximize"
    bool OnRestore(const std::string& jsonUtf8);          // "restore"
    bool OnGetData(const std::string& jsonUtf8);          // "get_data"
    bool OnSaveData(const std::string& jsonUtf8);         // "save_data"
    bool OnRefresh(const std::string& jsonUtf8);          // "refresh"
    bool OnRefreshLastUrl(const std::string& jsonUtf8);   // "refresh_last_url"
    bool OnLog(const std::string& jsonUtf8);              // "log"
    bool OnOpenInnerLink(const std::string& jsonUtf8);    // "open_inner_link"
    bool OnSetClipboard(const std::string& jsonUtf8);     // "set_clipboard"
    bool OnGetFlashVersion(const std::string& jsonUtf8);  // "get_flash_version"
    bool OnRecordLog(const std::string& jsonUtf8);        // "kw_log"
    bool OnPageLoadComplete(const std::string& jsonUtf8); // "on_page_load_complete"

    void RegisterPageCommands();
    void Add(const wchar_t* name, bool (PageCommandSet::*handler)(const std::string&));
    int Handle();

    IPageCommandOwner& m_owner;
    ILifetimeHold* m_lifetime;
    SavedDataStore& m_store;
    std::map<std::wstring, PageCommandHandler> m_commands;
};

} // namespace Kavio
