// The lookup of the host's service object in shared memory, and the logger and
// script dispatcher reached through it. The found pointer is cached for the life
// of the process, so each scenario runs in a process of its own.
#include "framework/hostaccess/HostLog.h"
#include "framework/hostaccess/HostServiceLookup.h"

#include "tests/hostaccess/FakeHostServices.h"
#include "tests/hostaccess/TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace Kavio;
using namespace hostaccesstest;

namespace {

void* AsServices(FakeHost& host)
{
    return host.Services();
}

// A committed page that is freed again: an address that is no memory of ours.
void* FreedPage()
{
    void* page = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    VirtualFree(page, 0, MEM_RELEASE);
    return page;
}

} // namespace

TEST(ServiceLookup, AbsentThenPublishedLate)
{
    EXPECT_EQ(GetHostServices(), nullptr);
    EXPECT_EQ(GetHostLogger(), nullptr);
    EXPECT_EQ(GetHostScriptDispatcher(), nullptr);
    ControlLogFormat(0, L"[Test] nobody listens %d", 1);

    FakeHost host;
    PublishedBlock block(AsServices(host));
    EXPECT_EQ(static_cast<void*>(GetHostServices()), host.Services());
    ControlLogFormat(1, L"[Test] now %s", L"found");
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_EQ(host.lines[0].text, L"[Test] now found");
}

TEST(ServiceLookup, ZeroThenFilled)
{
    FakeHost host;
    PublishedBlock block(nullptr);
    EXPECT_EQ(GetHostServices(), nullptr);
    EXPECT_EQ(GetHostServices(), nullptr);
    block.Set(AsServices(host));
    EXPECT_EQ(static_cast<void*>(GetHostServices()), host.Services());
}

TEST(ServiceLookup, CachedAfterTheBlockCloses)
{
    FakeHost host;
    {
        PublishedBlock block(AsServices(host));
        EXPECT_EQ(static_cast<void*>(GetHostServices()), host.Services());
    }
    EXPECT_EQ(static_cast<void*>(GetHostServices()), host.Services());
    FakeHost other;
    PublishedBlock replaced(AsServices(other));
    EXPECT_EQ(static_cast<void*>(GetHostServices()), host.Services());
}

// The address in the block is outside input: an address that is not readable
// memory, or an object whose table is not, counts as no host, and the next call
// looks again.
TEST(ServiceLookup, UnreadableAddressesCountAsNoHost)
{
    PublishedBlock block(nullptr);
    EXPECT_EQ(GetHostServices(), nullptr);

    struct Case {
        const char* name;
        void* address;
    };
    void* reserved = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_READWRITE);
    void* noAccess = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_NOACCESS);
    void* guarded = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE | PAGE_GUARD);
    struct {
        const void* table;
    } objectWithBadTable = {noAccess};
    const Case cases[] = {
        {"freed", FreedPage()},
        {"reserved only", reserved},
        {"no access", noAccess},
        {"guard page", guarded},
        {"table not readable", &objectWithBadTable},
        {"last byte of the address space", reinterpret_cast<void*>(~UINT_PTR(0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        block.Set(c.address);
        EXPECT_EQ(GetHostServices(), nullptr);
    }

    FakeHost host;
    block.Set(AsServices(host));
    EXPECT_EQ(static_cast<void*>(GetHostServices()), host.Services());
    VirtualFree(reserved, 0, MEM_RELEASE);
    VirtualFree(noAccess, 0, MEM_RELEASE);
    VirtualFree(guarded, 0, MEM_RELEASE);
}

// The library only reads the block: a block the host made read-only is found.
TEST(ServiceLookup, ReadOnlyBlockIsRead)
{
    FakeHost host;
    TempFolder temp;
    const std::wstring path = temp / L"block.bin";
    void* address = AsServices(host);
    temp.Write(L"block.bin", std::string(reinterpret_cast<const char*>(&address), sizeof(address)));
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, ShareMemNameOfThisProcess().c_str());
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(static_cast<void*>(GetHostServices()), host.Services());
    CloseHandle(mapping);
    CloseHandle(file);
}

TEST(HostLogger, FormatsBoundedAndPassesTheLevel)
{
    FakeHost host;
    PublishedBlock block(AsServices(host));

    ControlLogFormat(3, L"[Test] %s", std::wstring(600, L'x').c_str());
    ControlLogFormat(0, L"[Test] url=%s id=%d", L"http://a/b?x=%25s%n", 7);
    ControlLogFormat(-5, L"[Test] %u %x", 4000000000u, 255u);
    ASSERT_EQ(host.lines.size(), 3u);
    EXPECT_EQ(host.lines[0].text, (L"[Test] " + std::wstring(504, L'x')));
    EXPECT_EQ(host.lines[0].text.size(), 511u);
    EXPECT_EQ(host.lines[0].level, 3);
    EXPECT_EQ(host.lines[1].text, L"[Test] url=http://a/b?x=%25s%n id=7");
    EXPECT_EQ(host.lines[1].level, 0);
    EXPECT_EQ(host.lines[2].text, L"[Test] 4000000000 ff");
    EXPECT_EQ(host.lines[2].level, -5);

    // Without a logger from the service object the line is dropped.
    host.withLogger = false;
    ControlLogFormat(1, L"[Test] dropped");
    EXPECT_EQ(GetHostLogger(), nullptr);
    EXPECT_EQ(host.lines.size(), 3u);
}

namespace {

void CallThroughDispatcher(IScriptDispatcher* dispatcher, const char* function, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    dispatcher->CallScript(function, format, &args);
    va_end(args);
}

} // namespace

TEST(HostScript, DispatcherReceivesTheArgumentList)
{
    FakeHost host;
    PublishedBlock block(AsServices(host));
    IScriptDispatcher* dispatcher = GetHostScriptDispatcher();
    ASSERT_EQ(static_cast<void*>(dispatcher), host.Dispatcher());
    CallThroughDispatcher(dispatcher, "OnClick", "i", 42);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].function, "OnClick");
    EXPECT_EQ(host.calls[0].format, "i");
    EXPECT_EQ(host.calls[0].firstInt, 42);
    EXPECT_EQ(GetHostLogger()->GetLevel(), 2);
}
