// The record logger's rule on page records: records wait in memory and reach
// the file in batches of the flush count (1000) through one open of the file
// per batch, and a record is one allocation holding its header and texts. The
// program logs seeded page records (a tag of 3 to 8 characters, a message of 4
// to 200, mixed ASCII and CJK, level 2) into the log beside it, counts the
// files it opens (at its import of kernel32!CreateFileW) and its allocations
// (a replaced global operator new), and times records per second, the closing
// flush included. A second run turns buffering off through the command window,
// as a viewer may: every record is then written at once.
//
// The platform's peers write the same records (the bytes the logger wrote,
// read back) into a file of their own: opening, appending and closing the file
// for each record (CreateFileW, WriteFile, CloseHandle), and one FILE* held
// open with an fwrite per record. Their time is the writing alone; the
// logger's includes building the records.
//
// The records this program adds to the log are cut off again at its end.
#include "web/recordlog/RecordLogger.h"

#include "bench/ImportHook.h"
#include "bench/Measure.h"
#include "web/recordlog/RecordLogFormat.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 20000;
constexpr int kUnbufferedRecords = 2000;
constexpr int kLevel = 2;

long g_allocations = 0;
long g_opens = 0;

void* CountedAllocation(size_t size) noexcept
{
    ++g_allocations;
    return std::malloc(size ? size : 1);
}

using CreateFileFn = HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
CreateFileFn g_createFile = nullptr;

HANDLE WINAPI CountedCreateFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE templateFile)
{
    ++g_opens;
    return g_createFile(path, access, share, security, disposition, flags, templateFile);
}

} // namespace

void* operator new(size_t size)
{
    if (void* block = CountedAllocation(size))
        return block;
    throw std::bad_alloc();
}

void* operator new[](size_t size)
{
    if (void* block = CountedAllocation(size))
        return block;
    throw std::bad_alloc();
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocation(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocation(size);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

namespace {

using Bench::Clock;

struct PageRecord {
    std::wstring tag;
    std::wstring message;
};

std::vector<PageRecord> SeededRecords(int count)
{
    static const wchar_t* const words[] = {L"load", L"click", L"user.profile", L"retCode=0", L"\u767B\u5F55",
                                           L"\u652F\u4ED8\u6210\u529F", L"seq_num", L"12345", L"http://img.test/a.png",
                                           L"\u5F20\u4E09"};
    uint32_t state = 20240601;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    std::vector<PageRecord> records(static_cast<size_t>(count));
    for (PageRecord& record : records) {
        record.tag.assign(3 + next() % 6, static_cast<wchar_t>(L'a' + next() % 26));
        const size_t length = 4 + next() % 197;
        while (record.message.size() < length)
            record.message += std::wstring(words[next() % 10]) + L" ";
        record.message.resize(length);
        record.message.back() = L'.';
    }
    return records;
}

struct Counts {
    double microseconds;
    long opens;
    long allocations;
};

template <typename Work> Counts Measure(Work work)
{
    const long opens = g_opens, allocations = g_allocations;
    const Clock clock;
    work();
    return {clock.Microseconds(), g_opens - opens, g_allocations - allocations};
}

LONGLONG FileSize(const wchar_t* path)
{
    WIN32_FILE_ATTRIBUTE_DATA info = {};
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &info))
        return 0;
    return (static_cast<LONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

std::vector<unsigned char> ReadRange(const wchar_t* path, LONGLONG from, LONGLONG to)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(to - from));
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    LARGE_INTEGER start = {};
    start.QuadPart = from;
    DWORD read = 0;
    const bool whole = SetFilePointerEx(file, start, nullptr, FILE_BEGIN)
        && ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
    CloseHandle(file);
    return whole ? bytes : std::vector<unsigned char>();
}

// Cuts the file back to size; a file that was not there is deleted again.
void RestoreLog(const wchar_t* path, bool existed, LONGLONG size)
{
    if (!existed) {
        DeleteFileW(path);
        return;
    }
    HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER end = {};
    end.QuadPart = size;
    if (SetFilePointerEx(file, end, nullptr, FILE_BEGIN))
        SetEndOfFile(file);
    CloseHandle(file);
}

struct Span {
    size_t offset;
    size_t size;
};

// The records in bytes; empty when they do not chain up to the end.
std::vector<Span> SplitRecords(const std::vector<unsigned char>& bytes)
{
    std::vector<Span> records;
    for (size_t at = 0; at < bytes.size();) {
        if (bytes.size() - at < sizeof(Kavio::LogRecordHeader))
            return {};
        const auto& header = *reinterpret_cast<const Kavio::LogRecordHeader*>(bytes.data() + at);
        if (header.totalSize < sizeof(Kavio::LogRecordHeader) || header.totalSize > bytes.size() - at)
            return {};
        records.push_back({at, header.totalSize});
        at += header.totalSize;
    }
    return records;
}

// The peers, each writing the records into the file at path.
void OpenWriteCloseEach(const std::wstring& path, const std::vector<unsigned char>& bytes, const std::vector<Span>& records)
{
    for (const Span& record : records) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        LARGE_INTEGER zero = {};
        SetFilePointerEx(file, zero, nullptr, FILE_END);
        DWORD written = 0;
        WriteFile(file, bytes.data() + record.offset, static_cast<DWORD>(record.size), &written, nullptr);
        CloseHandle(file);
    }
}

void AppendThroughStream(const std::wstring& path, const std::vector<unsigned char>& bytes,
                         const std::vector<Span>& records)
{
    FILE* file = _wfopen(path.c_str(), L"ab");
    if (!file)
        return;
    // The C library opens the file through its own import, not this program's.
    ++g_opens;
    for (const Span& record : records)
        std::fwrite(bytes.data() + record.offset, 1, record.size, file);
    std::fclose(file);
}

void LogAll(const std::vector<PageRecord>& records, int count)
{
    Kavio::RecordLogger* logger = Kavio::RecordLogger::Instance();
    for (int i = 0; i < count; ++i)
        logger->Log(records[static_cast<size_t>(i)].message.c_str(), records[static_cast<size_t>(i)].tag.c_str(),
                    kLevel);
    logger->Flush();
}

struct Row {
    const char* name;
    int records;
    Counts counts;
    bool allocationsCounted;
};

void PrintRow(const Row& row)
{
    const double perRecord = row.counts.microseconds / row.records;
    char allocations[32] = "-";
    if (row.allocationsCounted)
        std::snprintf(allocations, sizeof allocations, "%.4f",
                      static_cast<double>(row.counts.allocations) / row.records);
    std::printf("%-46s %8d %10.2f %12.0f %11.2f %14s\n", row.name, row.records, perRecord, 1e6 / perRecord,
                1000.0 * row.counts.opens / row.records, allocations);
}

} // namespace

int wmain()
{
    if (!Bench::HookImport("kernel32.dll", "CreateFileW", reinterpret_cast<void*>(&CountedCreateFile),
                           reinterpret_cast<void**>(&g_createFile))) {
        std::printf("record_log_bench: the program does not import CreateFileW\n");
        return 1;
    }
    wchar_t exe[MAX_PATH] = {};
    const DWORD exeLength = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    if (exeLength == 0 || exeLength >= MAX_PATH) {
        std::printf("record_log_bench: the program's path is unknown\n");
        return 1;
    }
    std::wstring logPath(exe);
    logPath.resize(logPath.find_last_of(L'\\') + 1);
    logPath += std::wstring(Kavio::RecordLogFolder) + L"\\" + Kavio::RecordLogFileName;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring peerPath = std::wstring(temp) + L"record_log_bench_peer.tlg";

    const std::vector<PageRecord> records = SeededRecords(kRecords);
    Kavio::RecordLogger* logger = Kavio::RecordLogger::Instance();
    logger->SetLevel(kLevel);
    const bool logExisted = GetFileAttributesW(logPath.c_str()) != INVALID_FILE_ATTRIBUTES;
    const LONGLONG sizeAtStart = FileSize(logPath.c_str());
    // One batch first: the logger's command window and its queue's capacity.
    LogAll(records, Kavio::RecordLogger::DefaultFlushCount);

    std::vector<Row> rows;
    const LONGLONG before = FileSize(logPath.c_str());
    rows.push_back({"logger, batches of the flush count", kRecords, Measure([&] { LogAll(records, kRecords); }),
                    true});
    const std::vector<unsigned char> written = ReadRange(logPath.c_str(), before, FileSize(logPath.c_str()));
    const std::vector<Span> spans = SplitRecords(written);
    if (spans.size() != static_cast<size_t>(kRecords)) {
        std::printf("record_log_bench: %u of %d records reached the log\n", static_cast<unsigned>(spans.size()),
                    kRecords);
        RestoreLog(logPath.c_str(), logExisted, sizeAtStart);
        return 1;
    }

    const HWND commandWindow = FindWindowExW(HWND_MESSAGE, nullptr, Kavio::RecordLoggerClassName, nullptr);
    if (commandWindow) {
        SendMessageW(commandWindow, Kavio::RecordLoggerCommandMessage, Kavio::LoggerSetBuffered, 0);
        rows.push_back({"logger, buffering off", kUnbufferedRecords,
                        Measure([&] { LogAll(records, kUnbufferedRecords); }), true});
        SendMessageW(commandWindow, Kavio::RecordLoggerCommandMessage, Kavio::LoggerSetBuffered, 1);
    }

    bool peersWroteAll = true;
    const auto peerRow = [&](const char* name, void (*write)(const std::wstring&, const std::vector<unsigned char>&,
                                                              const std::vector<Span>&)) {
        DeleteFileW(peerPath.c_str());
        rows.push_back({name, kRecords, Measure([&] { write(peerPath, written, spans); }), false});
        peersWroteAll = peersWroteAll && FileSize(peerPath.c_str()) == static_cast<LONGLONG>(written.size());
        DeleteFileW(peerPath.c_str());
    };
    peerRow("peer: CreateFileW, WriteFile, CloseHandle each", &OpenWriteCloseEach);
    peerRow("peer: one FILE*, fwrite each", &AppendThroughStream);
    RestoreLog(logPath.c_str(), logExisted, sizeAtStart);

    std::printf("record_log_bench: page records of level %d, tags of 3-8 and messages of 4-200 characters "
                "(seeded), %u bytes per record on average\n",
                kLevel, static_cast<unsigned>(written.size() / spans.size()));
    std::printf("%-46s %8s %10s %12s %11s %14s\n", "work", "records", "us/record", "records/s", "opens/1000",
                "allocs/record");
    for (const Row& row : rows)
        PrintRow(row);

    const Row& batches = rows.front();
    const double perRecord = batches.counts.microseconds / batches.records;
    std::printf("\nratios (us/record):\n");
    for (const Row& row : rows) {
        if (&row == &batches)
            continue;
        std::printf("  logger in batches against %-46s %8.3f\n", row.name,
                    perRecord / (row.counts.microseconds / row.records));
    }
    const double opensPerThousand = 1000.0 * batches.counts.opens / batches.records;
    // Each write takes its staging buffer: one allocation per open.
    const double allocationsBesideWrites =
        static_cast<double>(batches.counts.allocations - batches.counts.opens) / batches.records;
    std::printf("\nthe rule, in batches of %u:\n", static_cast<unsigned>(Kavio::RecordLogger::DefaultFlushCount));
    std::printf("  %-52s %8.4f   target 1   %s\n", "file opens per 1000 records", opensPerThousand,
                opensPerThousand <= 1.0 ? "met" : "MISSED");
    std::printf("  %-52s %8.4f\n", "allocations per record, the writes' buffers included",
                static_cast<double>(batches.counts.allocations) / batches.records);
    std::printf("  %-52s %8.4f   target 1   %s\n", "allocations per record, the writes' buffers aside",
                allocationsBesideWrites, allocationsBesideWrites <= 1.0 ? "met" : "MISSED");
    if (!commandWindow)
        std::printf("record_log_bench: no command window: buffering could not be turned off\n");
    if (!peersWroteAll)
        std::printf("record_log_bench: a peer did not write every record\n");
    return commandWindow && peersWroteAll && opensPerThousand <= 1.0 && allocationsBesideWrites <= 1.0 ? 0 : 1;
}
