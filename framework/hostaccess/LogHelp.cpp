/*
 * Turns a control's log call into one text line for the debugger output, the log file or both. At
 * initialisation a writer takes file handle, lock and size limit from the factory; without a
 * factory its defaults write no file. File lines are stamped and written under that lock, and the
 * factory is asked for a new file when the limit would be passed. Line number, process id and byte
 * count are shared by the module's writers.
 */
#include "framework/hostaccess/LogHelp.h"

#include "framework/hostaccess/WideFormat.h"

#include <cwchar>
#include <ctime>

namespace Kavio {

DWORD TLogHelpBase::s_dwProcessId = 0xFFFFFFFF;
int TLogHelpBase::s_nLineCounter = 0;
DWORD TLogHelpBase::s_dwBytesWritten = 0;

namespace {

// Releases the lock on every way out of the scope, including the early return for a missing file.
class FileLockGuard {
public:
    explicit FileLockGuard(TLogHelpBase& writer) : m_writer(writer) { m_writer.LockFile(); }
    ~FileLockGuard() { m_writer.UnlockFile(); }
    FileLockGuard(const FileLockGuard&) = delete;
    FileLockGuard& operator=(const FileLockGuard&) = delete;

private:
    TLogHelpBase& m_writer;
};

} // namespace

void TLogHelpBase::Initialize(int componentId)
{
    if (s_dwProcessId == 0xFFFFFFFF)
        s_dwProcessId = GetCurrentProcessId();
    m_nDebugOutput = 0;
    m_nFileOutput = 0;
    m_pLogLock = nullptr;
    m_hLogFile = INVALID_HANDLE_VALUE;
    m_szExtra1[0] = L'\0';
    m_szExtra2[0] = L'\0';
    m_dwMaxLogSize = DefaultMaxLogSize;
    // Comes last because the query passes this record to the factory and may return early; the
    // defaults above then stand.
    QueryLogSettings(componentId);
}

void TLogHelpBase::QueryLogSettings(int componentId)
{
    IKavioComponentFactory* factory = GetLogFactory();
    if (!factory)
        return;
    LogFileSettings* settings = nullptr;
    // The file switch can be set while settings stays null; the handle is then still
    // INVALID_HANDLE_VALUE and WriteToFile drops the line.
    factory->QueryLogSettings(L"", componentId, this, &m_nFileOutput, &settings);
    if (!settings)
        return;
    m_pLogLock = settings->pLock;
    m_hLogFile = settings->hFile;
    m_dwMaxLogSize = settings->dwMaxSize;
}

IKavioComponentFactory* TLogHelpBase::GetLogFactory()
{
    HMODULE module = GetModuleHandleW(L"KavFact.dll");
    return module ? CreateLogFactory(module, CID_COMPONENT_FACTORY) : nullptr;
}

IKavioComponentFactory* TLogHelpBase::CreateLogFactory(HMODULE module, int componentId)
{
    FARPROC found = GetProcAddress(module, "CreateComponent");
    if (!found) {
        OutputDebugStringW(L"Can't find CreateComponent() in KavFact.dll or KavFact.dll is missed\n");
        return nullptr;
    }
    auto create = reinterpret_cast<FactoryCreateComponentProc>(reinterpret_cast<void*>(found));
    IKavioComponentFactory* factory = create(componentId, 0);
    if (!factory)
        OutputDebugStringW(L"Invoke CreateComponent() in KavFact.dll return null.\n");
    return factory;
}

void TLogHelpBase::Output(int toDebugger, int toFile, int componentId, const wchar_t* level,
                          const wchar_t* format, va_list args)
{
    if (!toDebugger && !toFile)
        return;
    // A va_list can be walked only once, so the line is formatted one time for both outputs.
    wchar_t line[LogLineCapacity] = {};
    FormatLine(line, LogLineCapacity, componentId, level, format, args);
    if (toDebugger)
        OutputDebugStringW(line);
    if (toFile)
        WriteToFile(line);
}

wchar_t* TLogHelpBase::FormatLine(wchar_t* out, int size, int componentId, const wchar_t* level,
                                  const wchar_t* format, va_list args)
{
    // The caller's format is copied into the pattern unchanged: it is a constant
    // of the caller's, and outside text only ever arrives as an argument.
    wchar_t pattern[LogPatternCapacity] = {};
    // Thread 12, component 5, level Error and format "code %d" give the pattern
    // "[T12][M5][Error]code %d" plus a line feed; args fill the %d in the second pass.
    FormatWide(pattern, LogPatternCapacity, L"[T%u][M%d][%ls]%ls\n",
               static_cast<unsigned>(GetCurrentThreadId()), componentId, level ? level : L"",
               format ? format : L"");
    FormatWideV(out, size < LogLineCapacity ? size : LogLineCapacity, pattern, args);
    return out;
}

void TLogHelpBase::WriteToFile(const wchar_t* line)
{
    wchar_t failure[LogLineCapacity] = {};
    {
        FileLockGuard lock(*this);
        if (m_hLogFile == INVALID_HANDLE_VALUE)
            return;
        LARGE_INTEGER distance = {};
        if (!SetFilePointerEx(m_hLogFile, distance, nullptr, FILE_END)) {
            DWORD error = GetLastError();
            if (error != 0)
                FormatWide(failure, LogLineCapacity,
                           L"Set log file pointer at end fail , error id = %d !\n",
                           static_cast<int>(error));
        }
        if (!failure[0]) {
            wchar_t stamped[LogLineCapacity] = {};
            StampLine(line, stamped);
            // The terminator is not counted, so none reaches the file. At the default limit of
            // 41,943,040 bytes a 200-byte line still fits after 41,942,840 bytes, because the sum
            // only equals the limit; two bytes more and the file is renewed first.
            DWORD bytes = static_cast<DWORD>(wcslen(stamped) * sizeof(wchar_t));
            // Compared in 64 bits so that a limit near 4 GiB cannot wrap the sum.
            if (static_cast<unsigned long long>(s_dwBytesWritten) + bytes > m_dwMaxLogSize) {
                if (IKavioComponentFactory* factory = GetLogFactory()) {
                    // If INVALID_HANDLE_VALUE comes back, the count still restarts, this line is
                    // dropped and later calls of this writer return early.
                    m_hLogFile = factory->RenewLogFile();
                    s_dwBytesWritten = 0;
                }
            }
            DWORD written = 0;
            if (m_hLogFile == INVALID_HANDLE_VALUE
                || !WriteFile(m_hLogFile, stamped, bytes, &written, nullptr))
                written = 0;
            s_dwBytesWritten += written;
        }
    }
    // The debugger output is written outside the file lock.
    if (failure[0])
        OutputDebugStringW(failure);
}

void TLogHelpBase::StampLine(const wchar_t* line, wchar_t* out)
{
    std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_s(&local, &now);
    // Counter 7, process 1234 and 09:05:03 local time give "7", tab, "09:05:03", tab, "[P1234]"
    // before the text.
    FormatWide(out, LogLineCapacity, L"%d\t%02d:%02d:%02d\t[P%u]%ls", s_nLineCounter, local.tm_hour,
               local.tm_min, local.tm_sec, static_cast<unsigned>(s_dwProcessId), line ? line : L"");
    ++s_nLineCounter;
}

void TLogHelpBase::LockFile()
{
    // The pointer is set only during initialisation, so this test and the one in UnlockFile agree
    // and the calls stay paired.
    if (m_pLogLock)
        EnterCriticalSection(m_pLogLock);
}

void TLogHelpBase::UnlockFile()
{
    if (m_pLogLock)
        LeaveCriticalSection(m_pLogLock);
}

} // namespace Kavio
