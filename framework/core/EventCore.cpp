#include "framework/core/EventCore.h"

#include "framework/bag/VariableParamHolder.h"
#include "framework/hostaccess/HostLog.h"

#include <kavio/HostServices.h>
#include <kavio/UILibEvent.h>
#include <kavio/VariableParam.h>

#include <algorithm>

namespace Kavio {

namespace {

constexpr unsigned PROP_HAS_SCRIPT_EVENTS = 10;
constexpr unsigned PROP_HAS_HUB_PARAMS = 11;
constexpr unsigned PROP_SCRIPT_FUNCTION_BASE = 0x400000;
constexpr unsigned PROP_HUB_PARAM_BASE = 0x400100;
constexpr unsigned PROP_HUB_SWITCH = 0x400200;
constexpr int kBindableCodes = 128;
constexpr int kScriptNameChars = 64;

bool KeyDown(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

// The host takes script names and formats in the thread's ANSI code page. The
// buffer is sized by a counting call; an empty answer means no conversion.
bool ToThreadAnsi(const wchar_t* text, std::string* out)
{
    const int bytes = WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return false;
    out->assign(static_cast<size_t>(bytes), '\0');
    if (WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, &(*out)[0], bytes, nullptr, nullptr) != bytes)
        return false;
    out->resize(static_cast<size_t>(bytes) - 1);
    return true;
}

} // namespace

bool ReadWindowMessage(IVariableParam* msg, WindowMessage* out)
{
    if (!msg || !out)
        return false;
    out->message = static_cast<UINT>(msg->GetInt(MSGKEY_MESSAGE, 0));
    out->wParam = msg->GetDword(MSGKEY_WPARAM, 0);
    out->lParam = static_cast<LPARAM>(msg->GetDword(MSGKEY_LPARAM, 0));
    return true;
}

bool TakeWindowMessage(IVariableParam* msg, WindowMessage* out)
{
    if (!msg)
        return false;
    WindowMessage taken = {};
    taken.message = static_cast<UINT>(msg->GetInt(MSGKEY_MESSAGE, 1));
    taken.wParam = msg->GetDword(MSGKEY_WPARAM, 1);
    taken.lParam = static_cast<LPARAM>(msg->GetDword(MSGKEY_LPARAM, 1));
    if (out)
        *out = taken;
    return true;
}

BOOL CEventCore::IsCtrlDown()
{
    return KeyDown(VK_CONTROL) || KeyDown(VK_RCONTROL);
}

BOOL CEventCore::IsShiftDown()
{
    return KeyDown(VK_LSHIFT) || KeyDown(VK_RSHIFT);
}

BOOL CEventCore::IsAltDown()
{
    return KeyDown(VK_LMENU) || KeyDown(VK_RMENU);
}

void* CEventCore::ScriptObject() const
{
    return m_pUILibInfo ? m_pUILibInfo->ScriptContext : nullptr;
}

// ---- Properties

void CEventCore::SetProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CoreHold hold(m_pLifetime);
    CLayerCore::SetProperty(bag);
    LoadScriptBindings(bag);
    ApplyHubProperties(bag);
}

void CEventCore::LoadScriptBindings(IVariableParam* bag)
{
    if (!bag || !bag->HasInt(PROP_HAS_SCRIPT_EVENTS))
        return;
    for (int code = 0; code < kBindableCodes; ++code) {
        const unsigned id = PROP_SCRIPT_FUNCTION_BASE + code;
        if (!bag->HasString(id))
            continue;
        wchar_t name[kScriptNameChars] = {};
        bag->GetString(id, name, kScriptNameChars, 1);
        try {
            m_mapScriptFunctions[code] = name;
        } catch (...) {
            // Out of memory: the code keeps its binding.
        }
    }
}

void CEventCore::ApplyHubProperties(IVariableParam* bag)
{
    if (!bag)
        return;
    IEventHub* hub = m_pUILibInfo ? m_pUILibInfo->EventHub : nullptr;
    if (m_nHandle == 0)
        hub = nullptr;
    if (bag->HasInt(PROP_HUB_SWITCH)) {
        const int on = bag->GetInt(PROP_HUB_SWITCH, 1);
        if (hub && on == 0)
            hub->DisableNotify(m_nHandle);
        else if (hub)
            hub->EnableNotify(m_nHandle);
    }
    if (!bag->HasInt(PROP_HAS_HUB_PARAMS))
        return;
    for (int i = 0; i < kBindableCodes; ++i) {
        const unsigned id = PROP_HUB_PARAM_BASE + i;
        if (!bag->HasDword(id))
            continue;
        const DWORD value = bag->GetDword(id, 1);
        if (hub)
            hub->SetEventValue(m_nHandle, i, value);
    }
}

BOOL CEventCore::GetEventScriptName(int code, wchar_t* out, int count)
{
    if (code < 0 || code >= kBindableCodes || !out)
        return 0;
    const auto found = m_mapScriptFunctions.find(code);
    if (found == m_mapScriptFunctions.end() || found->second.empty())
        return 0;
    const std::wstring& name = found->second;
    if (count <= 0 || name.size() >= static_cast<size_t>(count))
        return 0;
    std::copy(name.c_str(), name.c_str() + name.size() + 1, out);
    return 1;
}

// ---- Firing

int CEventCore::FireEvent(int eventType, IVariableParam* args, int code, const wchar_t* format, ...)
{
    CoreHold hold(m_pLifetime);
    ILayerManager* manager = LayerManager();
    if (m_nHandle != 0 && m_pUILibInfo && m_pUILibInfo->EventHub)
        m_pUILibInfo->EventHub->NoteEvent(m_nHandle, code);
    if (format) {
        va_list list;
        va_start(list, format);
        CallBoundScript(code, format, list);
        va_end(list);
    }
    if (m_nHandle != 0 && manager)
        manager->NotifyEvent(m_nHandle, args);
    const auto entry = m_mapEventListeners.find(eventType);
    if (entry != m_mapEventListeners.end()) {
        // A listener may add or remove listeners: walk a copy, and skip one
        // that was removed meanwhile.
        std::vector<IUILibEvent2*> listeners;
        try {
            listeners = entry->second;
        } catch (...) {
            return 0;
        }
        for (IUILibEvent2* listener : listeners) {
            if (listener && HasListener(eventType, listener))
                listener->OnUIEvent(m_nHandle, eventType, args);
        }
    }
    return 0;
}

void CEventCore::CallBoundScript(int code, const wchar_t* format, va_list args)
{
    IScriptDispatcher* dispatcher = GetHostScriptDispatcher();
    if (!dispatcher)
        return;
    wchar_t name[kScriptNameChars] = {};
    if (!GetEventScriptName(code, name, kScriptNameChars))
        return;
    std::string narrowName;
    std::string narrowFormat;
    try {
        if (!ToThreadAnsi(name, &narrowName) || !ToThreadAnsi(format, &narrowFormat))
            return;
    } catch (...) {
        return;
    }
    dispatcher->CallScript(narrowName.c_str(), narrowFormat.c_str(), &args);
}

int CEventCore::FireEventDefault(int eventType, IVariableParam* args, int code)
{
    return FireEvent(eventType, args, code, L"oi", ScriptObject(), m_nHandle);
}

void CEventCore::CallScriptWithSelf(const char* function, const char* format, ...)
{
    IScriptDispatcher* dispatcher = GetHostScriptDispatcher();
    if (!dispatcher || !function || !format)
        return;
    va_list list;
    va_start(list, format);
    // The caller reserved the first two words for the script object and the handle.
    void** words = reinterpret_cast<void**>(list);
    words[0] = ScriptObject();
    words[1] = reinterpret_cast<void*>(static_cast<INT_PTR>(m_nHandle));
    dispatcher->CallScript(function, format, &list);
    va_end(list);
}

void CEventCore::CallScript(const char* function, const char* format, ...)
{
    IScriptDispatcher* dispatcher = GetHostScriptDispatcher();
    if (!dispatcher || !function || !format)
        return;
    va_list list;
    va_start(list, format);
    dispatcher->CallScript(function, format, &list);
    va_end(list);
}

// ---- Window messages

void CEventCore::DispatchMessageEvent(int message, IVariableParam* msg)
{
    if (!msg)
        return;
    CoreHold hold(m_pLifetime);
    msg->SetInt(EVENTKEY_TYPE, UIEVENT_MESSAGE);
    WindowMessage read = {};
    ReadWindowMessage(msg, &read);
    const WPARAM wParam = read.wParam;
    const LPARAM lParam = read.lParam;
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    const int w = static_cast<int>(wParam);
    const int l = static_cast<int>(lParam);
    void* script = ScriptObject();
    const int h = m_nHandle;

    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        const int code = message == WM_MOUSEMOVE     ? OnMouseMove
                         : message == WM_LBUTTONDOWN ? OnLButtonDown
                         : message == WM_LBUTTONUP   ? OnLButtonUp
                         : message == WM_RBUTTONDOWN ? OnRButtonDown
                                                     : OnRButtonUp;
        FireEvent(UIEVENT_MESSAGE, msg, code, L"oiiiibbb", script, h, x, y, w,
                  IsCtrlDown(), IsShiftDown(), IsAltDown());
        break;
    }
    case WM_MOUSEWHEEL: {
        BOOL forward = 0;
        FireEvent(UIEVENT_MESSAGE, msg, OnMouseWheel, L"oiiiibbb>b", script, h, x, y, w,
                  IsCtrlDown(), IsShiftDown(), IsAltDown(), &forward);
        if (forward)
            ForwardWheel(message, wParam, lParam);
        break;
    }
    case WM_LBUTTONDBLCLK:
        FireEvent(UIEVENT_MESSAGE, msg, OnLButtonDblClk, L"oiii", script, h, x, y);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        FireEvent(UIEVENT_MESSAGE, msg, message == WM_KEYDOWN ? OnKeyDown : OnKeyUp, L"oiii", script, h, w, l);
        break;
    case WM_CHAR:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_CAPTURECHANGED: {
        const int code = message == WM_CHAR        ? OnChar
                         : message == WM_SETFOCUS  ? OnSetFocus
                         : message == WM_KILLFOCUS ? OnKillFocus
                                                   : OnCaptureChanged;
        FireEvent(UIEVENT_MESSAGE, msg, code, L"oii", script, h, w);
        break;
    }
    case WM_CREATE:
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE: {
        const int code = message == WM_CREATE ? OnCreate : message == WM_MOUSEHOVER ? OnMouseHover : OnMouseLeave;
        FireEvent(UIEVENT_MESSAGE, msg, code, L"oi", script, h);
        break;
    }
    default:
        FireEventDefault(UIEVENT_MESSAGE, msg, EVENT_NO_SCRIPT);
        break;
    }
}

// The wheel climbs the tree for as long as each level's script answers true.
void CEventCore::ForwardWheel(int message, WPARAM wParam, LPARAM lParam)
{
    IControlTree* tree = Tree();
    if (!tree || m_nHandle == 0)
        return;
    const int parent = tree->GetParent(m_nHandle);
    IControlCore* parentCore = CoreOf(parent);
    if (!parentCore)
        return;
    VariableParamHolder bag;
    if (!bag)
        return;
    bag->SetInt(MSGKEY_MESSAGE, message);
    bag->SetDword(MSGKEY_WPARAM, static_cast<unsigned>(wParam));
    bag->SetDword(MSGKEY_LPARAM, static_cast<unsigned>(lParam));
    parentCore->DispatchMessageEvent(message, bag);
}

// ---- Listeners

void CEventCore::AddEventListener(int eventType, IUILibEvent2* listener)
{
    if (!listener || HasListener(eventType, listener))
        return;
    try {
        m_mapEventListeners[eventType].push_back(listener);
    } catch (...) {
        // Out of memory: the listener is not added, and no empty entry stays.
        const auto entry = m_mapEventListeners.find(eventType);
        if (entry != m_mapEventListeners.end() && entry->second.empty())
            m_mapEventListeners.erase(entry);
    }
}

void CEventCore::RemoveEventListener(int eventType, IUILibEvent2* listener)
{
    if (!listener)
        return;
    const auto entry = m_mapEventListeners.find(eventType);
    if (entry == m_mapEventListeners.end())
        return;
    std::vector<IUILibEvent2*>& listeners = entry->second;
    const auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase(found);
    if (listeners.empty())
        m_mapEventListeners.erase(entry);
}

BOOL CEventCore::HasListener(int eventType, IUILibEvent2* listener)
{
    const auto entry = m_mapEventListeners.find(eventType);
    if (entry == m_mapEventListeners.end())
        return 0;
    return std::find(entry->second.begin(), entry->second.end(), listener) != entry->second.end();
}

BOOL CEventCore::HasListeners(int eventType)
{
    return m_mapEventListeners.count(eventType) != 0;
}

// ---- Showing

void CEventCore::NotifyBeforeShow()
{
    CLayerCore::NotifyBeforeShow();
    VariableParamHolder bag;
    if (bag)
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_BEFORE_SHOW);
    FireEventDefault(UIEVENT_BEFORE_SHOW, bag, OnShowing);
}

void CEventCore::NotifyShowChanged(BOOL shown)
{
    CLayerCore::NotifyShowChanged(shown);
    const int type = shown ? UIEVENT_SHOWN : UIEVENT_HIDDEN;
    VariableParamHolder bag;
    if (bag)
        bag->SetInt(EVENTKEY_TYPE, type);
    FireEventDefault(type, bag, shown ? OnShow : OnHide);
}

} // namespace Kavio
