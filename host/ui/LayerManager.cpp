/*
 * Gives each registered control a handle and keeps its record in m_entries, which nearly every
 * other call looks up first. The interface calls write a log entry and then do their work, often
 * through a host-side twin that does not log, such as GetCore through CoreOf. Messages reach a
 * control through Deliver, which SendMessage and SetFocus share; events fired by controls go the
 * other way, through NotifyEvent to the event router. Positions and current parents come from the
 * control tree, with the registered parent as the fallback for a control that has no node.
 */
#include "host/ui/LayerManager.h"

#include <kavio/ControlCore.h>
#include <kavio/VariableParam.h>

#include "host/log/CallLog.h"
#include "host/ui/EventRouter.h"
#include "host/ui/HostBag.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace KavioHost {

namespace {

const wchar_t kObject[] = L"LayerManager";

} // namespace

// Either function may be empty: without rootWindow the owner window falls back to null, without
// screenOrigin the screen offset is (0, 0).
LayerManager::LayerManager(ControlTree& tree, std::function<HWND()> rootWindow, std::function<POINT()> screenOrigin)
    : m_tree(tree)
    , m_rootWindow(std::move(rootWindow))
    , m_screenOrigin(std::move(screenOrigin))
{
}

int LayerManager::RegisterControl(const wchar_t* name, int parent, Kavio::IControl* control,
                                  Kavio::IControlCore* core)
{
    LogCall(kObject, L"RegisterControl(%ls,%d)", name ? name : L"null", parent);
    // Nothing is stored and no handle is used up when registration is refused. The parent is not
    // checked, so it may be a handle that is not registered.
    if (m_refuse || !control || !core)
        return 0;
    // Handles start at 1 and are not reused after Unregister, so 0 can stand for no control and an
    // old handle does not come to mean a new one.
    int handle = m_nextHandle++;
    Entry& e = m_entries[handle];
    e.name = name ? name : L"";
    e.parent = parent;
    e.control = control;
    e.core = core;
    return handle;
}

HWND LayerManager::GetHWND(int handle)
{
    LogCall(kObject, L"GetHWND(%d)", handle);
    return WindowOf(handle);
}

Kavio::IControl* LayerManager::GetControl(int handle)
{
    LogCall(kObject, L"GetControl(%d)", handle);
    return ControlOf(handle);
}

Kavio::IControlCore* LayerManager::GetCore(int handle)
{
    LogCall(kObject, L"GetCore(%d)", handle);
    return CoreOf(handle);
}

int LayerManager::GetName(int handle, wchar_t* out, int count)
{
    LogCall(kObject, L"GetName(%d,%d)", handle, count);
    const Entry* e = Find(handle);
    // An unknown handle gives an empty string and 0, the same answer as a control without a name.
    return Copy(e ? e->name : std::wstring(), out, count);
}

int LayerManager::GetFullName(int handle, wchar_t* out, int count)
{
    LogCall(kObject, L"GetFullName(%d,%d)", handle, count);
    std::vector<int> chain; // the handle first, the root last
    // Climbs until a handle is not registered, which 0 at the top is not either.
    for (int h = handle; Find(h); h = TreeParent(h)) {
        if (std::find(chain.begin(), chain.end(), h) != chain.end())
            break; // a cycle in registered parents
        chain.push_back(h);
    }
    // Joined from the root down: a control Ok in Panel in Main gives Main.Panel.Ok. An unknown
    // handle leaves the chain empty and gives an empty string.
    std::wstring full;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        full += (it == chain.rbegin() ? L"" : L".") + Find(*it)->name;
    return Copy(full, out, count);
}

void LayerManager::SetFocus(int handle)
{
    LogCall(kObject, L"SetFocus(%d)", handle);
    const int old = m_focus;
    if (old == handle)
        return;
    // Stored before any message goes out, so a handler that asks GetFocus already sees the new
    // holder, and one that calls SetFocus itself starts from the right state.
    m_focus = handle;
    // As with the system's focus messages, wParam names the other side, but as a control handle
    // rather than an HWND: the gainer here, the loser in WM_SETFOCUS.
    if (old)
        Deliver(WM_KILLFOCUS, static_cast<WPARAM>(handle), 0, old);
    if (handle && m_focus == handle) // the loser may have moved the focus on
        Deliver(WM_SETFOCUS, static_cast<WPARAM>(old), 0, handle);
}

int LayerManager::GetFocus()
{
    LogCall(kObject, L"GetFocus()");
    return m_focus;
}

// Only records the holder. It sends no message to the previous one and does not touch the system
// capture; 0 means nobody holds it.
void LayerManager::SetCapture(int handle)
{
    LogCall(kObject, L"SetCapture(%d)", handle);
    m_capture = handle;
}

int LayerManager::GetCapture()
{
    LogCall(kObject, L"GetCapture()");
    return m_capture;
}

// The host listeners hear the event before the call returns, with the
// control's own bag.
void LayerManager::NotifyEvent(int handle, Kavio::IVariableParam* args)
{
    if (args && args->HasInt(4))
        LogCall(kObject, L"NotifyEvent(%d,0x%X)", handle, static_cast<unsigned>(args->GetInt(4, 0)));
    else
        LogCall(kObject, L"NotifyEvent(%d,%ls)", handle, args ? L"-" : L"null");
    // An event from a handle that is not registered is logged and then dropped, as is every event
    // while no router is set.
    if (m_events && Find(handle))
        m_events->Deliver(handle, args);
}

// *result is left to the core.
int LayerManager::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result, int handle)
{
    LogCall(kObject, L"SendMessage(0x%04X,%u,%ld,%d)", msg, static_cast<unsigned>(wParam),
            static_cast<long>(lParam), handle);
    (void)result;
    return Deliver(msg, wParam, lParam, handle);
}

int LayerManager::SetScrollable(int handle, BOOL scrollable)
{
    LogCall(kObject, L"SetScrollable(%d,%d)", handle, scrollable);
    auto it = m_entries.find(handle);
    if (it == m_entries.end())
        return 0;
    // BOOL is an int, so any nonzero value has to count as true.
    it->second.scrollable = scrollable != FALSE;
    return 1;
}

// The core sees the message first (HandleMessage), then as a UI event
// (DispatchMessageEvent), so listeners of UI messages see it whether or not
// the control handled it. A handler may have the control destroyed: the
// second step needs the handle still registered with the same core.
int LayerManager::Deliver(UINT msg, WPARAM wParam, LPARAM lParam, int handle)
{
    Kavio::IControlCore* core = CoreOf(handle);
    if (!core)
        return 0;
    UniqueBag bag;
    try {
        // Slot 0 holds the message, 1 wParam and 2 lParam, the last two as their low 32 bits. Both
        // steps below get this same bag.
        bag.reset(NewBag());
        bag->SetInt(0, static_cast<int>(msg));
        bag->SetDword(1, static_cast<unsigned>(wParam));
        bag->SetDword(2, static_cast<unsigned>(lParam));
    } catch (...) {
        return 0; // out of memory: the control is not told, nothing escapes to the caller
    }
    const BOOL handled = core->HandleMessage(bag.get());
    // Looked up again because HandleMessage may have unregistered the control; `core` may then
    // point to a destroyed object and must not be called.
    if (CoreOf(handle) == core)
        core->DispatchMessageEvent(static_cast<int>(msg), bag.get());
    // Only HandleMessage decides the answer; the event step does not change it.
    return handled ? 1 : 0;
}

POINT* LayerManager::GetLayerOrigin(POINT* out, int handle, const RECT* rect)
{
    LogCall(kObject, L"GetLayerOrigin(%d)", handle);
    if (!out)
        return nullptr;
    // A control with a window of its own draws into that window's layer host
    // at (0, 0). Otherwise windowless ancestors add their offsets up to the
    // first windowed one, whose layer host shows the control.
    if (HasOwnWindow(handle)) {
        *out = POINT{0, 0};
        return out;
    }
    *out = rect ? POINT{rect->left, rect->top} : POINT{0, 0};
    // Example: a rect at (5, 7) whose windowless parent sits at (10, 20) inside a windowed control
    // gives (15, 27). The windowed ancestor's own offset is left out, since its layer host starts
    // at its own corner.
    for (int p = m_tree.ParentOf(handle); p != 0 && !HasOwnWindow(p); p = m_tree.ParentOf(p)) {
        RECT r = m_tree.RectOf(p);
        out->x += r.left;
        out->y += r.top;
    }
    return out;
}

HWND LayerManager::GetOwnerHWND(int handle)
{
    LogCall(kObject, L"GetOwnerHWND(%d)", handle);
    return OwnerWindow(handle);
}

HWND LayerManager::OwnerWindow(int handle) const
{
    // The control itself is asked first. One that is tied to a window that is still null is passed
    // over, and the climb goes on to its parent.
    for (int h = handle; h > 0 && Find(h); h = TreeParent(h))
        if (HWND window = WindowOf(h))
            return window;
    return m_rootWindow ? m_rootWindow() : nullptr;
}

RECT* LayerManager::GetScreenRect(RECT* out, int handle)
{
    LogCall(kObject, L"GetScreenRect(%d)", handle);
    if (!out)
        return nullptr;
    *out = RECT{};
    // A control without a node in the tree answers an empty rectangle, not null.
    if (!m_tree.Has(handle))
        return out;
    // Only the size is taken from this rectangle; the position comes from the tree. With an origin
    // of (30, 40), a screen origin of (100, 200) and a size of 80 by 25 the result is (130, 240,
    // 210, 265).
    RECT r = m_tree.RectOf(handle);
    POINT origin = m_tree.OriginInRoot(handle);
    POINT screen = m_screenOrigin ? m_screenOrigin() : POINT{0, 0};
    *out = {origin.x + screen.x, origin.y + screen.y, origin.x + screen.x + (r.right - r.left),
            origin.y + screen.y + (r.bottom - r.top)};
    return out;
}

void LayerManager::SetLayerValue(int handle, DWORD value)
{
    LogCall(kObject, L"SetLayerValue(%d,%lu)", handle, value);
    auto it = m_entries.find(handle);
    if (it != m_entries.end())
        it->second.layerValue = value;
}

int LayerManager::GetLayerValue(int handle, DWORD* out)
{
    LogCall(kObject, L"GetLayerValue(%d)", handle);
    const Entry* e = Find(handle);
    if (!e)
        return 0;
    // `out` may be null: the return value alone then tells whether the handle is registered. For
    // an unknown handle `out` is left as it was.
    if (out)
        *out = e->layerValue;
    return 1;
}

int LayerManager::GetHover()
{
    LogCall(kObject, L"GetHover()");
    return m_hover;
}

Kavio::IControl* LayerManager::ControlOf(int handle) const
{
    const Entry* e = Find(handle);
    return e ? e->control : nullptr;
}

Kavio::IControlCore* LayerManager::CoreOf(int handle) const
{
    const Entry* e = Find(handle);
    return e ? e->core : nullptr;
}

HWND LayerManager::WindowOf(int handle) const
{
    const Entry* e = Find(handle);
    return e ? e->window : nullptr;
}

void LayerManager::SetWindow(int handle, HWND window)
{
    auto it = m_entries.find(handle);
    if (it == m_entries.end())
        return;
    // The flag is kept apart from the window, so a control counts as windowed even while `window`
    // is null.
    it->second.ownWindow = true;
    it->second.window = window;
}

void LayerManager::ClearWindow(int handle)
{
    auto it = m_entries.find(handle);
    if (it == m_entries.end())
        return;
    it->second.ownWindow = false;
    it->second.window = nullptr;
}

bool LayerManager::HasOwnWindow(int handle) const
{
    const Entry* e = Find(handle);
    return e && e->ownWindow;
}

bool LayerManager::IsScrollable(int handle) const
{
    const Entry* e = Find(handle);
    return e && e->scrollable;
}

int LayerManager::HandleOfWindow(HWND window) const
{
    // Without this test a null window would match a control whose own window does not exist yet.
    if (!window)
        return 0;
    for (const auto& entry : m_entries)
        if (entry.second.ownWindow && entry.second.window == window)
            return entry.first;
    return 0;
}

// Focus, capture and hover are dropped silently, without a message to anyone, so none of them
// keeps naming a control that is gone. Controls registered under this one stay registered, and the
// tree is not touched.
void LayerManager::Unregister(int handle)
{
    m_entries.erase(handle);
    if (m_focus == handle)
        m_focus = 0;
    if (m_capture == handle)
        m_capture = 0;
    if (m_hover == handle)
        m_hover = 0;
}

int LayerManager::RegisteredParent(int handle) const
{
    const Entry* e = Find(handle);
    return e ? e->parent : 0;
}

const wchar_t* LayerManager::NameOf(int handle) const
{
    const Entry* e = Find(handle);
    return e ? e->name.c_str() : nullptr;
}

const LayerManager::Entry* LayerManager::Find(int handle) const
{
    auto it = m_entries.find(handle);
    return it == m_entries.end() ? nullptr : &it->second;
}

// The tree's parent once the control has a node, else the registered one.
int LayerManager::TreeParent(int handle) const
{
    // A control registered under 3 whose node now hangs under 5 answers 5.
    return m_tree.Has(handle) ? m_tree.ParentOf(handle) : RegisteredParent(handle);
}

int LayerManager::Copy(const std::wstring& text, wchar_t* out, int count)
{
    if (!out || count <= 0)
        return 0;
    // Leaves room for the terminator: a text of 6 characters goes into a count of 7 whole, into a
    // count of 4 as its first 3. The return value leaves the terminator out, so an exact fit and a
    // cut text both answer count - 1.
    int n = static_cast<int>(text.size()) < count ? static_cast<int>(text.size()) : count - 1;
    wmemcpy(out, text.c_str(), n);
    out[n] = L'\0';
    return n;
}

} // namespace KavioHost
