// The core table of every control, between the core class and the scaffolding
// (the header is the core's slot table; positions as in include/kavio/ControlCore.h
// and framework/core/TinyCore.h).
//
// Every slot is final and fenced (framework/component/Fence.h): the host calls
// these positions directly, and nothing a core or a control throws may cross into
// it. A control cannot replace a core operation by redeclaring it; it changes the
// few that controls change through their handlers (CoreHitTest, CoreHandleMessage,
// CoreInitLayers, CoreShowLayers, CoreOnRectChanged, CoreIsDragEnabled,
// CoreInitDefaults, CoreNotifyShowChanged), plain public members of the control
// with the operation's arguments that hide the defaults below, which run the core
// class's own body. Every other position runs the core class's body.
//
// Left open: the variadic FireEvent (55) and CallScriptWithSelf (56), which cannot
// pass their argument lists on; the core's bodies throw nothing and call only the
// host and the listeners, whose call-backs are fenced where they are implemented.
// Position 62 (ComponentFinalize) is the scaffolding's; CWinCore's 113 stays its own.
//
// No new virtual operation here: the core table keeps its positions.
#pragma once

#include "framework/component/Fence.h"

#include <kavio/ControlCore.h>

#include <windows.h>

namespace Kavio {

struct IControl;
struct IVariableParam;
struct IUICanvas;

template <class Core, class C>
class TCoreSlots : public Core {
public:
    IControlCore* SetOwnerControl(IControl* owner, int a, int b) final // 0
    {
        IControlCore* const self = this;
        return Fence(L"SetOwnerControl", self, [&] { return Core::SetOwnerControl(owner, a, b); });
    }
    void SetLayerHost(ILayerHost* host, IUpdateLock* lock) final // 1
    {
        Fence(L"SetLayerHost", [&] { Core::SetLayerHost(host, lock); });
    }
    ILayerHost* GetLayerHost() final { return Fence(L"GetLayerHost", [&] { return Core::GetLayerHost(); }); } // 2
    IUpdateLock* GetUpdateLock() final { return Fence(L"GetUpdateLock", [&] { return Core::GetUpdateLock(); }); } // 3
    BOOL HitTest(int x, int y, int reserved) final // 4
    {
        return Fence(L"HitTest", [&] { return Self().CoreHitTest(x, y, reserved); });
    }
    BOOL HandleMessage(IVariableParam* msg) final // 5
    {
        return Fence(L"HandleMessage", [&] { return Self().CoreHandleMessage(msg); });
    }
    void InitLayers(RECT* rect) final { Fence(L"InitLayers", [&] { Self().CoreInitLayers(rect); }); } // 6
    void MoveLayers(const POINT* origin) final { Fence(L"MoveLayers", [&] { Core::MoveLayers(origin); }); } // 7
    void ShowLayers(BOOL show, int fadeMs) final // 8
    {
        Fence(L"ShowLayers", [&] { Self().CoreShowLayers(show, fadeMs); });
    }
    void RemoveAllLayers() final { Fence(L"RemoveAllLayers", [&] { Core::RemoveAllLayers(); }); } // 9
    int GetLayerCount() final { return Fence(L"GetLayerCount", [&] { return Core::GetLayerCount(); }); } // 10
    ILayer* GetFirstLayer() final { return Fence(L"GetFirstLayer", [&] { return Core::GetFirstLayer(); }); } // 11
    ILayer* GetLastLayer() final { return Fence(L"GetLastLayer", [&] { return Core::GetLastLayer(); }); } // 12
    ILayer* GetFirstLayer2() final { return Fence(L"GetFirstLayer2", [&] { return Core::GetFirstLayer2(); }); } // 13
    ILayer* GetLastLayer2() final { return Fence(L"GetLastLayer2", [&] { return Core::GetLastLayer2(); }); } // 14
    void Reserved15() final { Fence(L"Reserved15", [&] { Core::Reserved15(); }); } // 15
    int Reserved16() final { return Fence(L"Reserved16", [&] { return Core::Reserved16(); }); } // 16
    int Reserved17() final { return Fence(L"Reserved17", [&] { return Core::Reserved17(); }); } // 17
    void SetClipToClient(int value) final { Fence(L"SetClipToClient", [&] { Core::SetClipToClient(value); }); } // 18
    int GetClipToClient() final { return Fence(L"GetClipToClient", [&] { return Core::GetClipToClient(); }); } // 19
    void UpdateClipRect() final { Fence(L"UpdateClipRect", [&] { Core::UpdateClipRect(); }); } // 20
    RECT* GetClipRect(RECT* out) final // 21
    {
        return Fence(L"GetClipRect", out, [&] { return Core::GetClipRect(out); });
    }
    void OnRectChanged(const RECT* oldRect, const RECT* newRect) final // 22
    {
        Fence(L"OnRectChanged", [&] { Self().CoreOnRectChanged(oldRect, newRect); });
    }
    int Reserved23() final { return Fence(L"Reserved23", [&] { return Core::Reserved23(); }); } // 23
    BOOL GetEventScriptName(int code, wchar_t* out, int count) final // 24
    {
        return Fence(L"GetEventScriptName", [&] { return Core::GetEventScriptName(code, out, count); });
    }
    IMultiStateBGLayer* GetBackgroundLayer() final // 25
    {
        return Fence(L"GetBackgroundLayer", [&] { return Core::GetBackgroundLayer(); });
    }
    int Reserved26() final { return Fence(L"Reserved26", [&] { return Core::Reserved26(); }); } // 26
    IWinControl* GetWinControl() final { return Fence(L"GetWinControl", [&] { return Core::GetWinControl(); }); } // 27
    int Reserved28() final { return Fence(L"Reserved28", [&] { return Core::Reserved28(); }); } // 28
    int Reserved29() final { return Fence(L"Reserved29", [&] { return Core::Reserved29(); }); } // 29
    BOOL HasCapture() final { return Fence(L"HasCapture", [&] { return Core::HasCapture(); }); } // 30
    BOOL HasFocus() final { return Fence(L"HasFocus", [&] { return Core::HasFocus(); }); } // 31
    void SetLayersAlpha(BYTE alpha) final { Fence(L"SetLayersAlpha", [&] { Core::SetLayersAlpha(alpha); }); } // 32
    void SetLayersVisible(BOOL show, BOOL invalidate) final // 33
    {
        Fence(L"SetLayersVisible", [&] { Core::SetLayersVisible(show, invalidate); });
    }
    int Reserved34() final { return Fence(L"Reserved34", [&] { return Core::Reserved34(); }); } // 34
    int Reserved35() final { return Fence(L"Reserved35", [&] { return Core::Reserved35(); }); } // 35
    int Reserved36() final { return Fence(L"Reserved36", [&] { return Core::Reserved36(); }); } // 36
    int Reserved37() final { return Fence(L"Reserved37", [&] { return Core::Reserved37(); }); } // 37
    int Reserved38() final { return Fence(L"Reserved38", [&] { return Core::Reserved38(); }); } // 38
    void Reserved39(int a) final { Fence(L"Reserved39", [&] { Core::Reserved39(a); }); } // 39
    int Reserved40() final { return Fence(L"Reserved40", [&] { return Core::Reserved40(); }); } // 40
    BOOL IsTopMost() final { return Fence(L"IsTopMost", [&] { return Core::IsTopMost(); }); } // 41
    int Reserved42() final { return Fence(L"Reserved42", [&] { return Core::Reserved42(); }); } // 42
    void Reserved43(int a) final { Fence(L"Reserved43", [&] { Core::Reserved43(a); }); } // 43
    IControlCore* SetRoot(BOOL root) final // 44
    {
        IControlCore* const self = this;
        return Fence(L"SetRoot", self, [&] { return Core::SetRoot(root); });
    }
    BOOL IsRoot() final { return Fence(L"IsRoot", [&] { return Core::IsRoot(); }); } // 45
    int Reserved46() final { return Fence(L"Reserved46", [&] { return Core::Reserved46(); }); } // 46
    void Reserved47(int a, int b, int c, int d) final // 47
    {
        Fence(L"Reserved47", [&] { Core::Reserved47(a, b, c, d); });
    }
    BOOL IsDragEnabled() final { return Fence(L"IsDragEnabled", [&] { return Self().CoreIsDragEnabled(); }); } // 48
    int Reserved49(int a) final { return Fence(L"Reserved49", [&] { return Core::Reserved49(a); }); } // 49
    BOOL IsPinnedOnTop() final { return Fence(L"IsPinnedOnTop", [&] { return Core::IsPinnedOnTop(); }); } // 50
    void RefreshLayersVisibility(int fadeMs) final // 51
    {
        Fence(L"RefreshLayersVisibility", [&] { Core::RefreshLayersVisibility(fadeMs); });
    }
    void AddEventListener(int eventType, IUILibEvent2* listener) final // 52
    {
        Fence(L"AddEventListener", [&] { Core::AddEventListener(eventType, listener); });
    }
    void RemoveEventListener(int eventType, IUILibEvent2* listener) final // 53
    {
        Fence(L"RemoveEventListener", [&] { Core::RemoveEventListener(eventType, listener); });
    }
    void DispatchMessageEvent(int message, IVariableParam* msg) final // 54
    {
        Fence(L"DispatchMessageEvent", [&] { Core::DispatchMessageEvent(message, msg); });
    }
    int FireEventDefault(int eventType, IVariableParam* args, int code) final // 57
    {
        return Fence(L"FireEventDefault", [&] { return Core::FireEventDefault(eventType, args, code); });
    }
    int Reserved58(int a, int b, int c) final // 58
    {
        return Fence(L"Reserved58", [&] { return Core::Reserved58(a, b, c); });
    }
    IControlCore* SetEventSink(IUIMessageSink* sink) final // 59
    {
        IControlCore* const self = this;
        return Fence(L"SetEventSink", self, [&] { return Core::SetEventSink(sink); });
    }
    IUIMessageSink* GetEventSink() final { return Fence(L"GetEventSink", [&] { return Core::GetEventSink(); }); } // 60
    void CopyLayerList(LayerList* out) final { Fence(L"CopyLayerList", [&] { Core::CopyLayerList(out); }); } // 61
    BOOL Create(int reserved, HWND parent) final // 63
    {
        return Fence(L"Create", [&] { return Core::Create(reserved, parent); });
    }
    void SetProperty(IVariableParam* bag) final { Fence(L"SetProperty", [&] { Core::SetProperty(bag); }); } // 64
    void SetParent(IControl* parent) final { Fence(L"SetParent", [&] { Core::SetParent(parent); }); } // 65
    IControl* GetParent() final { return Fence(L"GetParent", [&] { return Core::GetParent(); }); } // 66
    int GetHandle() final { return Fence(L"GetHandle", [&] { return Core::GetHandle(); }); } // 67
    RECT* GetRect(RECT* out, int kind) final // 68
    {
        return Fence(L"GetRect", out, [&] { return Core::GetRect(out, kind); });
    }
    BOOL IsVisible() final { return Fence(L"IsVisible", [&] { return Core::IsVisible(); }); } // 69
    BOOL IsDisabled() final { return Fence(L"IsDisabled", [&] { return Core::IsDisabled(); }); } // 70
    void Draw(IUICanvas* surface, int x, int y) final { Fence(L"Draw", [&] { Core::Draw(surface, x, y); }); } // 71
    int Move(RECT* rect, int mode) final { return Fence(L"Move", [&] { return Core::Move(rect, mode); }); } // 72
    void Show(BOOL show) final { Fence(L"Show", [&] { Core::Show(show); }); } // 73
    BOOL IsAncestorOf(int handle) final // 74
    {
        return Fence(L"IsAncestorOf", [&] { return Core::IsAncestorOf(handle); });
    }
    void Enable(BOOL enable) final { Fence(L"Enable", [&] { Core::Enable(enable); }); } // 75
    int Invalidate(int area) final { return Fence(L"Invalidate", [&] { return Core::Invalidate(area); }); } // 76
    void SetFocus() final { Fence(L"SetFocus", [&] { Core::SetFocus(); }); } // 77
    int SetCapture() final { return Fence(L"SetCapture", [&] { return Core::SetCapture(); }); } // 78
    int ReleaseCapture() final { return Fence(L"ReleaseCapture", [&] { return Core::ReleaseCapture(); }); } // 79
    void BeginUpdate() final { Fence(L"BeginUpdate", [&] { Core::BeginUpdate(); }); } // 80
    void EndUpdate() final { Fence(L"EndUpdate", [&] { Core::EndUpdate(); }); } // 81
    void BringToTop() final { Fence(L"BringToTop", [&] { Core::BringToTop(); }); } // 82
    IControl* GetFirstChild() final { return Fence(L"GetFirstChild", [&] { return Core::GetFirstChild(); }); } // 83
    IControl* GetLastChild() final { return Fence(L"GetLastChild", [&] { return Core::GetLastChild(); }); } // 84
    IControl* GetNextSibling() final { return Fence(L"GetNextSibling", [&] { return Core::GetNextSibling(); }); } // 85
    IControl* GetPrevSibling() final { return Fence(L"GetPrevSibling", [&] { return Core::GetPrevSibling(); }); } // 86
    void SetZOrder(int afterHandle) final { Fence(L"SetZOrder", [&] { Core::SetZOrder(afterHandle); }); } // 87
    int SendLayerMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) final // 88
    {
        return Fence(L"SendLayerMessage", [&] { return Core::SendLayerMessage(msg, wParam, lParam, result); });
    }
    int MapPointTo(int toHandle, POINT* pt) final // 89
    {
        return Fence(L"MapPointTo", [&] { return Core::MapPointTo(toHandle, pt); });
    }
    int GetName(wchar_t* out, int count) final // 90
    {
        return Fence(L"GetName", [&] { return Core::GetName(out, count); });
    }
    void GetFullName(wchar_t* out, int count) final // 91
    {
        Fence(L"GetFullName", [&] { Core::GetFullName(out, count); });
    }
    DWORD GetLayerValue() final { return Fence(L"GetLayerValue", [&] { return Core::GetLayerValue(); }); } // 92
    HWND GetHWND() final { return Fence(L"GetHWND", [&] { return Core::GetHWND(); }); } // 93
    int GetRootHandle() final { return Fence(L"GetRootHandle", [&] { return Core::GetRootHandle(); }); } // 94
    void AddLayer(ILayer* after, ILayer* layer, int x, int y) final // 95
    {
        Fence(L"AddLayer", [&] { Core::AddLayer(after, layer, x, y); });
    }
    void MoveLayer(ILayer* layer, int x, int y) final // 96
    {
        Fence(L"MoveLayer", [&] { Core::MoveLayer(layer, x, y); });
    }
    RECT* GetClientRect(RECT* out) final // 97
    {
        return Fence(L"GetClientRect", out, [&] { return Core::GetClientRect(out); });
    }
    void InvalidateLayer(ILayer* layer) final // 98
    {
        Fence(L"InvalidateLayer", [&] { Core::InvalidateLayer(layer); });
    }
    void SetCursor(int cursorId) final { Fence(L"SetCursor", [&] { Core::SetCursor(cursorId); }); } // 99
    BOOL IsMouseOver() final { return Fence(L"IsMouseOver", [&] { return Core::IsMouseOver(); }); } // 100
    void CreateInHost(IVariableParam* bag) final { Fence(L"CreateInHost", [&] { Core::CreateInHost(bag); }); } // 101
    void ApplyRectProperties(IVariableParam* bag) final // 102
    {
        Fence(L"ApplyRectProperties", [&] { Core::ApplyRectProperties(bag); });
    }
    void ApplyVisibleProperty(IVariableParam* bag) final // 103
    {
        Fence(L"ApplyVisibleProperty", [&] { Core::ApplyVisibleProperty(bag); });
    }
    void ApplyDisabledProperty(IVariableParam* bag) final // 104
    {
        Fence(L"ApplyDisabledProperty", [&] { Core::ApplyDisabledProperty(bag); });
    }
    void ApplyTreeProperties(IVariableParam* bag) final // 105
    {
        Fence(L"ApplyTreeProperties", [&] { Core::ApplyTreeProperties(bag); });
    }
    void ApplyLayerProperty(IVariableParam* bag) final // 106
    {
        Fence(L"ApplyLayerProperty", [&] { Core::ApplyLayerProperty(bag); });
    }
    void Redraw() final { Fence(L"Redraw", [&] { Core::Redraw(); }); } // 107
    void ApplyExtraProperties(IVariableParam* bag) final // 108
    {
        Fence(L"ApplyExtraProperties", [&] { Core::ApplyExtraProperties(bag); });
    }
    void InitDefaults() final { Fence(L"InitDefaults", [&] { Self().CoreInitDefaults(); }); } // 109
    void NotifyBeforeShow() final { Fence(L"NotifyBeforeShow", [&] { Core::NotifyBeforeShow(); }); } // 110
    void NotifyShowChanged(BOOL shown) final // 111
    {
        Fence(L"NotifyShowChanged", [&] { Self().CoreNotifyShowChanged(shown); });
    }
    void AddLayerOnTop(ILayer* layer, int x, int y) final // 112
    {
        Fence(L"AddLayerOnTop", [&] { Core::AddLayerOnTop(layer, x, y); });
    }

    // Handlers: the defaults. A control that defines one of these hides it.
    BOOL CoreHitTest(int x, int y, int reserved) { return Core::HitTest(x, y, reserved); }
    BOOL CoreHandleMessage(IVariableParam* msg) { return Core::HandleMessage(msg); }
    void CoreInitLayers(RECT* rect) { Core::InitLayers(rect); }
    void CoreShowLayers(BOOL show, int fadeMs) { Core::ShowLayers(show, fadeMs); }
    void CoreOnRectChanged(const RECT* oldRect, const RECT* newRect) { Core::OnRectChanged(oldRect, newRect); }
    BOOL CoreIsDragEnabled() { return Core::IsDragEnabled(); }
    void CoreInitDefaults() { Core::InitDefaults(); }
    void CoreNotifyShowChanged(BOOL shown) { Core::NotifyShowChanged(shown); }

protected:
    TCoreSlots() = default;
    ~TCoreSlots() = default;

private:
    C& Self() { return static_cast<C&>(*this); }

    template <class Body>
    auto Fence(const wchar_t* operation, Body&& body) -> decltype(body())
    {
        return Fenced(this->ReportSite(), operation, body);
    }

    template <class Result, class Body>
    Result Fence(const wchar_t* operation, Result fallback, Body&& body)
    {
        return Fenced(this->ReportSite(), operation, fallback, body);
    }
};

} // namespace Kavio
