// The path and text helpers of the factory module lookup: predicates, bounded
// copies and the joins that build the settings file and module paths.
#include "framework/hostaccess/FactoryLocation.h"

#include <gtest/gtest.h>

#include <string>

using namespace Kavio;

namespace {

std::wstring Repeat(wchar_t c, size_t count)
{
    return std::wstring(count, c);
}

} // namespace

TEST(PathPredicates, RelativeAndFullyQualified)
{
    struct Case {
        const wchar_t* path;
        bool relative;
        bool fullyQualifiedLocal;
    };
    const Case cases[] = {
        {nullptr, true, false},
        {L"", true, false},
        {L"KavFact.dll", true, false},
        {L"cfg\\my.ini", true, false},
        {L"/usr/x.ini", true, false},
        {L"\\root\\x.dll", false, false},
        {L"\\\\server\\share\\KavFact.dll", false, false},
        {L"//server/share/KavFact.dll", true, false},
        {L"C:KavFact.dll", false, false},
        {L"bin\\a:b", false, false},
        {L"C:\\fw\\KavFact.dll", false, true},
        {L"d:/fw/KavFact.dll", false, true},
        {L"1:\\fw\\KavFact.dll", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? c.path : L"(null)");
        EXPECT_EQ(IsRelativePath(c.path), c.relative);
        EXPECT_EQ(IsFullyQualifiedLocalPath(c.path), c.fullyQualifiedLocal);
    }
}

TEST(PathPredicates, Blank)
{
    EXPECT_TRUE(IsBlank(nullptr));
    EXPECT_TRUE(IsBlank(L""));
    EXPECT_TRUE(IsBlank(L" \t  "));
    EXPECT_FALSE(IsBlank(L" x "));
    EXPECT_FALSE(IsBlank(L"\r"));
}

TEST(PathHelpers, TrimBlanks)
{
    struct Case {
        const wchar_t* text;
        int capacity;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"  C:\\Program Files\\fw\\KavFact.dll\t ", 260, L"C:\\Program Files\\fw\\KavFact.dll"},
        {L"\t1 ", 10, L"1"},
        {L"   ", 10, L"   "},
        {L"", 10, L""},
        {L" 1234567890 ", 10, L""},
        {L" 123456789 ", 10, L"123456789"},
        {L"a b", 4, L"a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        wchar_t out[260];
        std::fill(std::begin(out), std::end(out), L'#');
        TrimBlanks(c.text, out, c.capacity);
        EXPECT_STREQ(out, c.expected);
    }
}

TEST(PathHelpers, BoundedCopiesRefuseWhatDoesNotFit)
{
    const std::wstring fits = Repeat(L'a', 259);
    const std::wstring tooLong = Repeat(L'b', 260);
    wchar_t out[PathCapacity] = L"keep";

    EXPECT_TRUE(FitsIn(fits.c_str(), PathCapacity));
    EXPECT_FALSE(FitsIn(tooLong.c_str(), PathCapacity));
    EXPECT_FALSE(FitsIn(nullptr, PathCapacity));

    EXPECT_FALSE(SafeCopy(out, PathCapacity, tooLong.c_str()));
    EXPECT_STREQ(out, L"keep");
    EXPECT_FALSE(SafeCopy(out, 0, L"x"));
    EXPECT_FALSE(SafeCopy(out, PathCapacity, nullptr));
    EXPECT_TRUE(SafeCopy(out, PathCapacity, fits.c_str()));
    EXPECT_EQ(std::wstring(out), fits);

    wcscpy(out, L"keep");
    EXPECT_FALSE(SafeCopyN(out, PathCapacity, tooLong.c_str(), 260));
    EXPECT_FALSE(SafeCopyN(out, PathCapacity, L"abc", 0));
    EXPECT_FALSE(SafeCopyN(out, PathCapacity, L"abc", 4)); // shorter than the count
    EXPECT_STREQ(out, L"keep");
    EXPECT_TRUE(SafeCopyN(out, PathCapacity, L"C:\\app\\Kavio.ini", 7));
    EXPECT_STREQ(out, L"C:\\app\\");

    // An append is done whole or not at all.
    wcscpy(out, L"C:\\app");
    EXPECT_FALSE(SafeAppend(out, PathCapacity, Repeat(L'c', 254).c_str()));
    EXPECT_STREQ(out, L"C:\\app");
    EXPECT_TRUE(SafeAppend(out, PathCapacity, Repeat(L'c', 253).c_str()));
    EXPECT_EQ(wcslen(out), 259u);
}

TEST(PathHelpers, JoinPath)
{
    wchar_t out[PathCapacity] = {};
    EXPECT_TRUE(JoinPath(L"D:\\common", L"KavFact.dll", out, PathCapacity));
    EXPECT_STREQ(out, L"D:\\common\\KavFact.dll");
    EXPECT_TRUE(JoinPath(L"D:\\common\\", L"KavFact.dll", out, PathCapacity));
    EXPECT_STREQ(out, L"D:\\common\\\\KavFact.dll");
    EXPECT_TRUE(JoinPath(L" \t", L"KavFact.dll", out, PathCapacity));
    EXPECT_STREQ(out, L"KavFact.dll");
    EXPECT_FALSE(JoinPath(Repeat(L'd', 250).c_str(), L"KavFact.dll", out, PathCapacity));
    EXPECT_FALSE(JoinPath(L"D:\\x", L"y", nullptr, PathCapacity));
}

TEST(PathHelpers, CombineWithFolderOf)
{
    wchar_t out[PathCapacity] = {};
    EXPECT_TRUE(CombineWithFolderOf(L"C:\\app\\Kavio.ini", L"..\\other.ini", out, PathCapacity));
    EXPECT_STREQ(out, L"C:\\app\\..\\other.ini");
    EXPECT_TRUE(CombineWithFolderOf(L"C:/app/Kavio.ini", L"KavFact.dll", out, PathCapacity));
    EXPECT_STREQ(out, L"C:/app/KavFact.dll");
    EXPECT_TRUE(CombineWithFolderOf(L"Kavio.ini", L"KavFact.dll", out, PathCapacity));
    EXPECT_STREQ(out, L"Kavio.ini\\KavFact.dll");
    EXPECT_FALSE(CombineWithFolderOf(nullptr, L"x", out, PathCapacity));
    EXPECT_FALSE(CombineWithFolderOf(L"C:\\a\\b.ini", L"x", out, 0));
}

// A refused step fails the whole join: the cut path is never answered as success.
TEST(PathHelpers, CombineWithFolderOfFailsWhenAStepIsRefused)
{
    const std::wstring folder = L"C:\\" + Repeat(L'f', 240) + L"\\";
    const std::wstring file = folder + L"Kavio.ini";
    wchar_t out[PathCapacity] = {};
    EXPECT_FALSE(CombineWithFolderOf(file.c_str(), Repeat(L'n', 20).c_str(), out, PathCapacity));
    EXPECT_TRUE(CombineWithFolderOf(file.c_str(), Repeat(L'n', 15).c_str(), out, PathCapacity));
    EXPECT_EQ(std::wstring(out), folder + Repeat(L'n', 15));
}

TEST(PathHelpers, ExeRelativePath)
{
    const std::wstring folder = GetExeDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), L'\\');
    wchar_t out[PathCapacity] = {};
    ASSERT_TRUE(MakeExeRelativePath(L"cfg\\my.ini", out, PathCapacity));
    EXPECT_EQ(std::wstring(out), folder + L"\\cfg\\my.ini");

    EXPECT_FALSE(MakeExeRelativePath(nullptr, out, PathCapacity));
    EXPECT_FALSE(MakeExeRelativePath(L"x", out, 1));
    EXPECT_FALSE(MakeExeRelativePath(L"Kavio.ini", out, static_cast<int>(folder.size()) + 10));
    // Exactly 259 characters fit; one more is refused instead of cut.
    const size_t room = 259 - folder.size() - 1;
    EXPECT_TRUE(MakeExeRelativePath(Repeat(L'x', room).c_str(), out, PathCapacity));
    EXPECT_EQ(wcslen(out), 259u);
    EXPECT_FALSE(MakeExeRelativePath(Repeat(L'x', room + 1).c_str(), out, PathCapacity));
}
