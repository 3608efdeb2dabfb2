// The unexpected-call check of every test program on the stand-in host: a
// gtest listener that compares the host's count of unexpected calls before
// and after each test.
#include "tests/support/UnexpectedCalls.h"

#include "host/log/CallLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvltest {

namespace {

int g_declared = 0;

// The most recent `count` unexpected-call entries still in the call log (a
// test may have cleared some of them).
std::string RecentEntries(int count)
{
    std::vector<std::wstring> found;
    for (int i = KavioHost::CallLogSize() - 1; i >= 0 && static_cast<int>(found.size()) < count; --i) {
        const std::wstring entry = KavioHost::CallLogEntry(i);
        if (entry.rfind(L"unexpected call: ", 0) == 0)
            found.insert(found.begin(), entry);
    }
    std::string text;
    for (const std::wstring& entry : found)
        text += "\n  " + std::string(entry.begin(), entry.end());
    return text;
}

class UnexpectedCallCheck final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        g_declared = 0;
        m_before = KavioHost::UnexpectedCallCount();
    }
    // Listeners hear of a test's end in the reverse order of installation, so
    // this failure counts before the result printer reports the test.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const int recorded = KavioHost::UnexpectedCallCount() - m_before;
        if (recorded != g_declared)
            ADD_FAILURE() << "the stand-in host recorded " << recorded << " unexpected call(s), the test declared "
                          << g_declared << ":" << RecentEntries(recorded);
    }

private:
    int m_before = 0;
};

[[maybe_unused]] const bool g_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new UnexpectedCallCheck);
    return true;
}();

} // namespace

void ExpectUnexpectedCalls(int count)
{
    g_declared = count;
}

} // namespace kvltest
