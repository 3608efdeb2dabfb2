#include "tests/support/Process.h"

#include <windows.h>

#include <vector>

namespace kvltest {

namespace {

std::wstring ExePath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

struct ChildProcess {
    PROCESS_INFORMATION info = {};
    bool started = false;
    ~ChildProcess()
    {
        if (started) {
            CloseHandle(info.hThread);
            CloseHandle(info.hProcess);
        }
    }
};

bool StartChild(const std::string& testName, DWORD flags, ChildProcess& child,
                const std::wstring& program = ExePath(), const std::wstring& currentFolder = L"")
{
    std::wstring command = L"\"" + program + L"\" --gtest_also_run_disabled_tests --gtest_filter=" +
                           std::wstring(testName.begin(), testName.end());
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    child.started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, flags, nullptr,
                                   currentFolder.empty() ? nullptr : currentFolder.c_str(), &startup,
                                   &child.info) != FALSE;
    return child.started;
}

int ExitCodeOf(const ChildProcess& child)
{
    DWORD code = 1;
    WaitForSingleObject(child.info.hProcess, INFINITE);
    GetExitCodeProcess(child.info.hProcess, &code);
    return static_cast<int>(code);
}

} // namespace

std::wstring ExeDirectory()
{
    const std::wstring path = ExePath();
    return path.substr(0, path.find_last_of(L"\\/"));
}

int RunThisTestInChild(const std::string& testName)
{
    ChildProcess child;
    if (!StartChild(testName, 0, child))
        return -1;
    return ExitCodeOf(child);
}

int RunThisTestInChild(const std::string& testName, const std::wstring& program, const std::wstring& currentFolder)
{
    ChildProcess child;
    if (!StartChild(testName, 0, child, program, currentFolder))
        return -1;
    return ExitCodeOf(child);
}

int RunThisTestUnderDebugger(const std::string& testName)
{
    ChildProcess child;
    if (!StartChild(testName, DEBUG_ONLY_THIS_PROCESS, child))
        return -1;
    int breakpoints = 0;
    bool loaderBreakSeen = false;
    for (;;) {
        DEBUG_EVENT event = {};
        if (!WaitForDebugEvent(&event, INFINITE))
            return -1;
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case EXCEPTION_DEBUG_EVENT:
            if (event.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT) {
                // The loader breaks once when a debugger is attached at start.
                if (loaderBreakSeen)
                    ++breakpoints;
                loaderBreakSeen = true;
            } else {
                status = DBG_EXCEPTION_NOT_HANDLED;
            }
            break;
        case CREATE_PROCESS_DEBUG_EVENT:
            if (event.u.CreateProcessInfo.hFile)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile)
                CloseHandle(event.u.LoadDll.hFile);
            break;
        default:
            break;
        }
        const bool exited = event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT;
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
        if (exited)
            break;
    }
    return ExitCodeOf(child) == 0 ? breakpoints : -1;
}

} // namespace kvltest
