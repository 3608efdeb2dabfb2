// A control on the standalone core inside the stand-in host: a thin owner control
// that forwards to its core, a derived core that records the layer operations the
// fade drives (the bare core leaves them empty), and a plain layer.
#pragma once

#include "framework/bag/VariableParam2.h"
#include "framework/tinycore/KVLTinyCore.h"
#include "host/log/CallLog.h"
#include "host/ui/Host.h"

#include <kavio/Control.h>
#include <kavio/Layer.h>

#include <functional>
#include <string>
#include <vector>

namespace tinycoretest {

// Records what the fade asks of the control's core, under the object name "Core".
class ProbeCore : public Kavio::CKVLTinyCore {
public:
    void SetLayersAlpha(BYTE alpha) override { KavioHost::LogCall(L"Core", L"SetLayersAlpha(%d)", alpha); }
    void SetLayersVisible(BOOL show, BOOL invalidate) override
    {
        KavioHost::LogCall(L"Core", L"SetLayersVisible(%d,%d)", show, invalidate);
    }
    int FireEventDefault(int type, Kavio::IVariableParam* args, int code) override
    {
        KavioHost::LogCall(L"Core", L"FireEventDefault(0x%X,%d,key4=0x%X)", type, code,
                           args ? static_cast<unsigned>(args->GetInt(4, 0)) : 0u);
        // A copy: the handler may destroy this core, and with it onEvent.
        if (const std::function<void()> handler = onEvent)
            handler();
        return 0;
    }

    std::function<void()> onEvent; // runs inside the end event
};

// The owner part of a control: what the core calls back through IControl.
class OwnerControl final : public Kavio::IControl {
public:
    explicit OwnerControl(Kavio::CKVLTinyCore& core) : m_core(core) { core.SetOwnerControl(this, 0, 0); }

    int GetComponentID() override { return 0; }
    int GetVersion() override { return 1; }
    void Release(int) override {}
    int GetHostFlag() override { return 0; }
    void SetHostFlag(int) override {}
    void Reserved5() override {}
    void Reserved6() override {}
    void Reserved7() override {}

    BOOL Create(int reserved, HWND parent) override { return m_core.Create(reserved, parent); }
    void SetParent(Kavio::IControl*) override {}
    void SetProperty(Kavio::IVariableParam* bag) override { m_core.SetProperty(bag); }
    int GetProperty(int) override { return 0; }
    Kavio::IControl* GetParent() override { return m_core.GetParent(); }
    int GetHandle() override { return m_core.GetHandle(); }
    RECT* GetRect(RECT* out, int kind) override { return m_core.GetRect(out, kind); }
    BOOL IsVisible() override { return m_core.IsVisible(); }
    BOOL IsDisabled() override { return m_core.IsDisabled(); }
    void Draw(Kavio::IUICanvas*, int, int) override {}
    void Move3(int, int, int, int) override {}
    void Move2(int, int, int, int) override {}
    int Move(RECT* rect) override { return m_core.Move(rect, 0); }
    void Show(BOOL show) override { m_core.Show(show); }
    void Enable(BOOL enable) override { m_core.Enable(enable); }
    int Invalidate(int area) override { return m_core.Invalidate(area); }
    void SetToolTipText(int) override {}
    void SetFocus() override { m_core.SetFocus(); }
    int SetCapture() override { return m_core.SetCapture(); }
    int ReleaseCapture() override { return m_core.ReleaseCapture(); }
    void BeginUpdate() override { m_core.BeginUpdate(); }
    void EndUpdate() override { m_core.EndUpdate(); }
    void BringToTop() override { m_core.BringToTop(); }
    BOOL IsAncestorOf(int handle) override { return m_core.IsAncestorOf(handle); }
    void ShowToolTip() override {}
    Kavio::IControl* GetFirstChild() override { return m_core.GetFirstChild(); }
    Kavio::IControl* GetLastChild() override { return m_core.GetLastChild(); }
    Kavio::IControl* GetNextSibling() override { return m_core.GetNextSibling(); }
    Kavio::IControl* GetPrevSibling() override { return m_core.GetPrevSibling(); }
    void SetZOrder(int afterHandle) override { m_core.SetZOrder(afterHandle); }
    void SendUIEvent(int) override {}
    void SetCustomData(int) override {}
    int GetCustomData() override { return 0; }
    void DisableFadeEffect(int) override {}
    int SendLayerMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override
    {
        return m_core.SendLayerMessage(msg, w, l, result);
    }
    int MapPointTo(int toHandle, POINT* pt) override { return m_core.MapPointTo(toHandle, pt); }
    int GetDataSource(int, int) override { return 0; }
    int GetName(wchar_t* out, int count) override { return m_core.GetName(out, count); }
    void GetFullName(wchar_t* out, int count) override { m_core.GetFullName(out, count); }
    unsigned GetTypeID() override { return 0; }
    void ResizeByChildren(int) override {}
    void SetCustomCursorID(int) override {}
    int GetRootHandle() override { return m_core.GetRootHandle(); }
    int SetAnchor(int, int, int, int, int, int) override { return 0; }
    int RemoveAnchor(int) override { return 0; }
    int ClearAllAnchor() override { return 0; }
    int SetControlSize(int, int, int) override { return 0; }
    void UpdateWidgetPos(int) override {}
    int Clone(int) override { return 0; }
    int SetScriptFunction(int, int) override { return 0; }
    DWORD GetLayerValue() override { return m_core.GetLayerValue(); }
    HWND GetHWND() override { return m_core.GetHWND(); }
    void ResizeByChildrenEx(int, int) override {}
    int GetScriptFuncName(int) override { return 0; }
    const wchar_t* GetInterfaceName() override { return L"ITestControl"; }
    void Reserved63() override {}
    void Reserved64() override {}

private:
    Kavio::CKVLTinyCore& m_core;
};

// A control made of the probe core and its owner, created in a host under `parent`.
struct TestControl {
    TestControl(KavioHost::Host& host, const wchar_t* name, int parent = 0) : owner(core)
    {
        Kavio::CVariableParam2 bag;
        bag.SetDword(0x300009, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(host.Context())));
        bag.SetString(5, name);
        if (parent != 0)
            bag.SetDword(0x300063, static_cast<unsigned>(parent));
        core.SetProperty(&bag);
    }
    int Handle() { return core.GetHandle(); }

    ProbeCore core;
    OwnerControl owner;
};

// A layer that keeps its visibility and records nothing.
class PlainLayer final : public Kavio::ILayer {
public:
    void LayerReserved0() override {}
    void Draw(Kavio::IUICanvas*, int, int) override {}
    int GetWidth() override { return 10; }
    int GetHeight() override { return 10; }
    void LayerReserved4() override {}
    void LayerReserved5() override {}
    void SetAlpha(BYTE) override {}
    BOOL IsVisible() override { return m_visible; }
    void LayerReserved8() override {}
    void SetVisible(BOOL show) override { m_visible = show; }
    int HitTest(int, int) override { return 1; }
    void SetOwner(int, int) override {}
    void SetClipRect(const RECT* clip) override { m_clip = *clip; }
    void LayerReserved13() override {}
    void LayerReserved14() override {}
    void LayerReserved15() override {}
    void LayerReserved16() override {}
    void LayerReserved17() override {}
    void LayerReserved18() override {}
    int GetOrderFlags() override { return 0; }
    void LayerReserved20() override {}
    int GetOrderFlags2() override { return 0; }
    void LayerReserved22() override {}
    void LayerReserved23() override {}
    void SetOwnerCore(Kavio::IControlCore* core) override { m_core = core; }

    BOOL m_visible = FALSE;
    RECT m_clip = {};
    Kavio::IControlCore* m_core = nullptr;
};

// The call-log entries of the named objects, in order.
inline std::vector<std::wstring> CallsOf(std::initializer_list<const wchar_t*> objects)
{
    std::vector<std::wstring> calls;
    for (int i = 0; i < KavioHost::CallLogSize(); ++i) {
        const std::wstring entry = KavioHost::CallLogEntry(i);
        const std::wstring object = entry.substr(0, entry.find(L'.'));
        for (const wchar_t* wanted : objects) {
            if (object == wanted) {
                calls.push_back(entry);
                break;
            }
        }
    }
    return calls;
}

inline int CountOf(const std::wstring& entry)
{
    int count = 0;
    for (int i = 0; i < KavioHost::CallLogSize(); ++i)
        count += entry == KavioHost::CallLogEntry(i);
    return count;
}

inline std::wstring Hex(const void* p)
{
    wchar_t text[16];
    swprintf(text, 16, L"0x%08X", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(p)));
    return text;
}

} // namespace tinycoretest
