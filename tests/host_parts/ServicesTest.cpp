// The host service object: the logger keeps level and text, the script
// dispatcher decodes the arguments by the format string, and the block
// "<pid>KVL_Share_Mem" carries the object's address through its states.
#include "tests/support/SlotCall.h"
#include "tests/support/UnexpectedCalls.h"

#include "host/log/CallLog.h"
#include "host/services/HostServices.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

namespace {

using kvltest::CallSlot;

// Calls dispatcher slot 5 with the address of this function's own list, as
// the library's callers do.
void CallScript(void* dispatcher, const char* function, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CallSlot<void>(dispatcher, 5, function, format, &args);
    va_end(args);
}

class Services : public ::testing::Test {
protected:
    void SetUp() override { KavioHost::ClearCallLog(); }

    KavioHost::CHostServices m_services;
    void* Logger() { return CallSlot<void*>(&m_services, 0); }
    void* Dispatcher() { return CallSlot<void*>(&m_services, 1); }
};

TEST_F(Services, LoggerKeepsLevelAndText)
{
    void* logger = Logger();
    ASSERT_EQ(logger, &m_services.Logger());
    CallSlot<void>(logger, 2, L"[CSample] created 100%", 1);
    CallSlot<void>(logger, 2, L"trace", 3);
    m_services.Logger().SetLevel(2);
    EXPECT_EQ(CallSlot<int>(logger, 1), 2);
    ASSERT_EQ(m_services.Logger().Lines().size(), 2u);
    EXPECT_EQ(m_services.Logger().Lines()[0].level, 1);
    EXPECT_EQ(m_services.Logger().Lines()[0].text, L"[CSample] created 100%");
    EXPECT_STREQ(KavioHost::CallLogEntry(1), L"Logger.Log(1,[CSample] created 100%)");
}

TEST_F(Services, AccessorsCanAnswerNull)
{
    m_services.SetWithoutLogger(true);
    m_services.SetWithoutDispatcher(true);
    EXPECT_EQ(Logger(), nullptr);
    EXPECT_EQ(Dispatcher(), nullptr);
}

TEST_F(Services, DispatcherDecodesEveryArgumentKind)
{
    int scriptObject = 0;
    BOOL answer = 0x7F7F7F00; // every byte of the BOOL is written
    m_services.Dispatcher().SetResult(true);
    CallScript(Dispatcher(), "OnClick", "oibs>b", static_cast<void*>(&scriptObject), -5, true,
               "\xE4\xBD\xA0 ok", &answer);
    EXPECT_EQ(answer, TRUE);
    ASSERT_EQ(m_services.Dispatcher().Calls().size(), 1u);
    const KavioHost::ScriptCall& call = m_services.Dispatcher().Calls()[0];
    EXPECT_EQ(call.function, "OnClick");
    EXPECT_EQ(call.format, "oibs>b");
    EXPECT_TRUE(call.askedResult);
    ASSERT_EQ(call.arguments.size(), 4u);
    EXPECT_EQ(call.arguments[0].object, &scriptObject);
    EXPECT_EQ(call.arguments[1].number, -5);
    EXPECT_EQ(call.arguments[2].number, 1);
    EXPECT_EQ(call.arguments[3].text, "\xE4\xBD\xA0 ok");
    EXPECT_STREQ(KavioHost::CallLogEntry(KavioHost::CallLogSize() - 1),
                 L"Script.CallScript(OnClick,oibs>b,o,-5,true,\x4F60 ok)");
}

TEST_F(Services, DispatcherStopsAtAnUnknownLetter)
{
    CallScript(Dispatcher(), "F", "ixi", 1, 2, 3);
    CallScript(Dispatcher(), "G", "");
    CallScript(Dispatcher(), "H", "b>b", false, static_cast<BOOL*>(nullptr));
    const auto& calls = m_services.Dispatcher().Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].arguments.size(), 1u);
    EXPECT_TRUE(calls[1].arguments.empty());
    EXPECT_EQ(calls[2].arguments.size(), 1u);
    EXPECT_EQ(calls[2].arguments[0].number, 0);
    EXPECT_TRUE(calls[2].askedResult);
}

// What a reader of the block sees: nothing, 0, or the object's address.
void* ReadBlock(bool* exists)
{
    HANDLE block = OpenFileMappingW(FILE_MAP_READ, FALSE, KavioHost::HostShareMemName().c_str());
    *exists = block != nullptr;
    if (!block)
        return nullptr;
    void* address = nullptr;
    if (void* view = MapViewOfFile(block, FILE_MAP_READ, 0, 0, sizeof(void*))) {
        address = *static_cast<void**>(view);
        UnmapViewOfFile(view);
    }
    CloseHandle(block);
    return address;
}

TEST_F(Services, BlockGoesThroughAbsentZeroPublishedAndGone)
{
    EXPECT_EQ(KavioHost::HostShareMemName(), std::to_wstring(GetCurrentProcessId()) + L"KVL_Share_Mem");
    bool exists = true;
    KavioHost::HostServiceBlock block;
    ReadBlock(&exists);
    EXPECT_FALSE(exists);

    ASSERT_TRUE(block.Create());
    EXPECT_EQ(ReadBlock(&exists), nullptr);
    EXPECT_TRUE(exists);

    ASSERT_TRUE(block.Publish(&m_services));
    EXPECT_EQ(ReadBlock(&exists), static_cast<Kavio::IHostServices*>(&m_services));

    ASSERT_TRUE(block.Publish(nullptr));
    EXPECT_EQ(ReadBlock(&exists), nullptr);
    EXPECT_TRUE(exists);

    block.Close();
    ReadBlock(&exists);
    EXPECT_FALSE(exists);

    ASSERT_TRUE(block.Publish(&m_services)) << "publishing creates the block when it is gone";
    EXPECT_EQ(ReadBlock(&exists), static_cast<Kavio::IHostServices*>(&m_services));
}

} // namespace

TEST_F(Services, ReservedSlotsRecordUnexpectedCalls)
{
    void* logger = Logger();
    void* dispatcher = Dispatcher();
    const int before = KavioHost::UnexpectedCallCount();
    CallSlot<void>(logger, 0);
    for (int slot = 0; slot < 5; ++slot)
        CallSlot<void>(dispatcher, slot);
    EXPECT_EQ(KavioHost::UnexpectedCallCount() - before, 6);
    EXPECT_STREQ(KavioHost::CallLogEntry(KavioHost::CallLogSize() - 6), L"unexpected call: IHostLogger, 0");
    EXPECT_STREQ(KavioHost::CallLogEntry(KavioHost::CallLogSize() - 1), L"unexpected call: IScriptDispatcher, 4");
    kvltest::ExpectUnexpectedCalls(6);
}
