#include "tests/commcenter/FakeCommCenter.h"

#include "tests/support/SlotCall.h"

#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace commtest {
namespace {

FakeCommCenter* g_centers[2] = {};

template <int Set>
struct EntrySet {
    static FakeCommCenter& Center()
    {
        if (!g_centers[Set])
            std::abort();
        return *g_centers[Set];
    }
    static void __cdecl CallService(const char* cmd, const char* data, char** result)
    {
        Center().OnCallService(cmd, data, result);
    }
    static void __cdecl Listen(const char* cmd, void* context, Kavio::CommBroadcastProc callback)
    {
        Center().OnListen(cmd, context, callback);
    }
    static void __cdecl Unlisten(void* context) { Center().OnUnlisten(context); }
    static void __cdecl FreeResult(char* result) { Center().OnFreeResult(result); }
    static void __cdecl SendBroadcast(const char* cmd, const char* data) { Center().OnSendBroadcast(cmd, data); }

    static Kavio::CommCenterTable Table()
    {
        return {&CallService, &Listen, &Unlisten, &FreeResult, &SendBroadcast};
    }
};

} // namespace

std::wstring CommCenterNameOf(DWORD processId)
{
    return L"comm_center" + std::to_wstring(processId);
}

PublishedTable::PublishedTable(const void* const (&entries)[5], bool readOnly)
{
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), nullptr, FALSE};
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // Everyone may read; nobody else may map it for writing.
    if (readOnly
        && ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;GR;;;WD)", SDDL_REVISION_1, &descriptor,
                                                                nullptr))
        attributes.lpSecurityDescriptor = descriptor;
    m_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0, 20,
                                   CommCenterNameOf(GetCurrentProcessId()).c_str());
    if (descriptor)
        LocalFree(descriptor);
    if (!m_mapping)
        return;
    m_view = MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, 0);
    if (m_view)
        std::memcpy(m_view, entries, sizeof(entries));
}

PublishedTable::~PublishedTable()
{
    if (m_view)
        UnmapViewOfFile(m_view);
    if (m_mapping)
        CloseHandle(m_mapping);
}

FakeCommCenter::FakeCommCenter(int set) : m_set(set)
{
    g_centers[m_set] = this;
}

FakeCommCenter::~FakeCommCenter()
{
    Withdraw();
    g_centers[m_set] = nullptr;
}

Kavio::CommCenterTable FakeCommCenter::Entries() const
{
    return m_set == 0 ? EntrySet<0>::Table() : EntrySet<1>::Table();
}

void FakeCommCenter::Publish(unsigned entries, bool readOnly)
{
    Withdraw();
    const Kavio::CommCenterTable all = Entries();
    const void* const table[5] = {
        (entries & CallServiceEntry) ? reinterpret_cast<const void*>(all.CallService) : nullptr,
        (entries & ListenEntry) ? reinterpret_cast<const void*>(all.Listen) : nullptr,
        (entries & UnlistenEntry) ? reinterpret_cast<const void*>(all.Unlisten) : nullptr,
        (entries & FreeResultEntry) ? reinterpret_cast<const void*>(all.FreeResult) : nullptr,
        (entries & SendBroadcastEntry) ? reinterpret_cast<const void*>(all.SendBroadcast) : nullptr,
    };
    m_block = new PublishedTable(table, readOnly);
    ASSERT_TRUE(m_block->IsOpen());
}

void FakeCommCenter::Withdraw()
{
    delete m_block;
    m_block = nullptr;
}

void FakeCommCenter::SetAnswer(const char* answer)
{
    m_hasAnswer = answer != nullptr;
    m_answer = answer ? answer : "";
}

void FakeCommCenter::OnCallService(const char* cmd, const char* data, char** result)
{
    serviceCalls.push_back({cmd, data});
    if (!m_hasAnswer)
        return;
    *result = static_cast<char*>(std::malloc(m_answer.size() + 1));
    std::memcpy(*result, m_answer.c_str(), m_answer.size() + 1);
    ++handedOut;
}

void FakeCommCenter::OnFreeResult(char* result)
{
    std::free(result);
    ++freed;
}

void FakeCommCenter::OnListen(const char* cmd, void* context, Kavio::CommBroadcastProc callback)
{
    registrations.push_back({cmd, context, callback});
}

void FakeCommCenter::OnUnlisten(void* context)
{
    unlistened.push_back(context);
    registrations.erase(std::remove_if(registrations.begin(), registrations.end(),
                                       [context](const Registration& r) { return r.context == context; }),
                        registrations.end());
}

void FakeCommCenter::OnSendBroadcast(const char* cmd, const char* data)
{
    sentBroadcasts.push_back({cmd, data});
    Broadcast(cmd, data);
}

bool FakeCommCenter::IsRegistered(void* context) const
{
    return std::any_of(registrations.begin(), registrations.end(),
                       [context](const Registration& r) { return r.context == context; });
}

void FakeCommCenter::Broadcast(const std::string& cmd, const char* data)
{
    // A listener may listen or unlisten while it is called: walk a copy, and
    // skip what has been unlistened meanwhile.
    const std::vector<Registration> snapshot = registrations;
    for (const Registration& r : snapshot) {
        if (r.cmd != cmd || !IsRegistered(r.context))
            continue;
        kvltest::detail::Invoke<void>(reinterpret_cast<const void*>(r.callback), nullptr,
                                      kvltest::detail::Pack(r.context, cmd.c_str(), data), 0, "cdecl callback", 0);
    }
}

} // namespace commtest
