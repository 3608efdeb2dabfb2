// The UTF-8 conversions, the bounded wide formatter every log path uses, and the
// name of the host's shared-memory block.
#include "framework/hostaccess/HostLog.h"
#include "framework/hostaccess/HostServiceLookup.h"
#include "framework/hostaccess/WideFormat.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace Kavio;

TEST(Conversion, Utf8ToWide)
{
    EXPECT_EQ(Utf8ToWide(nullptr, -1), L"");
    EXPECT_EQ(Utf8ToWide(nullptr, 5), L"");
    EXPECT_EQ(Utf8ToWide("abc", 0), L"");
    EXPECT_EQ(Utf8ToWide("\xE4\xBD\xA0", -1), std::wstring(1, L'\x4F60'));
    EXPECT_EQ(Utf8ToWide("abcdef", 3), L"abc");
    // A count that includes the terminating zero is used unchanged.
    const std::wstring withZero = Utf8ToWide("ab", 3);
    ASSERT_EQ(withZero.size(), 3u);
    EXPECT_EQ(withZero[2], L'\0');
    EXPECT_EQ(Utf8ToWide("a\xFF" "b", -1), std::wstring(L"a\xFFFD" L"b"));
}

TEST(Conversion, WideToUtf8)
{
    EXPECT_EQ(WideToUtf8(nullptr, -1), "");
    EXPECT_EQ(WideToUtf8(L"abc", 0), "");
    EXPECT_EQ(WideToUtf8(L"\x4F60", -1), "\xE4\xBD\xA0");
    EXPECT_EQ(WideToUtf8(L"\x4F60xyz", 2), "\xE4\xBD\xA0x");
    const wchar_t unpaired[] = {L'a', 0xD800, L'b', 0};
    EXPECT_EQ(WideToUtf8(unpaired, -1), "a\xEF\xBF\xBD" "b");
}

TEST(WideFormatting, PercentSTakesAWideString)
{
    wchar_t out[64] = {};
    FormatWide(out, 64, L"[%s][%ls][%d][%u][%x]", L"WIDE", L"also", -3, 7u, 0xABu);
    EXPECT_STREQ(out, L"[WIDE][also][-3][7][ab]");
}

TEST(WideFormatting, BoundedAndAlwaysTerminated)
{
    wchar_t out[8];
    std::fill(std::begin(out), std::end(out), L'#');
    FormatWide(out, 8, L"%s", L"0123456789");
    EXPECT_STREQ(out, L"0123456");
    std::fill(std::begin(out), std::end(out), L'#');
    FormatWide(out, 8, L"%s", L"0123456");
    EXPECT_STREQ(out, L"0123456");
    FormatWide(out, 1, L"%s", L"x");
    EXPECT_EQ(out[0], L'\0');
}

TEST(WideFormatting, GrowableOutputHoldsTheWholeText)
{
    std::wstring out = L"stale";
    EXPECT_EQ(&out, &FormatWide(out, L"[%s][%ls][%d][%u][%x]", L"WIDE", L"also", -3, 7u, 0xABu));
    EXPECT_EQ(out, L"[WIDE][also][-3][7][ab]");
    // Around the bounded formatter's limits and far beyond them.
    for (size_t length : {2045u, 2046u, 2047u, 2048u, 4096u, 100000u}) {
        SCOPED_TRACE(length);
        std::wstring text(length, L'x');
        for (size_t i = 0; i < length; i += 7)
            text[i] = static_cast<wchar_t>(0x4E00 + i % 500);
        FormatWide(out, L"<%s>%d", text.c_str(), 5);
        ASSERT_EQ(length + 3, out.size());
        EXPECT_TRUE(out == L"<" + text + L">5");
    }
}

TEST(WideFormatting, GrowableOutputEmptyWithoutAFormatAndSafeWithItsOwnText)
{
    std::wstring out = L"stale";
    EXPECT_EQ(L"", FormatWide(out, nullptr));
    out = L"stale";
    EXPECT_EQ(L"", FormatWide(out, L""));
    out = L"ab";
    EXPECT_EQ(L"ab|ab", FormatWide(out, L"%s|%s", out.c_str(), out.c_str()));
}

TEST(ShareMemName, ProcessIdThenSuffix)
{
    const std::wstring expected = std::to_wstring(GetCurrentProcessId()) + L"KVL_Share_Mem";
    EXPECT_EQ(std::wstring(BuildShareMemName()), expected);
    EXPECT_EQ(std::wstring(BuildShareMemName()), expected);
}
