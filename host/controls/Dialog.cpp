// Dialog (300): a root control with a top-level window of its own and the
// layer host that window paints; the controls inside it draw there, with
// the host's clock. Its rectangle is the window's client area on the screen,
// so a dialog is always a root. The window's size changes reach its
// listeners as the message event WM_SIZE, its state changes as the UI events
// 0x300105-0x300107; closing the window hides the dialog (the host destroys
// it). Without a display the dialog cannot be made.
#include "host/controls/NativeControls.h"

#include <kavio/HostControlTypes.h>
#include <kavio/TDialog.h>

#include "host/ui/ControlTree.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"
#include "host/ui/LayerHost.h"
#include "host/ui/LayerManager.h"
#include "host/ui/OwnedHandles.h"
#include "host/ui/UIClock.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace KavioHost {

namespace {

const wchar_t kWindowClass[] = L"KavioHostDialog";
const DWORD kStyle = WS_OVERLAPPEDWINDOW;

HINSTANCE ThisModule()
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

// Registered on first use, unregistered when the module unloads.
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
        info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        info.lpszClassName = kWindowClass;
        m_registered = RegisterClassExW(&info) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        return m_registered;
    }

private:
    bool m_registered = false;
};

WindowClass g_windowClass;

class Dialog final : public TNativeControl<Kavio::ITDialog> {
public:
    explicit Dialog(NativeHost& host)
        : TNativeControl(host, Kavio::CTYPE_DIALOG, L"Dialog"), m_surface(L"DialogHost", 1, 1)
    {
        m_surface.SetClockSource(host.clock);
    }
    ~Dialog() override { Detach(); }

    // The hidden window; false without a display.
    bool MakeWindow()
    {
        if (!g_windowClass.Ensure(&Dialog::WindowProcedure))
            return false;
        HWND window = CreateWindowExW(0, kWindowClass, L"", kStyle, 0, 0, 1, 1, m_host.manager.OwnerWindow(0),
                                      nullptr, ThisModule(), this);
        if (!window)
            return false;
        m_window.reset(window);
        m_surface.SetWindow(window);
        return true;
    }

    void Minimize() override
    {
        Log(L"Minimize()");
        ShowState(SW_MINIMIZE);
    }
    void Maximize() override
    {
        Log(L"Maximize()");
        ShowState(SW_MAXIMIZE);
    }
    void Restore() override
    {
        Log(L"Restore()");
        ShowState(SW_RESTORE);
    }

    bool Attach(const wchar_t* name, int parent) override
    {
        if (parent != 0) {
            LogCall(L"Dialog", L"refused below %d: a dialog is a root", parent);
            return false;
        }
        return NativeControl::Attach(name, parent);
    }

private:
    enum class State { Normal, Minimized, Maximized };

    const wchar_t* InterfaceName() override { return L"ITDialog"; }
    HWND OwnWindow() override { return m_window.get(); }

    void ChooseLayerHost(int) override
    {
        m_host.manager.SetWindow(Handle(), m_window.get());
        UseLayerHost(m_surface.AsLayerHost(), m_surface.AsUpdateLock());
    }
    void OnCreate() override
    {
        if (m_host.tree.IsShown(Handle()))
            ShowWindow(m_window.get(), SW_SHOWNOACTIVATE);
    }
    void OnShown(bool visible) override { ShowWindow(m_window.get(), visible ? SW_SHOWNOACTIVATE : SW_HIDE); }

    // The node takes the rectangle at once; the window follows, and its
    // WM_SIZE tells the listeners.
    // The surface takes the size the window got, which the system may
    // have limited.
    void ApplyRect(const RECT& rect) override
    {
        SetNodeRect(rect);
        RECT frame = rect;
        AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
        SetWindowPos(m_window.get(), nullptr, frame.left, frame.top, frame.right - frame.left,
                     frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client = {};
        GetClientRect(m_window.get(), &client);
        m_surface.Resize(client.right, client.bottom);
    }

    void ShowState(int command)
    {
        if (!m_host.tree.IsShown(Handle())) {
            Log(L"not shown: the window keeps its state");
            return;
        }
        ShowWindow(m_window.get(), command);
    }

    void OnWindowSize(UINT type, int width, int height)
    {
        if (Handle() == 0 || Detached())
            return;
        if (type == SIZE_MINIMIZED) {
            ChangeState(State::Minimized, Kavio::HostEvent::WindowMinimized);
            return;
        }
        RECT rect = Rect();
        if (rect.right - rect.left != width || rect.bottom - rect.top != height) {
            rect.right = rect.left + width;
            rect.bottom = rect.top + height;
            SetNodeRect(rect);
        }
        m_surface.Resize(width, height);
        Hold hold(*this);
        SendToSelf(WM_SIZE, type, MAKELPARAM(width, height));
        if (Detached())
            return;
        if (type == SIZE_MAXIMIZED)
            ChangeState(State::Maximized, Kavio::HostEvent::WindowMaximized);
        else
            ChangeState(State::Normal, Kavio::HostEvent::WindowRestored);
    }
    void ChangeState(State state, int event)
    {
        if (state == m_state)
            return;
        m_state = state;
        UniqueBag bag(NewBag());
        FireUIEvent(event, bag.get());
    }

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // The dialog's window shows the controls below it: their input goes
        // to them as the root window's does.
        Host* host = self ? Host::Current() : nullptr;
        LRESULT answer = 0;
        try {
            if (host && host->RouteInput(window, message, wParam, lParam, &answer))
                return answer;
        } catch (...) {
            return 0;
        }
        switch (message) {
        case WM_PAINT:
            if (self) {
                PAINTSTRUCT paint{};
                HDC dc = BeginPaint(window, &paint);
                self->m_surface.PaintTo(dc);
                EndPaint(window, &paint);
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            if (self)
                self->Fenced([&] { self->OnWindowSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); });
            return 0;
        case WM_CLOSE:
            if (self)
                self->Show(FALSE);
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    LayerHost m_surface;
    State m_state = State::Normal;
    UniqueWindow m_window; // goes first, while the layer host it paints is there
};

} // namespace

std::unique_ptr<NativeControl> MakeDialog(NativeHost& host)
{
    auto dialog = std::make_unique<Dialog>(host);
    if (!dialog->MakeWindow()) {
        LogCall(L"Dialog", L"no window: %lu", GetLastError());
        return nullptr;
    }
    return dialog;
}

} // namespace KavioHost
