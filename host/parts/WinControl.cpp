// Window control: a real Win32 window with the layer host and update lock
// that the control and its children draw into. The window paints the layer
// host's surface; the layer host repaints when its outermost Unlock returns.
// The message sink, the clock, the routing of the window's input and the tie
// of the window to the control's handle are the current stand-in host's (none
// without a host). The tie starts at AttachHandle, before the window exists:
// the control's layers belong to this layer host from then on.
#include "host/parts/PartBase.h"
#include "host/parts/Parts.h"

#include "host/ui/Host.h"
#include "host/ui/LayerHost.h"
#include "host/ui/OwnedHandles.h"

#include <string>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace KavioHost {

namespace {

const wchar_t kWindowClass[] = L"KavioHostWinControl";

HINSTANCE ThisModule()
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

// The window class, registered on first use and unregistered when the module
// unloads.
class WindowClass {
public:
    ~WindowClass()
    {
        if (m_registered)
            UnregisterClassW(kWindowClass, ThisModule());
    }
    bool Ensure(WNDPROC procedure)
    {
        if (m_registered)
            return true;
        WNDCLASSEXW info{};
        info.cbSize = sizeof(info);
        info.lpfnWndProc = procedure;
        info.hInstance = ThisModule();
        info.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        info.lpszClassName = kWindowClass;
        m_registered = RegisterClassExW(&info) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        return m_registered;
    }

private:
    bool m_registered = false;
};

WindowClass g_windowClass;

class CWinControl final : public TComponentPart<Kavio::IWinControl> {
public:
    CWinControl()
        : TComponentPart(Kavio::CID_WIN_CONTROL, L"WinControl"), m_host((std::wstring(Name()) + L"Host").c_str(), 1, 1)
    {
        m_host.SetClockSource([] {
            Host* host = Host::Current();
            return host ? host->AvailableClock() : nullptr;
        });
    }
    ~CWinControl() override { Untie(); }

    void SetProperties(Kavio::IVariableParam* bag) override { Log(bag ? L"SetProperties(bag)" : L"SetProperties(null)"); }
    int CreateWindow(unsigned style, unsigned exStyle, HWND parent) override
    {
        LogCall(Name(), L"CreateWindow(0x%08x,%u,%ls)", style, exStyle, parent ? L"parent" : L"null");
        if (m_window || !g_windowClass.Ensure(&CWinControl::WindowProcedure))
            return 0;
        HWND window = CreateWindowExW(exStyle, kWindowClass, L"", style, 0, 0, 1, 1, parent, nullptr, ThisModule(), this);
        if (!window)
            return 0;
        m_window.reset(window);
        m_parent = parent;
        m_host.SetWindow(window);
        Tie();
        return 1;
    }
    HWND GetHWND() override
    {
        Log(L"GetHWND()");
        return m_window.get();
    }
    // `rect` is in the parent window's client coordinates; a popup window is
    // placed on the screen at the same spot.
    int Move(const RECT* oldRect, const RECT* rect) override
    {
        if (!rect) {
            Log(L"Move(null)");
            return 0;
        }
        LogCall(Name(), L"Move(%d,%d,%d,%d)", rect->left, rect->top, rect->right, rect->bottom);
        const int width = rect->right - rect->left, height = rect->bottom - rect->top;
        m_host.Resize(width > 0 ? width : 1, height > 0 ? height : 1);
        if (!m_window)
            return 0;
        POINT origin{rect->left, rect->top};
        if (m_parent && !(GetWindowLongW(m_window.get(), GWL_STYLE) & WS_CHILD))
            ClientToScreen(m_parent, &origin);
        return SetWindowPos(m_window.get(), nullptr, origin.x, origin.y, width, height,
                            SWP_NOZORDER | SWP_NOACTIVATE)
            ? 1
            : 0;
    }
    void ShowWindow(int command) override
    {
        LogCall(Name(), L"ShowWindow(%d)", command);
        if (m_window)
            ::ShowWindow(m_window.get(), command == SW_SHOW ? SW_SHOWNOACTIVATE : command);
    }
    int Enable(int enable) override
    {
        LogCall(Name(), L"Enable(%d)", enable);
        if (!m_window)
            return 0;
        EnableWindow(m_window.get(), enable ? TRUE : FALSE);
        return 1;
    }
    // Callers hand an int area through this pointer: it is never read.
    int Invalidate(const RECT* area, int erase) override
    {
        LogCall(Name(), L"Invalidate(%ls,%d)", area ? L"area" : L"null", erase);
        m_host.Paint();
        return m_window && InvalidateRect(m_window.get(), nullptr, erase ? TRUE : FALSE) ? 1 : 0;
    }
    void Reserved15() override { LogUnexpected(L"IWinControl", 15); }
    Kavio::ILayerHost* GetLayerHost() override
    {
        Log(L"GetLayerHost()");
        return m_host.AsLayerHost();
    }
    Kavio::IUpdateLock* GetUpdateLock() override
    {
        Log(L"GetUpdateLock()");
        return m_host.AsUpdateLock();
    }
    void AttachHandle(int controlHandle) override
    {
        LogCall(Name(), L"AttachHandle(%d)", controlHandle);
        if (controlHandle == m_controlHandle)
            return;
        Untie();
        m_controlHandle = controlHandle;
        Tie();
    }
    void SetFocus() override
    {
        Log(L"SetFocus()");
        if (m_window)
            ::SetFocus(m_window.get());
    }
    void Reserved20() override { LogUnexpected(L"IWinControl", 20); }
    void SetCapture() override
    {
        Log(L"SetCapture()");
        if (m_window)
            ::SetCapture(m_window.get());
    }
    void ReleaseCapture() override
    {
        Log(L"ReleaseCapture()");
        if (m_window && GetCapture() == m_window.get())
            ::ReleaseCapture();
    }
    int BringToTop() override
    {
        Log(L"BringToTop()");
        return m_window && SetWindowPos(m_window.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE)
            ? 1
            : 0;
    }
    // The background is the background layer's; the window only repaints.
    void UpdateBackground() override
    {
        Log(L"UpdateBackground()");
        m_host.Paint();
    }
    void Reserved25() override { LogUnexpected(L"IWinControl", 25); }
    void Reserved26() override { LogUnexpected(L"IWinControl", 26); }
    Kavio::IUIMessageSink* GetMessageSink() override
    {
        Log(L"GetMessageSink()");
        Host* host = Host::Current();
        return host ? host->MessageSink() : nullptr;
    }

private:
    // Tells the host that the attached control has this window control (and
    // its window, once made), or no longer has it.
    void Tie()
    {
        Host* host = Host::Current();
        if (host && m_controlHandle)
            host->SetControlWindow(m_controlHandle, m_window.get());
    }
    void Untie()
    {
        Host* host = Host::Current();
        if (host && m_controlHandle)
            host->ClearControlWindow(m_controlHandle);
    }

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        try {
            if (message == WM_NCCREATE) {
                auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
                SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            }
            auto* self = reinterpret_cast<CWinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            Host* host = self ? Host::Current() : nullptr;
            LRESULT answer = 0;
            if (host && host->RouteInput(window, message, wParam, lParam, &answer))
                return answer;
            if (self && message == WM_PAINT) {
                PAINTSTRUCT paint{};
                HDC dc = BeginPaint(window, &paint);
                self->m_host.PaintTo(dc);
                EndPaint(window, &paint);
                return 0;
            }
            if (message == WM_ERASEBKGND)
                return 1;
            if (message == WM_NCDESTROY)
                SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        } catch (...) {
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    LayerHost m_host;
    HWND m_parent = nullptr;
    int m_controlHandle = 0;
    UniqueWindow m_window; // last member: the window goes before the host it paints
};

} // namespace

Kavio::IComponent* CreateWinControl()
{
    return new CWinControl;
}

} // namespace KavioHost
