// The per-control file log with the real factory module: the settings query,
// the factory's file and lock, renewal at the size limit and its failure, and
// the factory's own failure modes. One process per scenario: the log counters
// and the loaded module are process-wide.
#include "framework/hostaccess/LogHelp.h"

#include "host/factory/KavFactControl.h"
#include "host/log/CallLog.h"
#include "tests/hostaccess/TempFolder.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/DebugMonitor.h"
#include "tests/support/FactoryExport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace Kavio;
using hostaccesstest::TempFolder;
using kvltest::FactoryExport;
using kvltest::TakeCallLog;

namespace {

struct ListControl {};
using ListLog = TLogHelp<ListControl, 0x01F00003>;

std::wstring BinFolder()
{
    std::wstring exe = hostaccesstest::ThisExePath();
    return exe.substr(0, exe.find_last_of(L'\\'));
}

HMODULE LoadFactoryModuleFrom(const std::wstring& relative)
{
    return LoadLibraryW((BinFolder() + L"\\" + relative).c_str());
}

std::wstring ReadUtf16(const std::wstring& path)
{
    std::wstring text;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return L"(no file)";
    DWORD size = GetFileSize(file, nullptr);
    text.resize(size / sizeof(wchar_t));
    DWORD read = 0;
    if (size)
        ReadFile(file, &text[0], size, &read, nullptr);
    CloseHandle(file);
    return text;
}

size_t CountLines(const std::wstring& text)
{
    size_t lines = 0;
    for (wchar_t c : text)
        lines += c == L'\n';
    return lines;
}

// The factory module loaded with its file log on a file in a temp folder.
class FactoryLog {
public:
    explicit FactoryLog(DWORD maxSize) : m_path(m_folder / L"kavio.log")
    {
        LoadFactoryModuleFrom(L"KavFact.dll");
        auto enable = FactoryExport<KavFactEnableFileLogProc>("KavFactEnableFileLog");
        m_enabled = enable && enable(m_path.c_str(), maxSize) == 1;
    }
    ~FactoryLog()
    {
        if (auto reset = FactoryExport<KavFactResetProc>("KavFactReset"))
            reset();
    }
    bool Enabled() const { return m_enabled; }
    std::wstring Text(int renewal = 0) const
    {
        return ReadUtf16(renewal ? m_path + L"." + std::to_wstring(renewal) : m_path);
    }

private:
    TempFolder m_folder;
    std::wstring m_path;
    bool m_enabled = false;
};

} // namespace

TEST(LogFactory, SettingsComeFromTheFactory)
{
    FactoryLog log(5000);
    ASSERT_TRUE(log.Enabled());
    KavioHost::ClearCallLog();
    ListLog writer;
    EXPECT_EQ(TakeCallLog(), (std::vector<std::wstring>{L"KavFact.CreateComponent(361,0)",
                                                        L"Factory.QueryLogSettings(,32505859)"}));
    EXPECT_EQ(writer.m_nFileOutput, 1);
    EXPECT_NE(writer.m_hLogFile, INVALID_HANDLE_VALUE);
    EXPECT_NE(writer.m_pLogLock, nullptr);
    EXPECT_EQ(writer.m_dwMaxLogSize, 5000u);
    EXPECT_EQ(writer.m_nDebugOutput, 0);

    writer.Error(L"[CDraggableList] create %s failed", L"ScrollBar");
    const std::wstring text = log.Text();
    EXPECT_EQ(text.rfind(L"0\t", 0), 0u);
    EXPECT_NE(text.find(L"[M32505859][Error][CDraggableList] create ScrollBar failed\n"), std::wstring::npos);
}

TEST(LogFactory, ControlBuiltBeforeTheModuleLoadsNeverWrites)
{
    ListLog early;
    FactoryLog log(5000);
    ASSERT_TRUE(log.Enabled());
    early.Error(L"never");
    EXPECT_EQ(early.m_nFileOutput, 0);
    EXPECT_EQ(log.Text(), L"");
}

// A line that exactly reaches the limit is written to the current file; the
// next one, past it, first renews the file and goes into the new one.
TEST(LogFactory, RenewalAtTheLimit)
{
    FactoryLog log(0x2800000);
    ASSERT_TRUE(log.Enabled());
    ListLog writer;
    ListLog other;
    writer.Error(L"measure");
    const DWORD lineBytes = TLogHelpBase::s_dwBytesWritten;
    ASSERT_GT(lineBytes, 0u);

    TLogHelpBase::s_dwBytesWritten = writer.m_dwMaxLogSize - lineBytes;
    writer.Error(L"measure");
    EXPECT_EQ(TLogHelpBase::s_dwBytesWritten, writer.m_dwMaxLogSize);
    EXPECT_EQ(CountLines(log.Text()), 2u);

    const HANDLE before = writer.m_hLogFile;
    KavioHost::ClearCallLog();
    writer.Error(L"measure");
    EXPECT_EQ(TakeCallLog(), (std::vector<std::wstring>{L"KavFact.CreateComponent(361,0)", L"Factory.RenewLogFile()"}));
    EXPECT_NE(writer.m_hLogFile, before);
    EXPECT_EQ(TLogHelpBase::s_dwBytesWritten, lineBytes);
    EXPECT_EQ(CountLines(log.Text()), 2u);
    const std::wstring renewed = log.Text(1);
    EXPECT_EQ(renewed.rfind(L"2\t", 0), 0u);
    EXPECT_EQ(CountLines(renewed), 1u);

    // Another writer keeps the handle it was given.
    EXPECT_EQ(other.m_hLogFile, before);
    other.Error(L"old file");
    EXPECT_EQ(CountLines(log.Text()), 3u);
}

TEST(LogFactory, FailedRenewalDropsEveryLaterLine)
{
    FactoryLog log(10);
    ASSERT_TRUE(log.Enabled());
    auto set = FactoryExport<KavFactSetSwitchProc>("KavFactSetSwitch");
    ASSERT_NE(set, nullptr);
    set(KAVFACT_RENEWAL_FAILS, 1);
    ListLog writer;
    writer.Error(L"past the limit at once");
    EXPECT_EQ(writer.m_hLogFile, INVALID_HANDLE_VALUE);
    EXPECT_EQ(TLogHelpBase::s_nLineCounter, 1); // the dropped line took a number
    EXPECT_EQ(TLogHelpBase::s_dwBytesWritten, 0u);
    writer.Error(L"dropped, without a number");
    EXPECT_EQ(TLogHelpBase::s_nLineCounter, 1);
    EXPECT_EQ(log.Text(), L"");
}

TEST(LogFactory, ModuleWithoutTheExport)
{
    kvltest::DebugMonitor monitor;
    ASSERT_NE(LoadFactoryModuleFrom(L"noexport\\KavFact.dll"), nullptr);
    ListLog writer;
    EXPECT_EQ(writer.m_nFileOutput, 0);
    EXPECT_EQ(monitor.Take(),
              (std::vector<std::string>{"Can't find CreateComponent() in KavFact.dll or KavFact.dll is missed\n"}));
}

TEST(LogFactory, ExportAnsweringNull)
{
    kvltest::DebugMonitor monitor;
    FactoryLog log(5000);
    auto set = FactoryExport<KavFactSetSwitchProc>("KavFactSetSwitch");
    ASSERT_NE(set, nullptr);
    set(KAVFACT_EXPORT_ANSWERS_NULL, 1);
    ListLog writer;
    EXPECT_EQ(writer.m_nFileOutput, 0);
    EXPECT_EQ(writer.m_hLogFile, INVALID_HANDLE_VALUE);
    EXPECT_EQ(monitor.Take(), (std::vector<std::string>{"Invoke CreateComponent() in KavFact.dll return null.\n"}));
}
