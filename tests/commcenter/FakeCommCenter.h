// The host's comm center as a test stands it up in its own process: the table of
// cdecl entries published under "comm_center<pid>" the way the host publishes it.
// It answers CallService with a configured text, keeps registrations, and
// delivers broadcasts on the calling (UI) thread, through a stack-checked cdecl
// call, never to a context whose Unlisten has returned. SendBroadcast delivers to
// the listeners of the command, as a hub does.
//
// Two centers with distinct entry functions may live at once (set 0 and set 1),
// for a table that is replaced while a page listens; only one block exists under
// the name at a time.
#pragma once

#include <kavio/CommCenter.h>

#include <windows.h>

#include <string>
#include <vector>

namespace commtest {

struct ServiceCall {
    std::string cmd;
    std::string data;
};

struct Registration {
    std::string cmd;
    void* context;
    Kavio::CommBroadcastProc callback;
};

// One named block of this process holding five addresses.
class PublishedTable {
public:
    // readOnly: whoever opens the block by name gets read access only.
    PublishedTable(const void* const (&entries)[5], bool readOnly);
    ~PublishedTable();
    PublishedTable(const PublishedTable&) = delete;
    PublishedTable& operator=(const PublishedTable&) = delete;
    bool IsOpen() const { return m_view != nullptr; }

private:
    HANDLE m_mapping = nullptr;
    void* m_view = nullptr;
};

class FakeCommCenter {
public:
    enum Entry : unsigned {
        CallServiceEntry = 1,
        ListenEntry = 2,
        UnlistenEntry = 4,
        FreeResultEntry = 8,
        SendBroadcastEntry = 16,
        AllEntries = 31,
    };

    explicit FakeCommCenter(int set = 0);
    ~FakeCommCenter();
    FakeCommCenter(const FakeCommCenter&) = delete;
    FakeCommCenter& operator=(const FakeCommCenter&) = delete;

    // Publishes this center's entries chosen by the mask (the others null),
    // replacing any block this center published before.
    void Publish(unsigned entries = AllEntries, bool readOnly = false);
    // The block goes; the center and its registrations stay.
    void Withdraw();
    // This center's five entries, all set.
    Kavio::CommCenterTable Entries() const;

    // The answer of CallService; null leaves the result null.
    void SetAnswer(const char* answer);
    // Calls every listener of cmd, in registration order.
    void Broadcast(const std::string& cmd, const char* data);
    bool IsRegistered(void* context) const;

    std::vector<ServiceCall> serviceCalls;
    std::vector<ServiceCall> sentBroadcasts;
    std::vector<Registration> registrations;
    std::vector<void*> unlistened;
    int handedOut = 0;
    int freed = 0;

    // Entry bodies.
    void OnCallService(const char* cmd, const char* data, char** result);
    void OnListen(const char* cmd, void* context, Kavio::CommBroadcastProc callback);
    void OnUnlisten(void* context);
    void OnFreeResult(char* result);
    void OnSendBroadcast(const char* cmd, const char* data);

private:
    int m_set;
    bool m_hasAnswer = true;
    std::string m_answer = "ok";
    PublishedTable* m_block = nullptr;
};

std::wstring CommCenterNameOf(DWORD processId);

} // namespace commtest
