// A log viewer of the record logger, as another program:
//   recordlog_viewer <collect|hung|exit> <logger process id> <output file> <ready event> <quit event>
// finds the command window of the logger process by its class, attaches its own
// window as the viewer, sets the ready event, and then
//   collect: takes every WM_COPYDATA and appends dwData, wParam, cbData (32 bits
//            each) and the bytes to the output file, until the quit event;
//   hung:    takes no message at all until the quit event;
//   exit:    leaves at once, its window with it.
#include "web/recordlog/RecordLogFormat.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

HANDLE g_output = INVALID_HANDLE_VALUE;

void Append(const void* bytes, DWORD size)
{
    DWORD written = 0;
    WriteFile(g_output, bytes, size, &written, nullptr);
}

LRESULT CALLBACK ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const DWORD fields[3] = {static_cast<DWORD>(data->dwData), static_cast<DWORD>(wParam), data->cbData};
        Append(fields, sizeof(fields));
        Append(data->lpData, data->cbData);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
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

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 6)
        return 2;
    const std::wstring mode = argv[1];
    const DWORD loggerProcess = static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10));
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[4]);
    HANDLE quit = OpenEventW(SYNCHRONIZE, FALSE, argv[5]);
    g_output = CreateFileW(argv[3], GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!ready || !quit || g_output == INVALID_HANDLE_VALUE)
        return 3;

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = ViewerProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"kvl_test_record_viewer";
    RegisterClassW(&windowClass);
    HWND viewer = CreateWindowExW(0, windowClass.lpszClassName, L"viewer", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  windowClass.hInstance, nullptr);
    HWND command = FindCommandWindow(loggerProcess);
    if (!viewer || !command)
        return 4;
    if (SendMessageW(command, Kavio::RecordLoggerCommandMessage, Kavio::LoggerSetViewer, reinterpret_cast<LPARAM>(viewer)) != 1)
        return 5;
    SetEvent(ready);

    if (mode == L"exit")
        return 0;
    if (mode == L"hung") {
        WaitForSingleObject(quit, 60000);
        return 0;
    }
    for (;;) {
        const DWORD woken = MsgWaitForMultipleObjects(1, &quit, FALSE, 60000, QS_ALLINPUT);
        if (woken != WAIT_OBJECT_0 + 1)
            break;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    CloseHandle(g_output);
    return 0;
}
