// What the record-log scenarios share. The logger is one per process and finds
// its file beside the executable, so each scenario runs as a child: a copy of
// this program (and of the viewer) in a fresh folder of its own, running one
// disabled test of the suite RecordLogChild.
#pragma once

#include "tests/hostaccess/TempFolder.h"

#include <windows.h>

#include <string>

namespace recordtest {

// The log file of the running program: <its folder>\log\zel_web_log.tlg.
std::wstring LogPath();

// Copies `program` (a file beside this one) and the viewer into folder and runs
// "RecordLogChild.DISABLED_<scenario>" there; answers its exit code.
int RunScenario(const hostaccesstest::TempFolder& folder, const std::string& scenario,
                const std::wstring& program = L"recordlog_runner.exe");

// The command window of the logger in process id, found by its class.
HWND FindCommandWindow(DWORD processId);
LRESULT SendCommand(HWND window, WPARAM command, LPARAM value);

// Takes this thread's messages (a viewer attaching is one) until event is set;
// false after timeoutMs, or when `orElse` (if given) is set first.
bool PumpUntil(HANDLE event, DWORD timeoutMs, HANDLE orElse = nullptr);

// A viewer process attached to this process's logger.
class Viewer {
public:
    // mode: "collect", "hung" or "exit"; waits (pumping) until it has attached.
    explicit Viewer(const wchar_t* mode);
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    bool Attached() const { return m_attached; }
    const std::wstring& OutputPath() const { return m_output; }
    // Lets it go and waits for it to leave; answers its exit code.
    int Quit();
    int WaitForExit();

private:
    std::wstring m_output;
    HANDLE m_ready = nullptr;
    HANDLE m_quit = nullptr;
    PROCESS_INFORMATION m_process = {};
    bool m_attached = false;
};

} // namespace recordtest
