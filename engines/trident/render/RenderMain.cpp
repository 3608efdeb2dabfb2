// zel_render.exe, the stand-in's render process: a child window of the
// browser's page window (another process's window), filling it, for as long
// as that window lives. Command line (RenderProcess.h):
//     --browser=<id> --parent=<page window> --ready=<inherited event handle>
// Exit codes: 0 after its window went, 2 for a bad command line.
#include <windows.h>

#include <cwchar>
#include <cstdlib>

namespace {

constexpr wchar_t kRenderWindowClass[] = L"ZelRenderWindow";

// The number after `name` in the command line, 0 when it is not there.
UINT_PTR Argument(const wchar_t* commandLine, const wchar_t* name)
{
    const wchar_t* found = wcsstr(commandLine, name);
    return found ? static_cast<UINT_PTR>(wcstoull(found + wcslen(name), nullptr, 10)) : 0;
}

LRESULT CALLBACK RenderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    const wchar_t* commandLine = GetCommandLineW();
    HWND parent = reinterpret_cast<HWND>(Argument(commandLine, L"--parent="));
    HANDLE ready = reinterpret_cast<HANDLE>(Argument(commandLine, L"--ready="));
    if (!IsWindow(parent) || !ready)
        return 2;

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = RenderWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kRenderWindowClass;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&windowClass);
    RECT client = {};
    GetClientRect(parent, &client);
    // No WM_PARENTNOTIFY: the page's thread is waiting for this window.
    HWND window = CreateWindowExW(WS_EX_NOPARENTNOTIFY, kRenderWindowClass, L"", WS_CHILD | WS_VISIBLE, 0, 0,
                                  client.right, client.bottom, parent, nullptr, instance, nullptr);
    if (!window)
        return 2;
    SetEvent(ready);
    CloseHandle(ready);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
