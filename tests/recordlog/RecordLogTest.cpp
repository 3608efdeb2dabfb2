// The record logger: the records it writes, its batches, its rotation at start,
// its viewer protocol, and how it behaves when the file or the viewer fail it.
// Each RecordLog test runs its scenario (RecordLogChild) as a fresh process in a
// folder of its own (Harness.h).
#include "tests/recordlog/Harness.h"
#include "tests/recordlog/RecordReader.h"

#include "framework/hostaccess/WideFormat.h"
#include "tests/support/Process.h"
#include "web/recordlog/RecordLogger.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <ctime>

using namespace recordtest;
using hostaccesstest::TempFolder;
using Kavio::RecordLogger;

namespace {

RecordLogger& Logger()
{
    return *RecordLogger::Instance();
}

std::vector<std::wstring> Messages(const std::vector<ReadRecord>& records)
{
    std::vector<std::wstring> messages;
    for (const ReadRecord& r : records)
        messages.push_back(r.message);
    return messages;
}

void LogNumbered(int from, int count)
{
    for (int i = 0; i < count; ++i)
        Logger().Log(std::to_wstring(from + i).c_str(), L"n", 1);
}

std::vector<std::wstring> NumberTexts(int from, int count)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(std::to_wstring(from + i));
    return texts;
}

wchar_t StoredUnit(const ReadRecord& record, size_t offset, size_t index)
{
    wchar_t unit;
    std::memcpy(&unit, &record.bytes[offset + 2 * index], 2);
    return unit;
}

std::wstring ModuleBaseText(const void* base)
{
    wchar_t text[20] = {};
    Kavio::FormatWide(text, 20, L"0x%X", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(base)));
    return text;
}

class FileLock {
public:
    // Opens path (creating it) with no sharing at all.
    explicit FileLock(const std::wstring& path)
        : m_file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr))
    {
    }
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return m_file != INVALID_HANDLE_VALUE; }
    void Release()
    {
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_file;
};

void WriteFileOfSize(const std::wstring& path, DWORD size, char fill)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::string chunk(65536, fill);
    for (DWORD left = size; left > 0;) {
        const DWORD n = left < chunk.size() ? left : static_cast<DWORD>(chunk.size());
        DWORD written = 0;
        WriteFile(file, chunk.data(), n, &written, nullptr);
        left -= n;
    }
    CloseHandle(file);
}

std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

} // namespace

// ---- in this process -------------------------------------------------------

TEST(RecordLog, HostLevelsMapToRecordLevels)
{
    const int expected[][2] = {{-1, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {4, 4}, {5, 2}, {100, 2}};
    for (const auto& pair : expected)
        EXPECT_EQ(RecordLogger::MapHostLevel(pair[0]), pair[1]) << pair[0];
}

// ---- scenarios, each in a process of its own ---------------------------------

TEST(RecordLogChild, DISABLED_RecordsCarryTheirFields)
{
    Logger().Log(L"over the threshold", L"t", 3);
    Logger().Flush();
    EXPECT_FALSE(FileExists(LogPath()));

    const int64_t before = std::time(nullptr);
    const DWORD tickBefore = GetTickCount();
    Logger().Log(L"x", L"  net ", 2);
    const DWORD tickAfter = GetTickCount();
    const std::wstring longMessage = std::wstring(70, L'm') + L"\xD83D\xDE00";
    Logger().Log(longMessage.c_str(), L"\t\x4F60\n", 0);
    Logger().Flush();
    const int64_t after = std::time(nullptr);

    const std::vector<ReadRecord> records = ReadRecordFile(LogPath());
    ASSERT_EQ(records.size(), 2u);
    const ReadRecord& r = records[0];
    const Kavio::LogRecordHeader& h = r.header;
    EXPECT_EQ(h.totalSize, 184u);
    EXPECT_EQ(h.level, 2);
    EXPECT_EQ(h.source, 0);
    EXPECT_EQ(h.processId, GetCurrentProcessId());
    EXPECT_EQ(h.processKey, GetCurrentProcessId());
    EXPECT_EQ(h.threadId, GetCurrentThreadId());
    EXPECT_LE(h.tick - tickBefore, tickAfter - tickBefore);
    EXPECT_LE(h.tick - h.processStartTick, 600000u) << "the process started moments ago";
    EXPECT_EQ(h.dataLength, 0u);
    EXPECT_GE(h.time, before);
    EXPECT_LE(h.time, after);
    EXPECT_EQ(h.performanceCounter, 0);
    EXPECT_EQ(h.scopeOffset, 168);
    EXPECT_EQ(h.tagOffset, 170);
    EXPECT_EQ(h.messageOffset, 178);
    EXPECT_EQ(h.dataOffset, 182);
    // This program's code logged: its module's base.
    EXPECT_EQ(std::wstring(h.moduleBase), ModuleBaseText(GetModuleHandleW(nullptr)));
    EXPECT_EQ(h.sourceFile[0], L'\0');
    EXPECT_EQ(r.scope, L"");
    EXPECT_EQ(r.tag, L"net");
    EXPECT_EQ(r.message, L"x");
    // Stored scrambled, each text from position 0, its zero included; the fill is zero.
    const wchar_t tagUnits[] = {L'n', L'e', L't', L'\0'};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(StoredUnit(r, 170, i), tagUnits[i] ^ Kavio::RecordScrambleTable[i]) << i;
    EXPECT_EQ(StoredUnit(r, 178, 0), L'x' ^ Kavio::RecordScrambleTable[0]);
    EXPECT_EQ(StoredUnit(r, 178, 1), Kavio::RecordScrambleTable[1]);
    EXPECT_EQ(r.bytes[182], 0);
    EXPECT_EQ(r.bytes[183], 0);

    // The table repeats every 64 units.
    EXPECT_EQ(records[1].message, longMessage);
    EXPECT_EQ(records[1].tag, L"\x4F60");
    EXPECT_EQ(StoredUnit(records[1], records[1].header.messageOffset, 64), L'm' ^ Kavio::RecordScrambleTable[0]);

    // From level 4 on: the performance counter instead of the module base.
    Logger().SetLevel(4);
    Logger().Log(L"deep", L"", 4);
    // Below 0 nothing is built, whatever the level.
    Logger().SetLevel(-1);
    Logger().Log(L"none", L"", -5);
    Logger().Flush();
    const std::vector<ReadRecord> more = ReadRecordFile(LogPath());
    ASSERT_EQ(more.size(), 3u);
    EXPECT_EQ(more[2].message, L"deep");
    EXPECT_NE(more[2].header.performanceCounter, 0);
    EXPECT_EQ(more[2].header.moduleBase[0], L'\0');
}
TEST(RecordLog, RecordsCarryTheirFields)
{
    TempFolder folder;
    EXPECT_EQ(RunScenario(folder, "RecordsCarryTheirFields"), 0);
}

// The text offsets are 16 bits: a page message too long for them is cut so that
// every offset still reaches its text, and never inside a surrogate pair.
TEST(RecordLogChild, DISABLED_LongTextsAreCutToFitTheOffsets)
{
    const std::wstring tag(100, L't');
    std::wstring message(40000, L'a');
    Logger().Log(message.c_str(), tag.c_str(), 1);
    // 32580 units of message fit beside the tag; place a pair across the cut.
    message = std::wstring(32579, L'b') + L"\xD83D\xDE00" + L"cc";
    Logger().Log(message.c_str(), tag.c_str(), 1);
    Logger().Flush();
    const std::vector<ReadRecord> records = ReadRecordFile(LogPath());
    ASSERT_EQ(records.size(), 2u);
    for (const ReadRecord& r : records) {
        EXPECT_LE(r.header.totalSize, 65536u);
        EXPECT_EQ(r.tag, tag);
    }
    EXPECT_EQ(records[0].message, std::wstring(32580, L'a'));
    EXPECT_EQ(records[1].message, std::wstring(32579, L'b'));
}
TEST(RecordLog, LongTextsAreCutToFitTheOffsets)
{
    TempFolder folder;
    EXPECT_EQ(RunScenario(folder, "LongTextsAreCutToFitTheOffsets"), 0);
}

TEST(RecordLogChild, DISABLED_ABatchIsWrittenAtTheFlushCount)
{
    LogNumbered(0, 999);
    EXPECT_FALSE(FileExists(LogPath()));
    LogNumbered(999, 1);
    EXPECT_EQ(Messages(ReadRecordFile(LogPath())), NumberTexts(0, 1000));
    LogNumbered(1000, 1);
    EXPECT_EQ(ReadRecordFile(LogPath()).size(), 1000u);
    Logger().Flush();
    EXPECT_EQ(Messages(ReadRecordFile(LogPath())), NumberTexts(0, 1001));
}
TEST(RecordLog, ABatchIsWrittenAtTheFlushCount)
{
    TempFolder folder;
    EXPECT_EQ(RunScenario(folder, "ABatchIsWrittenAtTheFlushCount"), 0);
}

TEST(RecordLogChild, DISABLED_TheCommandWindowAnswersTheViewerProtocol)
{
    Logger().SetLevel(2);
    const HWND window = FindCommandWindow(GetCurrentProcessId());
    ASSERT_NE(window, nullptr);
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    EXPECT_STREQ(title, L"loger command window");
    WNDCLASSEXW info = {};
    info.cbSize = sizeof(info);
    EXPECT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), Kavio::RecordLoggerClassName, &info))
        << "registered for the executable's module";

    struct Row {
        WPARAM command;
        LPARAM value;
        LRESULT answer;
    };
    const Row rows[] = {
        {Kavio::LoggerGetViewer, 0, 0},
        {Kavio::LoggerGetLevel, 0, 2},
        {Kavio::LoggerSetLevel, 3, 1},
        {Kavio::LoggerGetLevel, 0, 3},
        {Kavio::LoggerGetBuffered, 0, 1},
        {Kavio::LoggerSetBuffered, 7, 1},
        {Kavio::LoggerGetBuffered, 0, 1},
        {Kavio::LoggerSetBuffered, 0, 1},
        {Kavio::LoggerGetBuffered, 0, 0},
        {Kavio::LoggerSetViewer, reinterpret_cast<LPARAM>(window), 1},
        {Kavio::LoggerGetViewer, 0, reinterpret_cast<LRESULT>(window)},
        {Kavio::LoggerSetViewer, 0, 1},
        {Kavio::LoggerGetViewer, 0, 0},
        {0x19820826, 5, 1},
        {0, 0, 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SendCommand(window, row.command, row.value), row.answer) << std::hex << row.command;
    EXPECT_EQ(SendMessageW(window, WM_USER + 2, Kavio::LoggerGetLevel, 0), 0) << "other messages are the default's";

    // Unbuffered: each record is written at once; the level came from the viewer.
    Logger().Log(L"a", L"", 3);
    EXPECT_EQ(ReadRecordFile(LogPath()).size(), 1u);
    Logger().Log(L"b", L"", 3);
    EXPECT_EQ(Messages(ReadRecordFile(LogPath())), (std::vector<std::wstring>{L"a", L"b"}));
}
TEST(RecordLog, TheCommandWindowAnswersTheViewerProtocol)
{
    TempFolder folder;
    EXPECT_EQ(RunScenario(folder, "TheCommandWindowAnswersTheViewerProtocol"), 0);
}

// Another logger of the process has the class: no viewer can attach to this
// one, and its records still reach the file.
TEST(RecordLogChild, DISABLED_AClassAlreadyRegisteredLeavesNoCommandWindow)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = Kavio::RecordLoggerClassName;
    ASSERT_TRUE(RegisterClassW(&windowClass));
    Logger().Log(L"kept", L"", 1);
    EXPECT_EQ(FindCommandWindow(GetCurrentProcessId()), nullptr);
    Logger().Flush();
    EXPECT_EQ(Messages(ReadRecordFile(LogPath())), (std::vector<std::wstring>{L"kept"}));
}
TEST(RecordLog, AClassAlreadyRegisteredLeavesNoCommandWindow)
{
    TempFolder folder;
    EXPECT_EQ(RunScenario(folder, "AClassAlreadyRegisteredLeavesNoCommandWindow"), 0);
}

TEST(RecordLogChild, DISABLED_AViewerReceivesEveryRecordFirst)
{
    Logger().SetLevel(2);
    const HWND command = FindCommandWindow(GetCurrentProcessId());
    Viewer viewer(L"collect");
    ASSERT_TRUE(viewer.Attached());
    EXPECT_NE(SendCommand(command, Kavio::LoggerGetViewer, 0), 0);

    Logger().Log(L"one", L"a", 1);
    Logger().Log(L"too deep", L"a", 3);
    Logger().Log(L"two", L"b", 2);
    // Each record reached the viewer as it was built, before the file.
    EXPECT_FALSE(FileExists(LogPath()));
    const std::vector<ViewerCopy> copies = ReadViewerFile(viewer.OutputPath());
    ASSERT_EQ(copies.size(), 2u);
    for (const ViewerCopy& copy : copies) {
        EXPECT_EQ(copy.tag, 1u);
        EXPECT_EQ(copy.sender, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(command)));
    }
    Logger().Flush();
    const std::vector<ReadRecord> written = ReadRecordFile(LogPath());
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(copies[0].bytes, written[0].bytes);
    EXPECT_EQ(copies[1].bytes, written[1].bytes);

    // A viewer that has gone is forgotten at the next record.
    EXPECT_EQ(viewer.Quit(), 0);
    Logger().Log(L"three", L"", 1);
    EXPECT_EQ(SendCommand(command, Kavio::LoggerGetViewer, 0), 0);
}
TEST(RecordLog, AViewerReceivesEveryRecordFirst)
{
    TempFolder folder;
    EXPECT_EQ(RunScenario(folder, "AViewerReceivesEveryRecordFirst"), 0);
}

// A viewer that takes no message holds the host's UI thread for one time-out,
// once: then it is forgotten, and the records go on to the file.
TEST(RecordLogChild, DISABLED_AHungViewerIsForgotten)
{
    Logger().SetLevel(2);
    const HWND command = FindCommandWindow(GetCurrentProcessId());
    Viewer viewer(L"hung");
    ASSERT_TRUE(viewer.Attached());
    const DWORD start = GetTickCount();
    Logger().Log(L"one", L"", 1);
    const DWORD first = GetTickCount() - start;
    EXPECT_EQ(SendCommand(command, Kavio::LoggerGetViewer, 0), 0);
    EXPECT_LT(first, 30000u);
    LogNumbered(0, 20);
    Logger().Flush();
    EXPECT_EQ(ReadRecordFile(LogPath()).size(), 21u);
    EXPECT_EQ(viewer.Quit(), 0);
}
TEST(RecordLog, AHungViewerIsForgotten)
{
    TempFolder folder;
    EXPECT_EQ(RunScenario(folder, "AHungViewerIsForgotten"), 0);
}

TEST(RecordLogChild, DISABLED_AViewerThatLeavesIsForgotten)
{
    Logger().SetLevel(2);
    const HWND command = FindCommandWindow(GetCurrentProcessId());
    Viewer viewer(L"exit");
    ASSERT_TRUE(viewer.Attached());
    EXPECT_EQ(viewer.WaitForExit(), 0);
    Logger().Log(L"one", L"", 1);
    EXPECT_EQ(SendCommand(command, Kavio::LoggerGetViewer, 0), 0);
    Logger().Flush();
    EXPECT_EQ(Messages(ReadRecordFile(LogPath())), (std::vector<std::wstring>{L"one"}));
}
TEST(RecordLog, AViewerThatLeavesIsForgotten)
{
    TempFolder folder;
    EXPECT_EQ(RunScenario(folder, "AViewerThatLeavesIsForgotten"), 0);
}

// The host executable exports "NoKWLog": the file is never written, a viewer
// still receives every record.
TEST(RecordLogChild, DISABLED_WithoutFileOutputOnlyTheViewerReceives)
{
    ASSERT_NE(GetProcAddress(GetModuleHandleW(nullptr), "NoKWLog"), nullptr);
    Logger().Log(L"nobody", L"", 1);
    Viewer viewer(L"collect");
    ASSERT_TRUE(viewer.Attached());
    LogNumbered(0, 1000);
    Logger().Flush();
    EXPECT_EQ(viewer.Quit(), 0);
    EXPECT_EQ(ParseRecords(ReadViewerFile(viewer.OutputPath()).back().bytes)[0].message, L"999");
    EXPECT_EQ(ReadViewerFile(viewer.OutputPath()).size(), 1000u);
    EXPECT_FALSE(FileExists(LogPath()));
}
TEST(RecordLog, WithoutFileOutputOnlyTheViewerReceives)
{
    TempFolder folder;
    EXPECT_EQ(RunScenario(folder, "WithoutFileOutputOnlyTheViewerReceives", L"recordlog_runner_nokwlog.exe"), 0);
    EXPECT_FALSE(FileExists(folder / L"log\\zel_web_log.tlg")) << "not even at exit";
}

// A log that cannot be opened neither holds up the UI thread nor makes the queue
// grow without bound: after a failed write the next try comes a flush count of
// records later, the queue keeps the oldest QueueRecordLimit records, and once
// the file opens again they are written in order.
TEST(RecordLogChild, DISABLED_ALockedLogNeitherStallsNorGrowsTheQueue)
{
    Logger().Log(L"before", L"", 1);
    Logger().Flush();
    FileLock lock(LogPath());
    ASSERT_TRUE(lock.Held());

    const int offered = RecordLogger::QueueRecordLimit + 2500;
    const DWORD start = GetTickCount();
    LogNumbered(0, offered);
    Logger().Flush();
    // Waiting and retrying at every record would take minutes here.
    EXPECT_LT(GetTickCount() - start, 20000u);

    lock.Release();
    // Without Flush: the next due try writes what waits.
    int extra = 0;
    while (ReadRecordFile(LogPath()).size() == 1 && extra < 1000)
        LogNumbered(offered + extra++, 1);
    const std::vector<std::wstring> messages = Messages(ReadRecordFile(LogPath()));
    ASSERT_EQ(messages.size(), 1u + RecordLogger::QueueRecordLimit);
    std::vector<std::wstring> expected{L"before"};
    const std::vector<std::wstring> kept = NumberTexts(0, RecordLogger::QueueRecordLimit);
    expected.insert(expected.end(), kept.begin(), kept.end());
    EXPECT_EQ(messages, expected);

    LogNumbered(100000, 1);
    Logger().Flush();
    EXPECT_EQ(Messages(ReadRecordFile(LogPath())).back(), L"100000");
}
TEST(RecordLog, ALockedLogNeitherStallsNorGrowsTheQueue)
{
    TempFolder folder;
    EXPECT_EQ(RunScenario(folder, "ALockedLogNeitherStallsNorGrowsTheQueue"), 0);
}

// The queue is bounded in bytes as well. While the file opens, records that
// would pass the bound are written early rather than dropped; while it does not,
// the queue keeps what fits.
TEST(RecordLogChild, DISABLED_TheQueueIsBoundedInBytes)
{
    const auto logLarge = [](int from, int count) {
        for (int i = 0; i < count; ++i) {
            const std::wstring message = std::to_wstring(from + i) + L" " + std::wstring(40000, L'.');
            Logger().Log(message.c_str(), L"n", 1);
        }
    };
    const size_t fitting = RecordLogger::QueueByteLimit / 0x10000; // records of 64 KiB
    logLarge(0, 300);
    Logger().Flush();
    EXPECT_EQ(ReadRecordFile(LogPath()).size(), 300u);

    FileLock lock(LogPath());
    ASSERT_TRUE(lock.Held());
    logLarge(300, 300);
    lock.Release();
    Logger().Flush();
    const std::vector<ReadRecord> records = ReadRecordFile(LogPath());
    ASSERT_EQ(records.size(), 300u + fitting);
    EXPECT_EQ(records.back().header.totalSize, 0x10000u);
    EXPECT_EQ(records.back().message.substr(0, 4), std::to_wstring(300 + fitting - 1) + L" ");
}
TEST(RecordLog, TheQueueIsBoundedInBytes)
{
    TempFolder folder;
    EXPECT_EQ(RunScenario(folder, "TheQueueIsBoundedInBytes"), 0);
}

TEST(RecordLogChild, DISABLED_AReadOnlyLogLosesTheAttribute)
{
    CreateDirectoryW((kvltest::ExeDirectory() + L"\\log").c_str(), nullptr);
    { FileLock create(LogPath()); }
    ASSERT_TRUE(SetFileAttributesW(LogPath().c_str(), FILE_ATTRIBUTE_READONLY));
    Logger().Log(L"one", L"", 1);
    Logger().Flush();
    EXPECT_EQ(GetFileAttributesW(LogPath().c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(Messages(ReadRecordFile(LogPath())), (std::vector<std::wstring>{L"one"}));
}
TEST(RecordLog, AReadOnlyLogLosesTheAttribute)
{
    TempFolder folder;
    EXPECT_EQ(RunScenario(folder, "AReadOnlyLogLosesTheAttribute"), 0);
}

TEST(RecordLogChild, DISABLED_QueuedRecordsAreWrittenAtExit)
{
    LogNumbered(0, 5);
    EXPECT_FALSE(FileExists(LogPath()));
}
TEST(RecordLog, QueuedRecordsAreWrittenAtExit)
{
    TempFolder folder;
    EXPECT_EQ(RunScenario(folder, "QueuedRecordsAreWrittenAtExit"), 0);
    EXPECT_EQ(Messages(ReadRecordFile(folder / L"log\\zel_web_log.tlg")), NumberTexts(0, 5));
}

TEST(RecordLogChild, DISABLED_StartAndLogOne)
{
    Logger().Log(L"new", L"", 1);
    Logger().Flush();
}

// A log past the limit when a process makes its logger is rotated: the older
// ".1" becomes ".2", the log ".1", and the new records start a new log.
TEST(RecordLog, RotationAtStartKeepsTwoOlderLogs)
{
    struct Case {
        DWORD size;
        bool rotated;
    };
    const Case cases[] = {{RecordLogger::RotationLimit, false}, {RecordLogger::RotationLimit + 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        TempFolder folder;
        const std::wstring log = folder / L"log\\zel_web_log.tlg";
        folder.Write(L"log\\zel_web_log.tlg.1", "first older");
        folder.Write(L"log\\zel_web_log.tlg.2", "second older");
        WriteFileOfSize(log, c.size, 'L');
        ASSERT_EQ(RunScenario(folder, "StartAndLogOne"), 0);
        if (c.rotated) {
            EXPECT_EQ(ReadFileBytes(log + L".2"), Bytes("first older"));
            EXPECT_EQ(ReadFileBytes(log + L".1").size(), c.size);
            EXPECT_EQ(Messages(ReadRecordFile(log)), (std::vector<std::wstring>{L"new"}));
        } else {
            EXPECT_EQ(ReadFileBytes(log + L".2"), Bytes("second older"));
            EXPECT_EQ(ReadFileBytes(log + L".1"), Bytes("first older"));
            EXPECT_EQ(ReadFileBytes(log).size(), c.size + 168 + 12);
        }
    }
}

// The oldest log cannot be removed (another program holds it): nothing can make
// room, and the live log stays whole; new records go on after it.
TEST(RecordLog, RotationNeverDeletesTheLiveLog)
{
    TempFolder folder;
    const std::wstring log = folder / L"log\\zel_web_log.tlg";
    folder.Write(L"log\\zel_web_log.tlg.1", "first older");
    WriteFileOfSize(log, RecordLogger::RotationLimit + 1, 'L');
    FileLock held(log + L".2");
    ASSERT_TRUE(held.Held());
    ASSERT_EQ(RunScenario(folder, "StartAndLogOne"), 0);
    const std::vector<unsigned char> bytes = ReadFileBytes(log);
    ASSERT_EQ(bytes.size(), RecordLogger::RotationLimit + 1 + 168 + 12);
    EXPECT_EQ(bytes[0], 'L');
    EXPECT_EQ(bytes[RecordLogger::RotationLimit], 'L');
    EXPECT_EQ(ReadFileBytes(log + L".1"), Bytes("first older"));
}
