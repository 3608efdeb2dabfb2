// The per-control file log: settings defaults, line format, numbering and the
// failure paths, written into a file handle and lock that the test hands the
// writer as the factory would. The line counter and byte total are module-wide,
// so each scenario runs in a process of its own.
#include "framework/hostaccess/LogHelp.h"

#include "tests/hostaccess/TempFolder.h"
#include "tests/support/DebugMonitor.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace Kavio;
using hostaccesstest::TempFolder;

namespace {

struct ListControl {};
constexpr int kListId = 0x01F00003;
using ListLog = TLogHelp<ListControl, kListId>;

// A log file the test owns, with the lock that comes with it.
class LogFile {
public:
    LogFile() : m_path(m_folder / L"control.log")
    {
        m_handle = CreateFileW(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, CREATE_ALWAYS, 0, nullptr);
        InitializeCriticalSection(&m_lock);
    }
    ~LogFile()
    {
        DeleteCriticalSection(&m_lock);
        CloseHandle(m_handle);
    }

    void HandTo(TLogHelpBase& writer)
    {
        writer.m_nFileOutput = 1;
        writer.m_hLogFile = m_handle;
        writer.m_pLogLock = &m_lock;
    }

    // The file's content read as UTF-16LE.
    std::wstring Text() const
    {
        std::wstring text;
        HANDLE reader = CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        DWORD size = GetFileSize(reader, nullptr);
        text.resize(size / sizeof(wchar_t));
        DWORD read = 0;
        ReadFile(reader, &text[0], size, &read, nullptr);
        CloseHandle(reader);
        return text;
    }

    HANDLE Handle() const { return m_handle; }

private:
    TempFolder m_folder;
    std::wstring m_path;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    CRITICAL_SECTION m_lock;
};

std::vector<std::wstring> SplitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t at = text.find(L'\n'); at != std::wstring::npos; at = text.find(L'\n', start)) {
        lines.push_back(text.substr(start, at - start + 1));
        start = at + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

bool IsTwoDigits(const std::wstring& text, size_t at, int below)
{
    if (at + 2 > text.size() || !iswdigit(text[at]) || !iswdigit(text[at + 1]))
        return false;
    return (text[at] - L'0') * 10 + (text[at + 1] - L'0') < below;
}

// "<n>\t<hh:mm:ss>\t<rest>", with the time checked and cut away.
std::wstring StripNumberAndTime(const std::wstring& line, int expectedNumber)
{
    const std::wstring number = std::to_wstring(expectedNumber) + L"\t";
    if (line.compare(0, number.size(), number) != 0)
        return L"(number) " + line;
    const std::wstring rest = line.substr(number.size());
    if (rest.size() < 9 || !IsTwoDigits(rest, 0, 24) || rest[2] != L':' || !IsTwoDigits(rest, 3, 60)
        || rest[5] != L':' || !IsTwoDigits(rest, 6, 61) || rest[8] != L'\t')
        return L"(time) " + line;
    return rest.substr(9);
}

std::wstring Fields()
{
    return L"[P" + std::to_wstring(GetCurrentProcessId()) + L"][T" + std::to_wstring(GetCurrentThreadId())
        + L"][M32505859][Error]";
}

} // namespace

TEST(LogHelp, WithoutAFactoryTheDefaultsStay)
{
    ASSERT_EQ(GetModuleHandleW(L"KavFact.dll"), nullptr);
    ListLog writer;
    EXPECT_EQ(writer.m_nDebugOutput, 0);
    EXPECT_EQ(writer.m_nFileOutput, 0);
    EXPECT_EQ(writer.m_hLogFile, INVALID_HANDLE_VALUE);
    EXPECT_EQ(writer.m_pLogLock, nullptr);
    EXPECT_EQ(writer.m_dwMaxLogSize, 0x2800000u);
    EXPECT_EQ(TLogHelpBase::s_dwProcessId, GetCurrentProcessId());
    // The layout the factory receives.
    EXPECT_EQ(offsetof(TLogHelpBase, m_nFileOutput), 4u);
    EXPECT_EQ(offsetof(TLogHelpBase, m_hLogFile), 8u);
    EXPECT_EQ(offsetof(TLogHelpBase, m_pLogLock), 12u);
    EXPECT_EQ(offsetof(TLogHelpBase, m_dwMaxLogSize), 16u);
    EXPECT_EQ(sizeof(TLogHelpBase), 84u);
}

TEST(LogHelp, SwitchesChooseTheOutputs)
{
    kvltest::DebugMonitor monitor;
    LogFile file;
    ListLog writer;
    file.HandTo(writer);

    writer.m_nFileOutput = 2; // only bit 0 counts
    writer.Error(L"off %d", 1);
    EXPECT_TRUE(monitor.Take().empty());
    EXPECT_EQ(file.Text(), L"");

    writer.m_nDebugOutput = 3;
    writer.Error(L"to the debugger %s", L"only");
    const std::wstring fields = Fields().substr(Fields().find(L"[T"));
    const std::string expected(fields.begin(), fields.end());
    EXPECT_EQ(monitor.Take(), (std::vector<std::string>{expected + "to the debugger only\n"}));
    EXPECT_EQ(file.Text(), L"");
}

TEST(LogHelp, LinesAreStampedAndNumberedFromZero)
{
    kvltest::DebugMonitor monitor;
    LogFile file;
    ListLog writer;
    file.HandTo(writer);

    writer.Error(L"create %s failed, %d", L"ScrollBar", -1);
    writer.Error(L"tab\there [x] %s", L"100%");

    // A line whose move to the end fails is lost and takes no number.
    writer.m_hLogFile = reinterpret_cast<HANDLE>(0x7FF0);
    writer.Error(L"lost");
    EXPECT_EQ(monitor.Take(), (std::vector<std::string>{"Set log file pointer at end fail , error id = 6 !\n"}));
    file.HandTo(writer);
    writer.Error(L"third");

    // With no file the line is dropped without a number.
    writer.m_hLogFile = INVALID_HANDLE_VALUE;
    writer.Error(L"no file");
    file.HandTo(writer);
    writer.Error(L"fourth");

    const std::wstring text = file.Text();
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text[0], L'\xFEFF');
    EXPECT_EQ(text.find(L'\r'), std::wstring::npos);
    const std::vector<std::wstring> lines = SplitLines(text);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(StripNumberAndTime(lines[0], 0), Fields() + L"create ScrollBar failed, -1\n");
    EXPECT_EQ(StripNumberAndTime(lines[1], 1), Fields() + L"tab\there [x] 100%\n");
    EXPECT_EQ(StripNumberAndTime(lines[2], 2), Fields() + L"third\n");
    EXPECT_EQ(StripNumberAndTime(lines[3], 3), Fields() + L"fourth\n");
    EXPECT_EQ(TLogHelpBase::s_nLineCounter, 4);
    EXPECT_EQ(TLogHelpBase::s_dwBytesWritten, text.size() * sizeof(wchar_t));
}

TEST(LogHelp, LongFormatsAndLinesAreCut)
{
    kvltest::DebugMonitor monitor;
    LogFile file;
    ListLog writer;
    writer.m_nDebugOutput = 1;

    // The caller's format is cut inside the 255-character pattern before any
    // argument is substituted: the "%d" past the cut is never read.
    const std::wstring longFormat = std::wstring(300, L'a') + L"%d";
    writer.Error(longFormat.c_str(), 5);
    const std::vector<std::string> debug = monitor.Take();
    ASSERT_EQ(debug.size(), 1u);
    EXPECT_EQ(debug[0].size(), 255u);
    EXPECT_EQ(debug[0].back(), 'a');

    writer.m_nDebugOutput = 0;
    file.HandTo(writer);
    writer.Error(L"%s", std::wstring(1100, L'z').c_str());
    const std::wstring text = file.Text();
    EXPECT_EQ(text.size(), 1023u);
    EXPECT_EQ(text.back(), L'z');
}

// Past the limit with no factory loaded, the line still goes into the current
// file and the total keeps growing.
TEST(LogHelp, LimitPassedWithoutAFactoryKeepsTheFile)
{
    LogFile file;
    ListLog writer;
    file.HandTo(writer);
    writer.m_dwMaxLogSize = 10;
    writer.Error(L"first");
    writer.Error(L"second");
    const std::wstring text = file.Text();
    EXPECT_EQ(SplitLines(text).size(), 2u);
    EXPECT_EQ(TLogHelpBase::s_dwBytesWritten, text.size() * sizeof(wchar_t));
    EXPECT_EQ(writer.m_hLogFile, file.Handle());
}
