#include "host/ui/Host.h"

#include <kavio/Control.h>
#include <kavio/VariableParam.h>

#include "host/log/CallLog.h"
#include "host/ui/ControlTree.h"
#include "host/ui/HostBag.h"
#include "host/ui/InputRouter.h"
#include "host/ui/LayerManager.h"
#include "host/ui/OwnedHandles.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace KavioHost {

namespace {

class UILibService final : public Kavio::IUILib {
public:
    UILibService(LayerManager& manager, LayerHost& root, POINT& cursor, bool& systemCursor)
        : m_manager(manager), m_root(root), m_cursor(cursor), m_systemCursor(systemCursor)
    {
    }

    void LibReserved0() override {}
    void LibReserved1() override {}
    void LibReserved2() override {}
    void LibReserved3() override {}
    void LibReserved4() override {}
    void LibReserved5() override {}
    void LibReserved6() override {}
    void LibReserved7() override {}
    void LibReserved8() override {}
    void LibReserved9() override {}
    void LibReserved10() override {}
    void LibReserved11() override {}
    void LibReserved12() override {}
    void LibReserved13() override {}
    void LibReserved14() override {}
    void LibReserved15() override {}
    void LibReserved16() override {}
    void LibReserved17() override {}
    void LibReserved18() override {}
    void LibReserved19() override {}
    void LibReserved20() override {}
    void LibReserved21() override {}
    void LibReserved22() override {}
    void LibReserved23() override {}
    void LibReserved24() override {}
    void LibReserved25() override {}
    Kavio::IControl* GetControl(int handle) override
    {
        LogCall(L"UILib", L"GetControl(%d)", handle);
        return m_manager.ControlOf(handle);
    }
    void LibReserved27() override {}
    void LibReserved28() override {}
    void LibReserved29() override {}
    void LibReserved30() override {}
    void LibReserved31() override {}
    void LibReserved32() override {}
    void LibReserved33() override {}
    void LibReserved34() override {}
    void LibReserved35() override {}
    void LibReserved36() override {}
    void LibReserved37() override {}
    void GetRootLayerHost(Kavio::ILayerHost** host, Kavio::IUpdateLock** lock) override
    {
        LogCall(L"UILib", L"GetRootLayerHost()");
        if (host)
            *host = m_root.AsLayerHost();
        if (lock)
            *lock = m_root.AsUpdateLock();
    }
    void LibReserved39() override {}
    void LibReserved40() override {}
    void LibReserved41() override {}
    void LibReserved42() override {}
    void LibReserved43() override {}
    void LibReserved44() override {}
    void LibReserved45() override {}
    void LibReserved46() override {}
    void LibReserved47() override {}
    void LibReserved48() override {}
    void LibReserved49() override {}
    void LibReserved50() override {}
    void LibReserved51() override {}
    void LibReserved52() override {}
    void LibReserved53() override {}
    void LibReserved54() override {}
    void LibReserved55() override {}
    void LibReserved56() override {}
    void LibReserved57() override {}
    void LibReserved58() override {}
    void LibReserved59() override {}
    void LibReserved60() override {}
    void LibReserved61() override {}
    BOOL GetCursorPos(POINT* out) override
    {
        LogCall(L"UILib", L"GetCursorPos()");
        if (!out)
            return FALSE;
        if (m_systemCursor)
            return ::GetCursorPos(out);
        *out = m_cursor;
        return TRUE;
    }

private:
    LayerManager& m_manager;
    LayerHost& m_root;
    POINT& m_cursor;
    bool& m_systemCursor;
};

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

using CreateComponentFn = Kavio::IComponent*(__cdecl*)(int id, unsigned creatorId);

const unsigned kHostContextProperty = 0x300009;
const unsigned kParentHandleProperty = 0x300063;
const unsigned kNameProperty = 5;

} // namespace

// Members are declared in dependency order: the services that hold
// references are built after, and destroyed before, what they refer to.
struct Host::Impl {
    Impl(int width, int height)
        : root(L"LayerHost", width, height)
        , tree([this] { return ScreenOrigin(); })
        , manager(tree, [this] { return window.get(); }, [this] { return ScreenOrigin(); })
        , router(tree, manager, [this] { return window.get(); }, cursor, systemCursor)
        , uiLib(manager, root, cursor, systemCursor)
        , cursorManager([this] { return window.get(); })
        , sink(router)
    {
        root.SetClockSource([this] { return AvailableClock(); });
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
    UILibService uiLib;
    CursorService cursorManager;
    EventHubService hub;
    MessageSinkService sink;
    Kavio::UILibInfo info;
    UniqueModule controlModule; // freed after the controls it made
    CreateComponentFn createComponent = nullptr;
    std::map<int, Kavio::IComponent*> children; // made by CreateChild, by handle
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
    while (!m_impl->children.empty())
        DestroyChild(m_impl->children.rbegin()->first);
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
    for (int h : m_impl->tree.Subtree(handle))
        m_impl->manager.Unregister(h);
    m_impl->manager.Unregister(handle);
    m_impl->tree.Remove(handle);
}

BOOL Host::LoadControlModule(const wchar_t* path)
{
    LogCall(L"UILib", L"LoadControlModule(%ls)", path ? path : L"null");
    if (!path || m_impl->controlModule)
        return FALSE;
    HMODULE module = LoadLibraryW(path);
    if (!module)
        return FALSE;
    m_impl->controlModule.reset(module);
    m_impl->createComponent =
        reinterpret_cast<CreateComponentFn>(reinterpret_cast<void*>(GetProcAddress(module, "CreateComponent")));
    return m_impl->createComponent ? TRUE : FALSE;
}

HMODULE Host::ControlModule() const
{
    return m_impl->controlModule.get();
}

int Host::CreateChild(unsigned componentId, Kavio::IVariableParam* properties, const wchar_t* name, int parent)
{
    LogCall(L"UILib", L"CreateChild(0x%08X,%ls,%d)", componentId, name ? name : L"null", parent);
    if (!m_impl->createComponent)
        return 0;
    Kavio::IComponent* component = m_impl->createComponent(static_cast<int>(componentId), 0);
    if (!component)
        return 0;
    // One pointer is a control's IComponent and its IControl alike.
    auto* control = static_cast<Kavio::IControl*>(component);
    component->SetHostFlag(1);

    {
        UniqueBag bag(NewBag());
        if (properties)
            properties->CopyAllTo(bag.get(), 0);
        bag->SetDword(kHostContextProperty, static_cast<unsigned>(reinterpret_cast<uintptr_t>(&m_impl->info)));
        bag->SetDword(kParentHandleProperty, static_cast<unsigned>(parent));
        bag->SetString(kNameProperty, name ? name : L"");
        control->SetProperty(bag.get());
    }

    int handle = control->GetHandle();
    if (handle == 0) {
        component->Release(0);
        return 0;
    }
    m_impl->children[handle] = component;
    control->Create(0, m_impl->manager.OwnerWindow(parent));
    return handle;
}

void Host::DestroyChild(int handle)
{
    LogCall(L"UILib", L"DestroyChild(%d)", handle);
    auto it = m_impl->children.find(handle);
    if (it == m_impl->children.end())
        return;
    Kavio::IComponent* component = it->second;
    std::vector<int> below = m_impl->tree.Subtree(handle);
    for (auto child = below.rbegin(); child != below.rend(); ++child)
        if (m_impl->children.count(*child))
            DestroyChild(*child);
    m_impl->children.erase(handle);
    component->Release(0);
    RemoveControl(handle);
}

int Host::FindChildByName(int parent, const wchar_t* name)
{
    LogCall(L"UILib", L"FindChildByName(%d,%ls)", parent, name ? name : L"null");
    if (!name)
        return 0;
    std::vector<int> candidates;
    if (parent == 0) {
        for (int root : m_impl->tree.Roots()) {
            candidates.push_back(root);
            std::vector<int> below = m_impl->tree.Subtree(root);
            candidates.insert(candidates.end(), below.begin(), below.end());
        }
    } else {
        candidates = m_impl->tree.Subtree(parent);
    }
    for (int h : candidates) {
        const wchar_t* registered = m_impl->manager.NameOf(h);
        if (registered && wcscmp(registered, name) == 0)
            return h;
    }
    return 0;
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
