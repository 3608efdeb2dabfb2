#include "host/ui/Host.h"

#include <kavio/Control.h>
#include <kavio/VariableParam.h>

#include "host/controls/NativeControl.h"
#include "host/log/CallLog.h"
#include "host/ui/ControlTree.h"
#include "host/ui/EventRouter.h"
#include "host/ui/HostBag.h"
#include "host/ui/InputRouter.h"
#include "host/ui/LayerManager.h"
#include "host/ui/OwnedHandles.h"
#include "host/ui/UILib.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace KavioHost {

namespace {

class CursorService final : public Kavio::ICursorManager {
public:
    explicit CursorService(std::function<HWND()> rootWindow) : m_rootWindow(std::move(rootWindow)) {}

    void CursorReserved0() override { LogUnexpected(L"ICursorManager", 0); }
    void CursorReserved1() override { LogUnexpected(L"ICursorManager", 1); }
    void CursorReserved2() override { LogUnexpected(L"ICursorManager", 2); }
    void CursorReserved3() override { LogUnexpected(L"ICursorManager", 3); }
    void CursorReserved4() override { LogUnexpected(L"ICursorManager", 4); }
    void CursorReserved5() override { LogUnexpected(L"ICursorManager", 5); }
    void CursorReserved6() override { LogUnexpected(L"ICursorManager", 6); }
    void CursorReserved7() override { LogUnexpected(L"ICursorManager", 7); }
    void CursorReserved8() override { LogUnexpected(L"ICursorManager", 8); }
    // 7 hand, 0 arrow; another id is recorded but changes no shape. Shows the
    // shape only where a real window is there to show it.
    void SetCursor(int cursorId) override
    {
        LogCall(L"CursorManager", L"SetCursor(%d)", cursorId);
        m_current = cursorId;
        if ((cursorId == 7 || cursorId == 0) && m_rootWindow())
            ::SetCursor(LoadCursorW(nullptr, cursorId == 7 ? IDC_HAND : IDC_ARROW));
    }

    int Current() const { return m_current; }

private:
    std::function<HWND()> m_rootWindow;
    int m_current = -1;
};

class EventHubService final : public Kavio::IEventHub {
public:
    void HubReserved0() override { LogUnexpected(L"IEventHub", 0); }
    void HubReserved1() override { LogUnexpected(L"IEventHub", 1); }
    void HubReserved2() override { LogUnexpected(L"IEventHub", 2); }
    void HubReserved3() override { LogUnexpected(L"IEventHub", 3); }
    void HubReserved4() override { LogUnexpected(L"IEventHub", 4); }
    void HubReserved5() override { LogUnexpected(L"IEventHub", 5); }
    void HubReserved6() override { LogUnexpected(L"IEventHub", 6); }
    void HubReserved7() override { LogUnexpected(L"IEventHub", 7); }
    void NoteEvent(int handle, int code) override
    {
        LogCall(L"EventHub", L"NoteEvent(%d,%d)", handle, code);
        ++m_notes[{handle, code}];
    }
    void HubReserved9() override { LogUnexpected(L"IEventHub", 9); }
    void SetEventValue(int handle, int index, DWORD value) override
    {
        LogCall(L"EventHub", L"SetEventValue(%d,%d,%lu)", handle, index, value);
        m_values[{handle, index}] = value;
    }
    void DisableNotify(int handle) override
    {
        LogCall(L"EventHub", L"DisableNotify(%d)", handle);
        m_disabled[handle] = true;
    }
    void EnableNotify(int handle) override
    {
        LogCall(L"EventHub", L"EnableNotify(%d)", handle);
        m_disabled.erase(handle);
    }

    BOOL IsEnabled(int handle) const { return m_disabled.count(handle) ? FALSE : TRUE; }
    DWORD Value(int handle, int index) const
    {
        auto it = m_values.find({handle, index});
        return it == m_values.end() ? 0 : it->second;
    }
    int Notes(int handle, int code) const
    {
        auto it = m_notes.find({handle, code});
        return it == m_notes.end() ? 0 : it->second;
    }

private:
    std::map<std::pair<int, int>, int> m_notes;
    std::map<std::pair<int, int>, DWORD> m_values;
    std::map<int, bool> m_disabled;
};

// The mouse re-check that a core hands in: key 2 the cursor in client
// coordinates of the window in key 13 (x low word, y high word).
const int kMouseRecheck = 0x4AB;

class MessageSinkService final : public Kavio::IUIMessageSink {
public:
    explicit MessageSinkService(InputRouter& router) : m_router(router) {}

    int OnMessage(Kavio::IVariableParam* bag) override
    {
        int message = bag ? bag->GetInt(0, 0) : 0;
        LogCall(L"MessageSink", L"OnMessage(0x%X)", static_cast<unsigned>(message));
        ++m_count;
        m_last = message;
        if (message == kMouseRecheck) {
            const DWORD point = bag->GetDword(2, 0);
            m_router.PostHoverCheck(reinterpret_cast<HWND>(static_cast<UINT_PTR>(bag->GetDword(13, 0))),
                                    POINT{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))});
        }
        return bag ? 1 : 0;
    }

    int Count() const { return m_count; }
    int Last() const { return m_last; }

private:
    InputRouter& m_router;
    int m_count = 0;
    int m_last = 0;
};

const wchar_t kRootClass[] = L"KavioHostRootWindow";

LRESULT CALLBACK RootWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* host = reinterpret_cast<Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    try {
        LRESULT result = 0;
        if (host && host->RouteInput(window, msg, wParam, lParam, &result))
            return result;
    } catch (...) {
        return 0; // out of memory while routing: the message is dropped
    }
    if (msg == WM_PAINT && host) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        host->RootLayerHost().PaintTo(dc);
        EndPaint(window, &ps);
        return 0;
    }
    if (msg == WM_ERASEBKGND && host)
        return 1;
    return DefWindowProcW(window, msg, wParam, lParam);
}

} // namespace

// Members are declared in dependency order: the services that hold
// references are built after, and destroyed before, what they refer to.
struct Host::Impl {
    Impl(int width, int height)
        : root(L"LayerHost", width, height)
        , tree([this] { return ScreenOrigin(); })
        , manager(tree, [this] { return window.get(); }, [this] { return ScreenOrigin(); })
        , router(tree, manager, [this] { return window.get(); }, cursor, systemCursor)
        , events(tree)
        , natives{tree, manager, events, root, [this] { return AvailableClock(); }}
        , uiLib(natives, info, cursor, systemCursor)
        , cursorManager([this] { return window.get(); })
        , sink(router)
    {
        root.SetClockSource([this] { return AvailableClock(); });
        manager.SetEventRouter(&events);
        info = {&uiLib, &tree, &manager, &cursorManager, &hub, nullptr};
    }

    Kavio::IUIClock* AvailableClock() { return clockAvailable ? &clock : nullptr; }

    POINT ScreenOrigin() const
    {
        if (!window)
            return screenOrigin;
        POINT p = {0, 0};
        ClientToScreen(window.get(), &p);
        return p;
    }

    POINT cursor = kCursorFarAway;
    bool systemCursor = false;
    POINT screenOrigin = {0, 0};
    UIClock clock;
    bool clockAvailable = true;
    LayerHost root;
    ControlTree tree;
    KavioHost::LayerManager manager;
    InputRouter router;
    EventRouter events;
    NativeHost natives;
    Kavio::UILibInfo info = {};
    UILibService uiLib; // owns the children and the control module
    CursorService cursorManager;
    EventHubService hub;
    MessageSinkService sink;
    UniqueWindow window; // destroyed first, while the root layer host it shows is there
};

namespace {

// Hosts live on the UI thread; the list is in construction order.
std::vector<Host*>& LiveHosts()
{
    static std::vector<Host*> hosts;
    return hosts;
}

} // namespace

Host::Host(int width, int height)
    : m_impl(std::make_unique<Impl>(width, height))
{
    LiveHosts().push_back(this);
}

Host::~Host()
{
    // Controls go while the services they call and their module are there.
    m_impl->uiLib.DestroyAll();
    std::vector<Host*>& hosts = LiveHosts();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
}

Host* Host::Current()
{
    return LiveHosts().empty() ? nullptr : LiveHosts().back();
}

Kavio::UILibInfo* Host::Context() { return &m_impl->info; }
Kavio::IUILib* Host::UILib() { return &m_impl->uiLib; }
Kavio::IControlTree* Host::Tree() { return &m_impl->tree; }
Kavio::ILayerManager* Host::LayerManager() { return &m_impl->manager; }
Kavio::ICursorManager* Host::CursorManager() { return &m_impl->cursorManager; }
Kavio::IEventHub* Host::EventHub() { return &m_impl->hub; }
Kavio::IUIMessageSink* Host::MessageSink() { return &m_impl->sink; }
LayerHost& Host::RootLayerHost() { return m_impl->root; }
UIClock& Host::Clock() { return m_impl->clock; }

void Host::SetCursorPos(POINT screen) { m_impl->cursor = screen; }
void Host::UseSystemCursor(bool use) { m_impl->systemCursor = use; }
void Host::SetHover(int handle) { m_impl->manager.SetHover(handle); }
int Host::CurrentCursor() const { return m_impl->cursorManager.Current(); }

BOOL Host::IsNotifyEnabled(int handle) const { return m_impl->hub.IsEnabled(handle); }
DWORD Host::EventValue(int handle, int index) const { return m_impl->hub.Value(handle, index); }
int Host::NoteCount(int handle, int code) const { return m_impl->hub.Notes(handle, code); }
int Host::MessageCount() const { return m_impl->sink.Count(); }
int Host::LastMessage() const { return m_impl->sink.Last(); }
int Host::NodeFlag(int handle) const { return m_impl->tree.NodeFlag(handle); }
int Host::NodeFlag2(int handle) const { return m_impl->tree.NodeFlag2(handle); }

void Host::SetScriptContext(void* context) { m_impl->info.ScriptContext = context; }
void Host::SetRefuseRegistration(bool refuse) { m_impl->manager.SetRefuseRegistration(refuse); }
void Host::SetClockAvailable(bool available) { m_impl->clockAvailable = available; }
Kavio::IUIClock* Host::AvailableClock() { return m_impl->AvailableClock(); }
void Host::SetScreenOrigin(POINT origin) { m_impl->screenOrigin = origin; }
void Host::SetControlWindow(int handle, HWND window) { m_impl->manager.SetWindow(handle, window); }
void Host::ClearControlWindow(int handle) { m_impl->manager.ClearWindow(handle); }

void Host::RemoveControl(int handle)
{
    m_impl->uiLib.ForgetControl(handle);
}

BOOL Host::LoadControlModule(const wchar_t* path)
{
    return m_impl->uiLib.LoadControlModule(path);
}

HMODULE Host::ControlModule() const
{
    return m_impl->uiLib.ControlModule();
}

void Host::SetLayoutFolder(const wchar_t* folder)
{
    m_impl->uiLib.SetLayoutFolder(folder);
}

HWND Host::CreateRootWindow(const wchar_t* title)
{
    if (m_impl->window)
        return m_impl->window.get();
    HINSTANCE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&RootWindowProc), &module);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RootWindowProc;
    wc.hInstance = module;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kRootClass;
    RegisterClassExW(&wc); // fails harmlessly when already registered
    Canvas& surface = m_impl->root.Surface();
    RECT frame = {0, 0, surface.GetWidth(), surface.GetHeight()};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND window = CreateWindowExW(0, kRootClass, title ? title : L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, module, nullptr);
    if (!window)
        return nullptr;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_impl->window.reset(window);
    m_impl->root.SetWindow(window);
    return window;
}

HWND Host::RootWindow() const
{
    return m_impl->window.get();
}

BOOL Host::RouteInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return result && m_impl->router.Route(window, message, wParam, lParam, result) ? TRUE : FALSE;
}

} // namespace KavioHost
