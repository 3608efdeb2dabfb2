// The lookup against the stand-in host's own service object and block, in the
// states a host process goes through: absent, holding 0, published late.
#include "framework/hostaccess/HostLog.h"
#include "framework/hostaccess/HostServiceLookup.h"

#include "host/services/HostServices.h"

#include <gtest/gtest.h>

using namespace Kavio;

namespace {

void CallScript(const char* function, const char* format, ...)
{
    IScriptDispatcher* dispatcher = GetHostScriptDispatcher();
    ASSERT_NE(dispatcher, nullptr);
    va_list args;
    va_start(args, format);
    dispatcher->CallScript(function, format, &args);
    va_end(args);
}

} // namespace

TEST(HostBlock, AbsentThenZeroThenPublished)
{
    KavioHost::CHostServices services;
    KavioHost::HostServiceBlock block;
    EXPECT_EQ(GetHostServices(), nullptr);
    ASSERT_TRUE(block.Create());
    EXPECT_EQ(GetHostServices(), nullptr);
    ControlLogFormat(0, L"[Test] before %d", 1);
    ASSERT_TRUE(block.Publish(&services));
    EXPECT_EQ(GetHostServices(), &services);

    ControlLogFormat(2, L"[Test] %s=%d", L"\x4F60", 7);
    ASSERT_EQ(services.Logger().Lines().size(), 1u);
    EXPECT_EQ(services.Logger().Lines()[0].level, 2);
    EXPECT_EQ(services.Logger().Lines()[0].text, L"[Test] \x4F60=7");

    const std::string utf8 = WideToUtf8(L"\x4F60", -1);
    CallScript("OnSelect", "is", 5, utf8.c_str());
    ASSERT_EQ(services.Dispatcher().Calls().size(), 1u);
    const KavioHost::ScriptCall& call = services.Dispatcher().Calls()[0];
    EXPECT_EQ(call.function, "OnSelect");
    ASSERT_EQ(call.arguments.size(), 2u);
    EXPECT_EQ(call.arguments[0].number, 5);
    EXPECT_EQ(call.arguments[1].text, "\xE4\xBD\xA0");

    block.Close();
    EXPECT_EQ(GetHostServices(), &services);
}
