#include "engines/trident/RenderProcess.h"

#include "host/ui/OwnedHandles.h"

#include <vector>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace ZRTrident {

namespace {

HINSTANCE ThisModule()
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

constexpr DWORD kStartTimeoutMs = 10000;
constexpr DWORD kStopTimeoutMs = 2000;

// Waits for handles while answering the messages other threads send to this
// one: the render process's window is a child of ours, so making, moving,
// focusing and destroying it sends us messages.
DWORD WaitServingSentMessages(DWORD count, const HANDLE* handles, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return WAIT_TIMEOUT;
        const DWORD result = MsgWaitForMultipleObjects(count, handles, FALSE, timeoutMs - elapsed, QS_SENDMESSAGE);
        if (result != WAIT_OBJECT_0 + count)
            return result;
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

LRESULT CALLBACK InProcessRenderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

bool RegisterRenderWindowClass()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = InProcessRenderProc;
    windowClass.hInstance = ThisModule();
    windowClass.lpszClassName = kRenderWindowClass;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void UnregisterRenderWindowClass()
{
    UnregisterClassW(kRenderWindowClass, ThisModule());
}

bool RenderProcess::Start(const std::wstring& path, HWND page, int browserId, bool inProcess,
                          std::wstring& commandLine, std::wstring& error)
{
    Stop();
    m_page = page;
    RECT client = {};
    GetClientRect(page, &client);
    if (inProcess) {
        commandLine.clear();
        m_window = CreateWindowExW(WS_EX_NOPARENTNOTIFY, kRenderWindowClass, L"", WS_CHILD | WS_VISIBLE, 0, 0,
                                   client.right, client.bottom, page, nullptr, ThisModule(), nullptr);
        if (!m_window) {
            error = L"the in-process render window could not be made";
            return false;
        }
        m_inProcess = true;
        m_processId = GetCurrentProcessId();
        return true;
    }

    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    KavioHost::UniqueHandle ready(CreateEventW(&inherit, TRUE, FALSE, nullptr));
    if (!ready) {
        error = L"no event";
        return false;
    }
    commandLine = L"\"" + path + L"\" --browser=" + std::to_wstring(browserId) + L" --parent=" +
                  std::to_wstring(reinterpret_cast<UINT_PTR>(page)) + L" --ready=" +
                  std::to_wstring(reinterpret_cast<UINT_PTR>(ready.get()));
    std::vector<wchar_t> command(commandLine.begin(), commandLine.end());
    command.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
        error = L"CreateProcess failed with " + std::to_wstring(GetLastError());
        return false;
    }
    CloseHandle(info.hThread);
    KavioHost::UniqueHandle process(info.hProcess);

    const HANDLE handles[] = {ready.get(), process.get()};
    const DWORD waited = WaitServingSentMessages(2, handles, kStartTimeoutMs);
    HWND window = waited == WAIT_OBJECT_0 ? FindWindowExW(page, nullptr, kRenderWindowClass, nullptr) : nullptr;
    if (!window) {
        DWORD code = 0;
        GetExitCodeProcess(process.get(), &code);
        error = waited == WAIT_OBJECT_0 + 1 ? L"the render process ended with " + std::to_wstring(code) + L" at its start"
                                            : L"the render process made no window";
        TerminateProcess(process.get(), 1);
        return false;
    }
    m_window = window;
    m_process = process.release();
    m_processId = info.dwProcessId;
    if (!RegisterWaitForSingleObject(&m_wait, m_process, OnEnded, page, INFINITE, WT_EXECUTEONLYONCE))
        m_wait = nullptr;
    return true;
}

void CALLBACK RenderProcess::OnEnded(void* page, BOOLEAN)
{
    PostMessageW(static_cast<HWND>(page), kRenderGoneMessage, 0, 0);
}

void RenderProcess::Stop()
{
    if (m_wait) {
        // Waits for a running call-back, so nothing is posted after this.
        UnregisterWaitEx(m_wait, INVALID_HANDLE_VALUE);
        m_wait = nullptr;
    }
    if (m_process) {
        if (m_window)
            PostMessageW(m_window, WM_CLOSE, 0, 0);
        if (WaitServingSentMessages(1, &m_process, kStopTimeoutMs) != WAIT_OBJECT_0)
            TerminateProcess(m_process, 1);
    }
    Forget();
}

void RenderProcess::Crash(DWORD exitCode)
{
    if (m_process) {
        TerminateProcess(m_process, exitCode);
    } else if (m_inProcess && m_window && !m_crashedInProcess) {
        m_crashedInProcess = true;
        m_crashCode = exitCode;
        PostMessageW(m_page, kRenderGoneMessage, 0, 0);
    }
}

DWORD RenderProcess::Reap()
{
    DWORD code = m_crashCode;
    if (m_process) {
        WaitForSingleObject(m_process, INFINITE);
        GetExitCodeProcess(m_process, &code);
    }
    Forget();
    return code;
}

void RenderProcess::Forget()
{
    if (m_wait) {
        UnregisterWaitEx(m_wait, INVALID_HANDLE_VALUE);
        m_wait = nullptr;
    }
    if (m_process) {
        CloseHandle(m_process);
        m_process = nullptr;
    }
    if (m_inProcess && m_window && IsWindow(m_window))
        DestroyWindow(m_window);
    m_window = nullptr;
    m_processId = 0;
    m_inProcess = false;
    m_crashedInProcess = false;
    m_crashCode = 0;
}

bool RenderProcess::EndPending() const
{
    if (m_process)
        return WaitForSingleObject(m_process, 0) == WAIT_OBJECT_0;
    return m_crashedInProcess;
}

} // namespace ZRTrident
