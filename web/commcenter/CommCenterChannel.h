// The channel between a page and the host's comm center: the page calls
// "call_service", "call_service_urlencode", "listen_broadcast" and
// "send_broadcast" through the JavaScript bridge, and answers and broadcasts
// come back into the page as scripts. The Blink browser control carries one for
// its page, the mini-browser tab proxy one for its tab. Host UI thread only.
//
// The table is looked up anew by every operation (CommCenterMapping), so a comm
// center that publishes after the control was made is found by the next call.
// The channel itself is the context of its broadcast registrations; each ends
// through the Unlisten entry of the table it was made with, so a table that has
// gone or changed meanwhile cannot leave the comm center calling a dead control.
#pragma once

#include <kavio/CommCenter.h>

#include <string>
#include <vector>

namespace Kavio {

class ILifetimeHold;

// The control that carries a channel.
class ICommCenterOwner {
public:
    // Runs a complete script in the page the channel serves: the Blink control
    // in its page host, the tab proxy through its window into its tab. Nothing
    // happens without a page.
    virtual void RunCommScript(const std::wstring& script) = 0;
    // The control handle that the channel's log lines print as browser_id.
    virtual int GetCommLogHandle() = 0;

protected:
    ~ICommCenterOwner() = default;
};

class CommCenterChannel {
public:
    // lifetime (may be null) holds the owner across the calls below, since a
    // script run in the page or a comm-center entry may release the control.
    CommCenterChannel(ICommCenterOwner& owner, ILifetimeHold* lifetime);
    // Ends the registrations that CommUnlisten has not ended.
    ~CommCenterChannel();
    CommCenterChannel(const CommCenterChannel&) = delete;
    CommCenterChannel& operator=(const CommCenterChannel&) = delete;

    // One page call: serves the four comm-center names (exact, case-sensitive)
    // and answers true for them; any other name is left alone and answers false.
    // The Blink control consumes a call answered true; the tab window routes
    // every call on afterwards. A release of the owner asked for during the call
    // completes as the channel's hold ends: a caller that holds no hold of its
    // own touches nothing of the owner after the return.
    bool CommCenterDispatch(const std::wstring& name, const std::wstring& json);

    // Ends every broadcast registration of this channel. The controls call it on
    // refresh and at finalisation.
    void CommUnlisten();
    // The page is being replaced by another document (a navigation of the top
    // frame): what the old document listened to ends with it, as on refresh.
    void OnDocumentChange();

private:
    using UnlistenEntry = void(__cdecl*)(void* context);

    void CommCallService(const std::wstring& json, bool urlEncoded);
    void CommListenBroadcast(const std::wstring& json);
    void CommSendBroadcast(const std::wstring& json);

    static void __cdecl CommBroadcastCallback(void* context, const char* cmd, const char* data);
    void OnCommBroadcast(const char* cmd, const char* data);

    void CommReplyScript(const std::wstring& cmd, const std::wstring& answer, const std::wstring& custom);
    void CommBroadcastScript(const std::wstring& cmd, const std::wstring& data);
    // Runs the script, then logs the command and the text as the page receives
    // them before escaping (credentials cut).
    void Deliver(const std::wstring& script, const std::wstring& cmd, const std::wstring& text);

    ICommCenterOwner& m_owner;
    ILifetimeHold* m_lifetime;
    // The Unlisten entries of the tables this channel listened through, each once.
    std::vector<UnlistenEntry> m_unlistenEntries;
};

} // namespace Kavio
