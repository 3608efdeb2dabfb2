// CEventCore: the core every windowless control embeds. Turns window messages
// into UI events, binds script functions to event codes from property bags,
// passes the hub settings to the host, and fires every event along one chain:
// host event hub, bound script, host layer manager, native listeners.
//
// Re-entrancy: a script or listener may release the control in the middle of
// the chain. FireEvent and DispatchMessageEvent hold the control alive until
// they return (see CoreHold); neither touches the core after the hold ends.
#pragma once

#include "framework/core/EventCodes.h"
#include "framework/core/LayerCore.h"

#include <cstdarg>
#include <map>
#include <string>
#include <vector>

namespace Kavio {

// Keys of a message bag.
constexpr unsigned MSGKEY_MESSAGE = 0;
constexpr unsigned MSGKEY_WPARAM = 1;
constexpr unsigned MSGKEY_LPARAM = 2;

struct WindowMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Reads the message keys of a message bag without removing them, so that the
// event core still sees wParam and lParam after a control's HandleMessage.
// False for a null bag.
bool ReadWindowMessage(IVariableParam* msg, WindowMessage* out);

// Reads the message keys of a message bag and takes them out of it, for a
// control whose messages are its own; out may be null when only the keys are
// to go. False for a null bag.
bool TakeWindowMessage(IVariableParam* msg, WindowMessage* out);

class CEventCore : public CLayerCore {
public:
    CEventCore() = default;

    BOOL GetEventScriptName(int code, wchar_t* out, int count) override;            // 24
    void AddEventListener(int eventType, IUILibEvent2* listener) override;           // 52
    void RemoveEventListener(int eventType, IUILibEvent2* listener) override;        // 53
    void DispatchMessageEvent(int message, IVariableParam* msg) override;            // 54
    int FireEvent(int eventType, IVariableParam* args, int code, const wchar_t* format, ...) override; // 55
    void CallScriptWithSelf(const char* function, const char* format, ...) override; // 56
    int FireEventDefault(int eventType, IVariableParam* args, int code) override;    // 57
    void SetProperty(IVariableParam* bag) override;                                  // 64
    void NotifyBeforeShow() override;                                                // 110
    void NotifyShowChanged(BOOL shown) override;                                     // 111

    // Not numbered.
    void LoadScriptBindings(IVariableParam* bag);
    void ApplyHubProperties(IVariableParam* bag);
    // Calls a named host script function; the arguments pass untouched.
    void CallScript(const char* function, const char* format, ...);
    BOOL HasListener(int eventType, IUILibEvent2* listener);
    BOOL HasListeners(int eventType);
    static BOOL IsCtrlDown();
    static BOOL IsShiftDown();
    static BOOL IsAltDown();

protected:
    ~CEventCore() = default;

    // The "o" argument of script calls; null without a context.
    void* ScriptObject() const;

    std::map<int, std::wstring> m_mapScriptFunctions;
    std::map<int, std::vector<IUILibEvent2*>> m_mapEventListeners;

private:
    void CallBoundScript(int code, const wchar_t* format, va_list args);
    void ForwardWheel(int message, WPARAM wParam, LPARAM lParam);
};

} // namespace Kavio
