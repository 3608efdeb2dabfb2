// The JavaScript bridge of a browser control: page calls of "external.callcpp"
// in, host answers and notifications out.
//
// A page call is tracked first (a request with "seq_num" and a positive
// "timeout" waits for its answer), then offered to the control's own commands
// (the comm center's names, the page commands), and otherwise forwarded to the
// host: to UI event 0x1300109 for a positive "dest", else to script event 48 and
// UI event 0x1300116. The host answers through ExcecuteJSEx, whose parameter's
// "seq_num" retires the request; what it leaves unanswered gets the time-out
// reply on the clock, one expired request per tick in seq_num order.
//
// The bridge holds no reference to its control: every call out goes through
// the owner, which may be released by it (a script, a handler); the owner says
// so through BridgeCallEnded and the bridge stops there.
#pragma once

#include "web/blink/BridgeRequests.h"

#include <json/json.h>

#include <windows.h>

#include <string>

namespace Kavio::Bridge {

class IJsBridgeOwner {
public:
    // Runs a complete script in the page; nothing without a page.
    virtual void RunBridgeScript(const std::wstring& script) = 0;
    // The control's own handling of a page call: true when consumed.
    virtual bool HandleBridgeCommand(const std::wstring& name, const std::wstring& json) = 0;
    // A call the control did not consume, to the host (see the header comment).
    virtual void ForwardBridgeCall(const std::wstring& name, const std::wstring& json, int dest) = 0;
    // The handle the log lines print as browser_id.
    virtual int BridgeLogHandle() = 0;
    // True once the control is being released or was finalised: the call that
    // asks stops.
    virtual bool BridgeCallEnded() = 0;

protected:
    ~IJsBridgeOwner() = default;
};

class JsBridge {
public:
    explicit JsBridge(IJsBridgeOwner& owner) : m_owner(owner) {}
    JsBridge(const JsBridge&) = delete;
    JsBridge& operator=(const JsBridge&) = delete;

    // One page call; now is the tick of its arrival.
    void OnJsCall(const std::wstring& name, const std::wstring& json, DWORD now);
    // on_hostapp_callback(function, json) in the page. Null texts are refused.
    void ExcecuteJS(const wchar_t* function, const wchar_t* json);
    // function(parameter) in the page, after the request named in parameter is
    // retired. A function name or parameter that could run as code of its own
    // is refused (BridgeScripts.h); the request is retired all the same.
    void ExcecuteJSEx(const wchar_t* function, const wchar_t* parameter);
    // The reply of a page command: the request object with "retCode", "msg" and
    // "data" set, to the request's "callback_func"; nothing without one.
    void SendReply(const Json::Value& request, const Json::Value& data, int retCode, const std::string& msg);
    // Answers at most one expired request.
    void CheckTimeouts(DWORD now);

    size_t PendingCount() const { return m_pending.Size(); }

private:
    int TrackRequest(const std::wstring& json, DWORD now);
    bool HandleJSCall(const std::wstring& name, const std::wstring& json);
    void SendTimeout(const PendingJsRequest& record);

    IJsBridgeOwner& m_owner;
    PendingRequests m_pending;
};

} // namespace Kavio::Bridge
