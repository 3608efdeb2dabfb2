// Which tables the channel uses: the host's own, found read-only, with entries
// that may be null; never one whose entries point anywhere but into the code of
// a loaded module (another program may have taken the name first).
#include "tests/commcenter/ChannelFixture.h"

#include "tests/support/Process.h"
#include "web/commcenter/CommCenterMapping.h"

#include <windows.h>

#include <cstring>

using namespace commtest;

namespace {

// The page's four calls and the end of its registrations, as a page makes them.
void UseEveryEntry(Kavio::CommCenterChannel& channel)
{
    channel.CommCenterDispatch(L"call_service", L"{\"cmd\":\"a\"}");
    channel.CommCenterDispatch(L"call_service_urlencode", L"%7B%22cmd%22%3A%22a%22%7D");
    channel.CommCenterDispatch(L"listen_broadcast", L"{\"cmd\":\"a\"}");
    channel.CommCenterDispatch(L"send_broadcast", L"{\"cmd\":\"a\"}");
    channel.CommUnlisten();
}

// Machine code "mov byte ptr [flag], 1; ret": run, it marks the flag.
void WriteMarkingStub(unsigned char* code, volatile unsigned char* flag)
{
    const auto address = reinterpret_cast<UINT_PTR>(flag);
    const unsigned char stub[] = {0xC6, 0x05, static_cast<unsigned char>(address), static_cast<unsigned char>(address >> 8),
                                  static_cast<unsigned char>(address >> 16), static_cast<unsigned char>(address >> 24),
                                  0x01, 0xC3};
    std::memcpy(code, stub, sizeof(stub));
    FlushInstructionCache(GetCurrentProcess(), code, sizeof(stub));
}

volatile unsigned char g_called = 0;
// The same stub as data of this module: in a module, but not its code.
unsigned char g_stubInData[16];

class PrivateCode {
public:
    PrivateCode() : m_code(static_cast<unsigned char*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE))) {}
    ~PrivateCode() { VirtualFree(m_code, 0, MEM_RELEASE); }
    PrivateCode(const PrivateCode&) = delete;
    PrivateCode& operator=(const PrivateCode&) = delete;
    unsigned char* Get() const { return m_code; }

private:
    unsigned char* m_code;
};

class Handle {
public:
    explicit Handle(HANDLE h = nullptr) : m_h(h) {}
    ~Handle()
    {
        if (m_h)
            CloseHandle(m_h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return m_h; }

private:
    HANDLE m_h;
};

} // namespace

TEST(IsModuleCode, OnlyTheCodeOfLoadedModules)
{
    PrivateCode code;
    EXPECT_TRUE(Kavio::IsModuleCode(reinterpret_cast<const void*>(&UseEveryEntry)));
    EXPECT_TRUE(Kavio::IsModuleCode(reinterpret_cast<const void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "Sleep"))));
    EXPECT_FALSE(Kavio::IsModuleCode(g_stubInData));
    EXPECT_FALSE(Kavio::IsModuleCode(code.Get()));
    int onTheStack = 0;
    EXPECT_FALSE(Kavio::IsModuleCode(&onTheStack));
    EXPECT_FALSE(Kavio::IsModuleCode(nullptr));
    EXPECT_FALSE(Kavio::IsModuleCode(reinterpret_cast<const void*>(0x00001000)));
}

TEST_F(ChannelTest, TablesWithEntriesOutsideModuleCodeAreNotCalled)
{
    PrivateCode code;
    WriteMarkingStub(code.Get(), &g_called);
    WriteMarkingStub(g_stubInData, &g_called);
    const Kavio::CommCenterTable real = center.Entries();
    const void* const service = reinterpret_cast<const void*>(real.CallService);
    const void* const listen = reinterpret_cast<const void*>(real.Listen);
    const void* const unlisten = reinterpret_cast<const void*>(real.Unlisten);
    const void* const freeResult = reinterpret_cast<const void*>(real.FreeResult);
    const void* const send = reinterpret_cast<const void*>(real.SendBroadcast);
    struct Case {
        const char* name;
        const void* entries[5];
    };
    const Case cases[] = {
        {"private code", {code.Get(), code.Get(), code.Get(), code.Get(), code.Get()}},
        {"a module's data", {g_stubInData, g_stubInData, g_stubInData, g_stubInData, g_stubInData}},
        {"one entry outside", {service, code.Get(), unlisten, freeResult, send}},
        {"unmapped", {reinterpret_cast<void*>(0x00001000), listen, unlisten, freeResult, send}},
    };
    center.Withdraw();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_called = 0;
        PublishedTable table(c.entries, false);
        ASSERT_TRUE(table.IsOpen());
        UseEveryEntry(channel);
        EXPECT_EQ(g_called, 0);
        EXPECT_TRUE(center.serviceCalls.empty());
        EXPECT_TRUE(center.registrations.empty());
        EXPECT_TRUE(center.unlistened.empty());
        // The page is still answered, as without a comm center.
        ASSERT_EQ(page.scripts.size(), 2u);
        page.scripts.pop_back();
        EXPECT_EQ(TakeReply().answer, L"");
    }
}

TEST_F(ChannelTest, NullEntriesAreFunctionsTheHostDoesNotOffer)
{
    struct Case {
        const char* name;
        unsigned entries;
        size_t serviceCalls;
        std::wstring answer;
        int freed;
        size_t registrations;
        size_t sent;
    };
    using F = FakeCommCenter;
    center.Withdraw();
    const Case cases[] = {
        {"none", 0, 0, L"", 0, 0, 0},
        {"service only", F::CallServiceEntry, 1, L"ok", 0, 0, 0},
        {"all but FreeResult", F::AllEntries & ~F::FreeResultEntry, 1, L"ok", 0, 1, 1},
        {"all but CallService", F::AllEntries & ~F::CallServiceEntry, 0, L"", 0, 1, 1},
        {"listen without unlisten", F::ListenEntry | F::SendBroadcastEntry, 0, L"", 0, 0, 1},
        {"all", F::AllEntries, 1, L"ok", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeCommCenter fresh(1);
        fresh.Publish(c.entries);
        channel.CommCenterDispatch(L"call_service", L"{\"cmd\":\"a\"}");
        EXPECT_EQ(TakeReply().answer, c.answer);
        channel.CommCenterDispatch(L"listen_broadcast", L"{\"cmd\":\"z\"}");
        channel.CommCenterDispatch(L"send_broadcast", L"{\"cmd\":\"y\"}");
        EXPECT_EQ(fresh.serviceCalls.size(), c.serviceCalls);
        EXPECT_EQ(fresh.freed, c.freed);
        EXPECT_EQ(fresh.registrations.size(), c.registrations);
        EXPECT_EQ(fresh.sentBroadcasts.size(), c.sent);
        channel.CommUnlisten();
        EXPECT_TRUE(fresh.registrations.empty());
    }
}

// A host may publish its block so that others can only read it.
TEST_F(ChannelTest, AReadOnlyBlockIsUsed)
{
    center.Publish(FakeCommCenter::AllEntries, true);
    // Nobody may map it for writing (so a lookup that asks for that finds nothing).
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_WRITE, FALSE, CommCenterNameOf(GetCurrentProcessId()).c_str()), nullptr);
    Call(L"call_service", L"{\"cmd\":\"a\"}");
    EXPECT_EQ(TakeReply().answer, L"ok");
    Call(L"listen_broadcast", L"{\"cmd\":\"a\"}");
    EXPECT_TRUE(center.IsRegistered(&channel));
    channel.CommUnlisten();
    EXPECT_FALSE(center.IsRegistered(&channel));
}

TEST_F(ChannelTest, ANameTakenByAnotherProcessIsNotCalled)
{
    center.Withdraw();
    const std::wstring suffix = std::to_wstring(GetCurrentProcessId());
    const std::wstring readyName = L"kvl_squatter_ready_" + suffix;
    const std::wstring quitName = L"kvl_squatter_quit_" + suffix;
    Handle ready(CreateEventW(nullptr, TRUE, FALSE, readyName.c_str()));
    Handle quit(CreateEventW(nullptr, TRUE, FALSE, quitName.c_str()));
    std::wstring command = L"\"" + kvltest::ExeDirectory() + L"\\commcenter_squatter.exe\" " + suffix + L" "
        + readyName + L" " + quitName;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
    Handle process(info.hProcess);
    Handle thread(info.hThread);
    HANDLE waits[] = {ready.Get(), process.Get()};
    ASSERT_EQ(WaitForMultipleObjects(2, waits, FALSE, 30000), WAIT_OBJECT_0) << "the squatter did not publish";

    UseEveryEntry(channel);
    ASSERT_EQ(page.scripts.size(), 2u);
    page.scripts.pop_back();
    EXPECT_EQ(TakeReply().answer, L"");

    SetEvent(quit.Get());
    ASSERT_EQ(WaitForSingleObject(process.Get(), 30000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process.Get(), &code);
    EXPECT_EQ(code, 0u);
}
