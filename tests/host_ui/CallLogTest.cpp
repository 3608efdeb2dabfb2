#include "host/log/CallLog.h"

#include <gtest/gtest.h>

#include <string>

using namespace KavioHost;

TEST(CallLog, RecordsObjectAndFormattedCallInOrder)
{
    ClearCallLog();
    LogCall(L"EventHub", L"NoteEvent(%d,%d)", 3, 13);
    LogCall(L"Tree", L"SetName(%ls)", L"wide");
    LogCall(L"Factory", nullptr);

    ASSERT_EQ(CallLogSize(), 3);
    EXPECT_STREQ(CallLogEntry(0), L"EventHub.NoteEvent(3,13)");
    EXPECT_STREQ(CallLogEntry(1), L"Tree.SetName(wide)");
    EXPECT_STREQ(CallLogEntry(2), L"Factory.");
}

TEST(CallLog, OutOfRangeIndexAnswersNullAndClearEmpties)
{
    ClearCallLog();
    LogCall(L"A", L"x");
    EXPECT_EQ(CallLogEntry(-1), nullptr);
    EXPECT_EQ(CallLogEntry(1), nullptr);
    ClearCallLog();
    EXPECT_EQ(CallLogSize(), 0);
    EXPECT_EQ(CallLogEntry(0), nullptr);
}

TEST(CallLog, EarlierEntriesStayValidWhileMoreAreAdded)
{
    ClearCallLog();
    LogCall(L"First", L"call()");
    const wchar_t* first = CallLogEntry(0);
    for (int i = 0; i < 1000; ++i)
        LogCall(L"More", L"call(%d)", i);
    EXPECT_STREQ(first, L"First.call()");
}

TEST(CallLog, LongEntryIsCutNotOverrun)
{
    ClearCallLog();
    std::wstring big(2000, L'x');
    LogCall(L"Big", L"%ls", big.c_str());
    ASSERT_EQ(CallLogSize(), 1);
    EXPECT_EQ(std::wstring(CallLogEntry(0)).size(), 511u);
}
