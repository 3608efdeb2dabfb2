#include "tests/commcenter/ChannelFixture.h"

#include "framework/hostaccess/HostLog.h"
#include "tests/support/PublishedServices.h"
#include "tests/webcommon/ScriptReader.h"

namespace commtest {

void ChannelTest::SetUp()
{
    kvltest::PublishedServices().Logger().Clear();
    center.Publish();
}

ReplyArgs ChannelTest::TakeReply()
{
    std::vector<std::wstring> scripts;
    scripts.swap(page.scripts);
    if (scripts.size() != 1) {
        ADD_FAILURE() << "expected one script, got " << scripts.size();
        return {};
    }
    std::vector<std::wstring> args;
    if (!kvltest::ReadGuardedCall(scripts[0], L"on_comm_center_call_back", args) || args.size() != 3) {
        ADD_FAILURE() << "not a well-formed service answer: " << testing::PrintToString(scripts[0]);
        return {};
    }
    return {args[0], args[1], args[2]};
}

std::vector<std::wstring> ChannelTest::TakeBroadcast()
{
    std::vector<std::wstring> scripts;
    scripts.swap(page.scripts);
    if (scripts.size() != 1) {
        ADD_FAILURE() << "expected one script, got " << scripts.size();
        return {};
    }
    std::vector<std::wstring> args;
    if (!kvltest::ReadGuardedCall(scripts[0], L"on_comm_center_broadcast", args) || args.size() != 3) {
        ADD_FAILURE() << "not a well-formed broadcast: " << testing::PrintToString(scripts[0]);
        return {};
    }
    EXPECT_EQ(args[2], L"");
    return args;
}

std::vector<std::wstring> ChannelTest::TakeLog()
{
    std::vector<std::wstring> lines;
    for (const KavioHost::LoggedLine& line : kvltest::PublishedServices().Logger().Lines())
        lines.push_back(std::to_wstring(line.level) + L":" + line.text);
    kvltest::PublishedServices().Logger().Clear();
    return lines;
}

std::wstring Widen(const std::string& utf8)
{
    return Kavio::Utf8ToWide(utf8.c_str(), static_cast<int>(utf8.size()));
}

} // namespace commtest
