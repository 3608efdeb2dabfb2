#include "tests/recordlog/Harness.h"

#include "tests/support/Process.h"
#include "web/recordlog/RecordLogFormat.h"

namespace recordtest {

std::wstring LogPath()
{
    return kvltest::ExeDirectory() + L"\\log\\zel_web_log.tlg";
}

int RunScenario(const hostaccesstest::TempFolder& folder, const std::string& scenario, const std::wstring& program)
{
    const std::wstring here = kvltest::ExeDirectory();
    if (!folder.CopyHere(here + L"\\" + program, program)
        || !folder.CopyHere(here + L"\\recordlog_viewer.exe", L"recordlog_viewer.exe"))
        return -1;
    return hostaccesstest::RunTestProgram(folder / program, "RecordLogChild.DISABLED_" + scenario);
}

HWND FindCommandWindow(DWORD processId)
{
    for (HWND window = nullptr;;) {
        window = FindWindowExW(HWND_MESSAGE, window, Kavio::RecordLoggerClassName, nullptr);
        if (!window)
            return nullptr;
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId)
            return window;
    }
}

LRESULT SendCommand(HWND window, WPARAM command, LPARAM value)
{
    return SendMessageW(window, Kavio::RecordLoggerCommandMessage, command, value);
}

bool PumpUntil(HANDLE event, DWORD timeoutMs, HANDLE orElse)
{
    const HANDLE handles[] = {event, orElse};
    const DWORD count = orElse ? 2 : 1;
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        const DWORD woken = MsgWaitForMultipleObjects(count, handles, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0)
            return true;
        if (woken < WAIT_OBJECT_0 + count)
            return false;
    }
}

Viewer::Viewer(const wchar_t* mode)
{
    const std::wstring id = std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(GetTickCount());
    const std::wstring readyName = L"kvl_viewer_ready_" + id;
    const std::wstring quitName = L"kvl_viewer_quit_" + id;
    m_output = kvltest::ExeDirectory() + L"\\viewer_" + id + L".bin";
    m_ready = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    m_quit = CreateEventW(nullptr, TRUE, FALSE, quitName.c_str());
    std::wstring command = L"\"" + kvltest::ExeDirectory() + L"\\recordlog_viewer.exe\" " + mode + L" "
        + std::to_wstring(GetCurrentProcessId()) + L" \"" + m_output + L"\" " + readyName + L" " + quitName;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    if (!m_ready || !m_quit
        || !CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_process))
        return;
    m_attached = PumpUntil(m_ready, 30000, m_process.hProcess);
}

Viewer::~Viewer()
{
    if (m_process.hProcess) {
        Quit();
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    if (m_ready)
        CloseHandle(m_ready);
    if (m_quit)
        CloseHandle(m_quit);
}

int Viewer::Quit()
{
    if (m_quit)
        SetEvent(m_quit);
    return WaitForExit();
}

int Viewer::WaitForExit()
{
    if (!m_process.hProcess)
        return -1;
    // The viewer may be sending to this thread as it leaves.
    PumpUntil(m_process.hProcess, 30000);
    DWORD code = 1;
    GetExitCodeProcess(m_process.hProcess, &code);
    return static_cast<int>(code);
}

} // namespace recordtest
