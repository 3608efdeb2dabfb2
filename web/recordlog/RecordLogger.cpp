#include "web/recordlog/RecordLogger.h"

#include "framework/hostaccess/FactoryLocation.h"
#include "framework/hostaccess/WideFormat.h"

#include <cstring>
#include <cwctype>
#include <new>
#include <string>

namespace Kavio {
namespace {

constexpr size_t HeaderSize = sizeof(LogRecordHeader);
// The scope's zero, the tag, the message and their zeros must end at or before
// the last even offset a 16-bit field reaches (the data starts there).
constexpr size_t MaxTextUnits = (0xFFFE - HeaderSize) / 2 - 3;
constexpr size_t MaxRecordSize = 0x10000;
static_assert(HeaderSize + 2 * (MaxTextUnits + 3) <= 0xFFFE, "every offset fits 16 bits");
static_assert(MaxRecordSize <= RecordLogger::StagingSize, "a record always fits the staging buffer");

constexpr uint64_t UnixEpochAsFileTime = 116444736000000000ull;

uint64_t ToUInt64(const FILETIME& time)
{
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

int64_t UnixTimeNow()
{
    FILETIME now = {};
    GetSystemTimeAsFileTime(&now);
    return static_cast<int64_t>((ToUInt64(now) - UnixEpochAsFileTime) / 10000000ull);
}

// GetTickCount at the moment the process started.
DWORD ProcessStartTick()
{
    const DWORD tick = GetTickCount();
    FILETIME created = {}, exited = {}, kernel = {}, user = {}, now = {};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return tick;
    GetSystemTimeAsFileTime(&now);
    const uint64_t from = ToUInt64(created), to = ToUInt64(now);
    return to > from ? tick - static_cast<DWORD>((to - from) / 10000) : tick;
}

struct TextSpan {
    const wchar_t* begin;
    size_t length;
};

TextSpan Trimmed(const wchar_t* text)
{
    const wchar_t* end = text + std::wcslen(text);
    while (text < end && std::iswspace(*text))
        ++text;
    while (end > text && std::iswspace(end[-1]))
        --end;
    return {text, static_cast<size_t>(end - text)};
}

// Cuts to at most room units, never between the halves of a surrogate pair.
void CutTo(TextSpan& text, size_t room)
{
    if (text.length <= room)
        return;
    text.length = room;
    if (room > 0 && text.begin[room - 1] >= 0xD800 && text.begin[room - 1] <= 0xDBFF)
        --text.length;
}

// Stores text and its terminating zero, scrambled; answers the units written.
size_t StoreScrambled(wchar_t* out, const TextSpan& text)
{
    for (size_t i = 0; i < text.length; ++i)
        out[i] = ScrambleUnit(text.begin[i], i);
    out[text.length] = ScrambleUnit(L'\0', text.length);
    return text.length + 1;
}

void FormatModuleBase(const void* caller, wchar_t (&out)[20])
{
    MEMORY_BASIC_INFORMATION info = {};
    if (caller && VirtualQuery(caller, &info, sizeof(info)) != 0 && info.AllocationBase)
        FormatWide(out, 20, L"0x%X", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(info.AllocationBase)));
}

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    operator HANDLE() const { return m_handle; }

private:
    HANDLE m_handle;
};

void WriteAll(HANDLE file, const unsigned char* bytes, size_t size)
{
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr) || written == 0)
            return;
        bytes += written;
        size -= written;
    }
}

const LogRecordHeader& HeaderOf(const std::unique_ptr<unsigned char[]>& record)
{
    return *reinterpret_cast<const LogRecordHeader*>(record.get());
}

} // namespace

RecordLogger* RecordLogger::Instance()
{
    static RecordLogger logger;
    return &logger;
}

int RecordLogger::MapHostLevel(int hostLevel)
{
    switch (hostLevel) {
    case 0:
    case 1:
    case 2:
        return 3;
    case 3:
    case 4:
        return 4;
    default:
        return 2;
    }
}

RecordLogger::RecordLogger()
{
    CreateCommandWindow();
    SetPath();
}

RecordLogger::~RecordLogger()
{
    if (m_commandWindow)
        DestroyWindow(m_commandWindow);
    Locked locked(m_queueLock);
    WriteQueued();
}

void RecordLogger::SetLevel(int level)
{
    m_levelThreshold = level;
}

void RecordLogger::Flush()
{
    Locked locked(m_queueLock);
    WriteQueued();
}

// Not inlined: the caller's return address names the module that logs.
__attribute__((noinline)) void RecordLogger::Log(const wchar_t* text, const wchar_t* tag, int level)
{
    const Capture capture = CaptureNow(level, __builtin_return_address(0));
    if (m_fileOutputOff && !m_viewer)
        return;
    if (m_levelThreshold < 0 || level > m_levelThreshold)
        return;
    try {
        Record record = BuildRecord(capture, text ? text : L"", tag ? tag : L"");
        if (record)
            Enqueue(std::move(record));
    } catch (const std::bad_alloc&) {
        // The queue could not grow: this record is dropped.
    }
}

RecordLogger::Capture RecordLogger::CaptureNow(int level, const void* caller)
{
    Capture capture = {level, GetCurrentThreadId(), GetTickCount(), UnixTimeNow(), 0, caller};
    if (level >= 4) {
        LARGE_INTEGER counter = {};
        QueryPerformanceCounter(&counter);
        capture.performanceCounter = counter.QuadPart;
    }
    return capture;
}

RecordLogger::Record RecordLogger::BuildRecord(const Capture& capture, const wchar_t* text, const wchar_t* tag)
{
    TextSpan tagText = Trimmed(tag);
    TextSpan message = Trimmed(text);
    CutTo(tagText, MaxTextUnits);
    CutTo(message, MaxTextUnits - tagText.length);

    const size_t variable = (2 * (tagText.length + message.length) + 6 + 3) & ~size_t(3);
    const size_t total = HeaderSize + variable;
    Record record(new (std::nothrow) unsigned char[total]());
    if (!record)
        return record;

    LogRecordHeader* header = new (record.get()) LogRecordHeader{};
    header->totalSize = static_cast<uint32_t>(total);
    header->level = capture.level;
    header->threadId = capture.threadId;
    header->tick = capture.tick;
    header->time = capture.time;
    header->performanceCounter = capture.performanceCounter;
    header->scopeOffset = static_cast<uint16_t>(HeaderSize);

    wchar_t* units = reinterpret_cast<wchar_t*>(record.get() + HeaderSize);
    size_t at = 1; // the empty scope text's zero
    header->tagOffset = static_cast<uint16_t>(HeaderSize + 2 * at);
    at += StoreScrambled(units + at, tagText);
    header->messageOffset = static_cast<uint16_t>(HeaderSize + 2 * at);
    at += StoreScrambled(units + at, message);
    header->dataOffset = static_cast<uint16_t>(HeaderSize + 2 * at);

    if (capture.level < 4)
        FormatModuleBase(capture.caller, header->moduleBase);
    return record;
}

void RecordLogger::Enqueue(Record record)
{
    LogRecordHeader& header = *reinterpret_cast<LogRecordHeader*>(record.get());
    header.processId = m_processId;
    header.processKey = m_processKey;
    header.processStartTick = m_processStartTick;
    SendToViewer(header);
    if (m_fileOutputOff)
        return;

    Locked locked(m_queueLock);
    if (m_writeFailing)
        ++m_offeredSinceFailure;
    const size_t size = header.totalSize;
    if (WouldOverflow(size) && MayWrite())
        WriteQueued();
    if (!WouldOverflow(size)) {
        m_queue.push_back(std::move(record));
        m_queuedBytes += size;
    }
    const bool due = !m_buffered || (m_flushByCount && m_queue.size() >= m_flushCount);
    if (due && MayWrite())
        WriteQueued();
}

void RecordLogger::SendToViewer(const LogRecordHeader& record)
{
    const HWND viewer = m_viewer;
    if (!viewer)
        return;
    // A viewer that has gone, or does not take the record in time, is forgotten
    // (unless it was replaced meanwhile): the host's UI thread must not wait on
    // it at every record.
    bool delivered = false;
    if (IsWindow(viewer)) {
        COPYDATASTRUCT data = {ViewerRecordTag, record.totalSize, const_cast<LogRecordHeader*>(&record)};
        DWORD_PTR answer = 0;
        delivered = SendMessageTimeoutW(viewer, WM_COPYDATA, reinterpret_cast<WPARAM>(m_commandWindow),
                                        reinterpret_cast<LPARAM>(&data), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                                        ViewerSendTimeoutMs, &answer)
            != 0;
    }
    if (!delivered && m_viewer == viewer)
        m_viewer = nullptr;
}

bool RecordLogger::WouldOverflow(size_t size) const
{
    return m_queue.size() >= QueueRecordLimit || m_queuedBytes + size > QueueByteLimit;
}

bool RecordLogger::MayWrite() const
{
    return !m_writeFailing || m_offeredSinceFailure >= m_flushCount;
}

void RecordLogger::WriteQueued()
{
    if (m_queue.empty())
        return;
    FileHandle file(OpenLogFile());
    if (file == INVALID_HANDLE_VALUE) {
        m_writeFailing = true;
        m_offeredSinceFailure = 0;
        return;
    }
    m_writeFailing = false;

    LARGE_INTEGER zero = {};
    SetFilePointerEx(file, zero, nullptr, FILE_END);
    // Without the staging buffer the records go one by one.
    std::unique_ptr<unsigned char[]> staging(new (std::nothrow) unsigned char[StagingSize]);
    size_t used = 0;
    for (const Record& record : m_queue) {
        const size_t size = HeaderOf(record).totalSize;
        if (!staging) {
            WriteAll(file, record.get(), size);
            continue;
        }
        if (used + size > StagingSize) {
            WriteAll(file, staging.get(), used);
            used = 0;
        }
        std::memcpy(staging.get() + used, record.get(), size);
        used += size;
    }
    WriteAll(file, staging.get(), used);
    m_queue.clear();
    m_queuedBytes = 0;
}

HANDLE RecordLogger::OpenLogFile()
{
    // A read-only log loses the attribute at its first write.
    const DWORD attributes = GetFileAttributesW(m_filePath);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        const DWORD writable = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
        SetFileAttributesW(m_filePath, writable ? writable : FILE_ATTRIBUTE_NORMAL);
    }
    return CreateFileW(m_filePath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

void RecordLogger::SetPath()
{
    m_processId = GetCurrentProcessId();
    m_processKey = m_processId ? m_processId : 1;
    m_processStartTick = ProcessStartTick();

    // A path that does not fit is not cut: no file rather than a wrong one.
    wchar_t folder[PathCapacity] = {};
    const wchar_t* exeFolder = GetExeDirectory();
    if (!*exeFolder || !JoinPath(exeFolder, RecordLogFolder, folder, PathCapacity)
        || !JoinPath(folder, RecordLogFileName, m_filePath, PathCapacity)) {
        m_filePath[0] = L'\0';
        m_fileOutputOff = true;
        return;
    }
    CreateDirectoryW(folder, nullptr);
    if (GetProcAddress(GetModuleHandleW(nullptr), "NoKWLog")) {
        m_fileOutputOff = true;
        return;
    }
    RotateFile();
}

void RecordLogger::RotateFile()
{
    WIN32_FILE_ATTRIBUTE_DATA info = {};
    if (!GetFileAttributesExW(m_filePath, GetFileExInfoStandard, &info))
        return;
    if (info.nFileSizeHigh == 0 && info.nFileSizeLow <= RotationLimit)
        return;
    const std::wstring file = m_filePath;
    const std::wstring first = file + L".1";
    const std::wstring second = file + L".2";
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (DeleteFileW(second.c_str()) || GetFileAttributesW(second.c_str()) == INVALID_FILE_ATTRIBUTES)
            break;
        if (attempt < 2)
            Sleep(40);
    }
    MoveFileW(first.c_str(), second.c_str());
    // Where the older logs could not make room, the live log stays as it is and
    // is rotated at a later start; it is never deleted.
    MoveFileW(file.c_str(), first.c_str());
}

void RecordLogger::CreateCommandWindow()
{
    const HINSTANCE executable = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof(existing);
    // Another logger of the process has the class: the viewer protocol is its.
    if (GetClassInfoExW(executable, RecordLoggerClassName, &existing))
        return;
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &RecordLogger::CommandWindowProc;
    windowClass.hInstance = executable;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = RecordLoggerClassName;
    if (!RegisterClassExW(&windowClass))
        return;
    m_commandWindow = CreateWindowExW(0, RecordLoggerClassName, RecordLoggerWindowTitle, 0, 0, 0, 100, 100,
                                      HWND_MESSAGE, nullptr, executable, this);
    if (m_commandWindow)
        ShowWindow(m_commandWindow, SW_HIDE);
}

LRESULT CALLBACK RecordLogger::CommandWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    } else if (message == RecordLoggerCommandMessage) {
        if (auto* logger = reinterpret_cast<RecordLogger*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            return logger->OnCommand(wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT RecordLogger::OnCommand(WPARAM command, LPARAM value)
{
    switch (command) {
    case LoggerSetViewer:
        m_viewer = reinterpret_cast<HWND>(value);
        return 1;
    case LoggerGetViewer:
        return reinterpret_cast<LRESULT>(m_viewer);
    case LoggerSetLevel:
        m_levelThreshold = static_cast<int>(value);
        return 1;
    case LoggerGetLevel:
        return m_levelThreshold;
    case LoggerSetBuffered:
        m_buffered = value != 0;
        return 1;
    case LoggerGetBuffered:
        return m_buffered ? 1 : 0;
    default:
        return 1;
    }
}

} // namespace Kavio
