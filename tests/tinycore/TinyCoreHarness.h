// A control on the standalone core inside the stand-in host: a thin owner control
// that forwards to its core, a derived core that records the layer operations the
// fade drives (the bare core leaves them empty), and a plain layer.
#pragma once

#include "framework/bag/VariableParam2.h"
#include "framework/tinycore/KVLTinyCore.h"
#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/ControlStub.h"
#include "tests/support/LayerStub.h"

#include <functional>
#include <initializer_list>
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
class OwnerControl final : public kvltest::ControlStub {
public:
    explicit OwnerControl(Kavio::CKVLTinyCore& core) : m_core(core) { core.SetOwnerControl(this, 0, 0); }

    BOOL Create(int reserved, HWND parent) override { return m_core.Create(reserved, parent); }
    void SetProperty(Kavio::IVariableParam* bag) override { m_core.SetProperty(bag); }
    Kavio::IControl* GetParent() override { return m_core.GetParent(); }
    int GetHandle() override { return m_core.GetHandle(); }
    RECT* GetRect(RECT* out, int kind) override { return m_core.GetRect(out, kind); }
    BOOL IsVisible() override { return m_core.IsVisible(); }
    BOOL IsDisabled() override { return m_core.IsDisabled(); }
    int Move(RECT* rect) override { return m_core.Move(rect, 0); }
    void Show(BOOL show) override { m_core.Show(show); }
    void Enable(BOOL enable) override { m_core.Enable(enable); }
    int Invalidate(int area) override { return m_core.Invalidate(area); }
    void SetFocus() override { m_core.SetFocus(); }
    int SetCapture() override { return m_core.SetCapture(); }
    int ReleaseCapture() override { return m_core.ReleaseCapture(); }
    void BeginUpdate() override { m_core.BeginUpdate(); }
    void EndUpdate() override { m_core.EndUpdate(); }
    void BringToTop() override { m_core.BringToTop(); }
    BOOL IsAncestorOf(int handle) override { return m_core.IsAncestorOf(handle); }
    Kavio::IControl* GetFirstChild() override { return m_core.GetFirstChild(); }
    Kavio::IControl* GetLastChild() override { return m_core.GetLastChild(); }
    Kavio::IControl* GetNextSibling() override { return m_core.GetNextSibling(); }
    Kavio::IControl* GetPrevSibling() override { return m_core.GetPrevSibling(); }
    void SetZOrder(int afterHandle) override { m_core.SetZOrder(afterHandle); }
    int SendLayerMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override
    {
        return m_core.SendLayerMessage(msg, w, l, result);
    }
    int MapPointTo(int toHandle, POINT* pt) override { return m_core.MapPointTo(toHandle, pt); }
    int GetName(wchar_t* out, int count) override { return m_core.GetName(out, count); }
    void GetFullName(wchar_t* out, int count) override { m_core.GetFullName(out, count); }
    int GetRootHandle() override { return m_core.GetRootHandle(); }
    DWORD GetLayerValue() override { return m_core.GetLayerValue(); }
    HWND GetHWND() override { return m_core.GetHWND(); }
    const wchar_t* GetInterfaceName() override { return L"ITestControl"; }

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

// A 10 x 10 layer that keeps its visibility, clip and owner core and records nothing.
class PlainLayer final : public kvltest::LayerStub {
public:
    PlainLayer() : LayerStub(10, 10) {}

    BOOL IsVisible() override { return m_visible; }
    void SetVisible(BOOL show) override { m_visible = show; }
    void SetClipRect(const RECT* clip) override { m_clip = *clip; }
    void SetOwnerCore(Kavio::IControlCore* core) override { m_core = core; }

    BOOL m_visible = FALSE;
    RECT m_clip = {};
    Kavio::IControlCore* m_core = nullptr;
};

// The call-log entries of the named objects, in order.
inline std::vector<std::wstring> CallsOf(std::initializer_list<const wchar_t*> objects)
{
    std::vector<std::wstring> prefixes;
    for (const wchar_t* object : objects)
        prefixes.push_back(std::wstring(object) + L".");
    return kvltest::CallLogEntries(prefixes);
}

inline int CountOf(const std::wstring& entry)
{
    int count = 0;
    for (int i = 0; i < KavioHost::CallLogSize(); ++i)
        count += entry == KavioHost::CallLogEntry(i);
    return count;
}

using kvltest::Hex;

} // namespace tinycoretest
