// The render process of one browser: "zel_render.exe" started from the
// delegate's render path with the page window on its command line
//     "<path>" --browser=<id> --parent=<page window> --ready=<event handle>
// It makes its window ("ZelRenderWindow", a child of the page window that
// fills it), signals the inherited event and runs until its window goes.
// While it runs, its end is watched: an end that nobody asked for (a crash,
// TerminateProcess from outside) is posted to the page window as
// kRenderGoneMessage. A test may have the render window made in the host's
// own thread instead (TridentSetRenderInProcess), to see what the host does
// with a render window of its own process.
#pragma once

#include <windows.h>

#include <string>

namespace ZRTrident {

constexpr UINT kRenderGoneMessage = WM_APP + 2;
constexpr wchar_t kRenderWindowClass[] = L"ZelRenderWindow";

class RenderProcess {
public:
    RenderProcess() = default;
    ~RenderProcess() { Stop(); }
    RenderProcess(const RenderProcess&) = delete;
    RenderProcess& operator=(const RenderProcess&) = delete;

    // Starts the process (or the in-process window) for page and waits until
    // its window exists. False when it cannot: the reason is in `error`.
    // commandLine receives what was run.
    bool Start(const std::wstring& path, HWND page, int browserId, bool inProcess, std::wstring& commandLine,
               std::wstring& error);
    // Ends it on request (no kRenderGoneMessage follows).
    void Stop();
    // Ends the process at once with exitCode, as a crash does; the end is
    // reported as for any other unasked end.
    void Crash(DWORD exitCode);
    // After kRenderGoneMessage: drops what is left; answers the exit code.
    DWORD Reap();

    HWND Window() const { return m_window; }
    DWORD ProcessId() const { return m_processId; }
    bool Running() const { return m_window != nullptr; }
    // The process has ended but kRenderGoneMessage has not been handled.
    bool EndPending() const;

private:
    static void CALLBACK OnEnded(void* page, BOOLEAN timedOut);
    // Stops waiting for the end, closes the process's handle, destroys the
    // in-process window: nothing is left running.
    void Forget();

    HWND m_page = nullptr;
    HWND m_window = nullptr;
    HANDLE m_process = nullptr;
    HANDLE m_wait = nullptr;
    DWORD m_processId = 0;
    bool m_inProcess = false;
    bool m_crashedInProcess = false;
    DWORD m_crashCode = 0;
};

// Registers the render window class of the in-process variant, once per
// process; UnregisterRenderWindowClass when the module goes.
bool RegisterRenderWindowClass();
void UnregisterRenderWindowClass();

} // namespace ZRTrident
