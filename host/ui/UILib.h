// The host UI library, IUILib as kavio/UILib.h gives it: the children the
// host makes (its own controls and the control module's components) and
// owns, layouts, listeners, focus, batches, the root layer host and the
// cursor position. Every slot records its call in the call log ("UILib.");
// the reserved ones record an unexpected call. No exception leaves a slot.
#pragma once

#include <windows.h>

#include <kavio/UILib.h>

#include "host/controls/NativeControl.h"
#include "host/ui/Layout.h"
#include "host/ui/OwnedHandles.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KavioHost {

class UILibService final : public Kavio::IUILib {
public:
    // `cursor` and `systemCursor` are the host's pointer settings; `info`
    // is the context handed to the components (filled by the host).
    UILibService(NativeHost& host, Kavio::UILibInfo& info, const POINT& cursor, const bool& systemCursor);
    ~UILibService();
    UILibService(const UILibService&) = delete;
    UILibService& operator=(const UILibService&) = delete;

    void LibReserved0() override { LogUnexpected(L"IUILib", 0); }
    void LibReserved1() override { LogUnexpected(L"IUILib", 1); }
    void LibReserved2() override { LogUnexpected(L"IUILib", 2); }
    void LibReserved3() override { LogUnexpected(L"IUILib", 3); }
    void LibReserved4() override { LogUnexpected(L"IUILib", 4); }
    void LibReserved5() override { LogUnexpected(L"IUILib", 5); }
    void LibReserved6() override { LogUnexpected(L"IUILib", 6); }
    void LibReserved7() override { LogUnexpected(L"IUILib", 7); }
    void LibReserved8() override { LogUnexpected(L"IUILib", 8); }
    int LoadLayout(int parent, const wchar_t* path, int flag) override;
    int RestoreFromXMLNode(int parent, const wchar_t* node, int index, int flag) override;
    int ReloadLayout(int parent, const wchar_t* node, int flag) override;
    void LibReserved12() override { LogUnexpected(L"IUILib", 12); }
    void LibReserved13() override { LogUnexpected(L"IUILib", 13); }
    void LibReserved14() override { LogUnexpected(L"IUILib", 14); }
    int CreateChild(Kavio::IVariableParam* bag, const wchar_t* name, int parent) override;
    void DestroyChild(int handle) override;
    int FindChildByName(const wchar_t* name, int parent) override;
    void LibReserved18() override { LogUnexpected(L"IUILib", 18); }
    void LibReserved19() override { LogUnexpected(L"IUILib", 19); }
    void LibReserved20() override { LogUnexpected(L"IUILib", 20); }
    void LibReserved21() override { LogUnexpected(L"IUILib", 21); }
    void LibReserved22() override { LogUnexpected(L"IUILib", 22); }
    void LibReserved23() override { LogUnexpected(L"IUILib", 23); }
    void LibReserved24() override { LogUnexpected(L"IUILib", 24); }
    void LibReserved25() override { LogUnexpected(L"IUILib", 25); }
    Kavio::IControl* GetControl(int handle) override;
    void LibReserved27() override { LogUnexpected(L"IUILib", 27); }
    void LibReserved28() override { LogUnexpected(L"IUILib", 28); }
    int GetFocusedHandle() override;
    void AddUIEventListener(int handle, Kavio::IUILibEvent* sink) override;
    void RemoveUIEventListener(int handle, Kavio::IUILibEvent* sink) override;
    void AddEventTypeListener(int handle, int eventType, Kavio::IUILibEvent2* sink) override;
    void RemoveEventTypeListener(int handle, int eventType, Kavio::IUILibEvent2* sink) override;
    void BeginBatch() override;
    void EndBatch() override;
    void LibReserved36() override { LogUnexpected(L"IUILib", 36); }
    void LibReserved37() override { LogUnexpected(L"IUILib", 37); }
    void GetRootLayerHost(Kavio::ILayerHost** host, Kavio::IUpdateLock** lock) override;
    void LibReserved39() override { LogUnexpected(L"IUILib", 39); }
    void LibReserved40() override { LogUnexpected(L"IUILib", 40); }
    void LibReserved41() override { LogUnexpected(L"IUILib", 41); }
    void LibReserved42() override { LogUnexpected(L"IUILib", 42); }
    void LibReserved43() override { LogUnexpected(L"IUILib", 43); }
    void LibReserved44() override { LogUnexpected(L"IUILib", 44); }
    void LibReserved45() override { LogUnexpected(L"IUILib", 45); }
    void LibReserved46() override { LogUnexpected(L"IUILib", 46); }
    void LibReserved47() override { LogUnexpected(L"IUILib", 47); }
    void LibReserved48() override { LogUnexpected(L"IUILib", 48); }
    void LibReserved49() override { LogUnexpected(L"IUILib", 49); }
    void LibReserved50() override { LogUnexpected(L"IUILib", 50); }
    void LibReserved51() override { LogUnexpected(L"IUILib", 51); }
    void LibReserved52() override { LogUnexpected(L"IUILib", 52); }
    void LibReserved53() override { LogUnexpected(L"IUILib", 53); }
    void LibReserved54() override { LogUnexpected(L"IUILib", 54); }
    void LibReserved55() override { LogUnexpected(L"IUILib", 55); }
    void LibReserved56() override { LogUnexpected(L"IUILib", 56); }
    void LibReserved57() override { LogUnexpected(L"IUILib", 57); }
    void LibReserved58() override { LogUnexpected(L"IUILib", 58); }
    void LibReserved59() override { LogUnexpected(L"IUILib", 59); }
    void LibReserved60() override { LogUnexpected(L"IUILib", 60); }
    void LibReserved61() override { LogUnexpected(L"IUILib", 61); }
    BOOL GetCursorPos(POINT* out) override;

    // Host side (no call-log entries)
    // The control module: a DLL that exports CreateComponent(int id,
    // unsigned creator id) and, for layouts, GetSelfDescription. One per
    // host; it stays loaded until the host goes.
    BOOL LoadControlModule(const wchar_t* path);
    HMODULE ControlModule() const { return m_module.get(); }
    void SetLayoutFolder(const wchar_t* folder) { m_layouts.SetFolder(folder); }
    // Destroys every child the host made, the last made first.
    void DestroyAll();
    // Drops a control and its subtree from the layer manager, the tree and
    // the listeners (the control itself is not touched).
    void ForgetControl(int handle);

private:
    struct Child {
        Kavio::IComponent* component = nullptr; // a module component, released by the host
        std::unique_ptr<NativeControl> native;  // or one of the host's own
    };
    struct PropertySpec;
    struct Compiled;
    using CreateComponentFn = Kavio::IComponent*(__cdecl*)(int id, unsigned creatorId);

    int MakeNative(std::unique_ptr<NativeControl> native, Kavio::IVariableParam* bag, const wchar_t* name, int parent);
    int MakeComponent(unsigned type, Kavio::IVariableParam* bag, const wchar_t* name, int parent);
    void Destroy(int handle);
    void Sweep();
    int Build(int parent, const wchar_t* node, bool reload);
    bool Compile(const LayoutElement& element, Compiled* out, std::wstring* error);
    bool FindProperty(unsigned type, const std::wstring& name, PropertySpec* out);
    int MakeCompiled(const Compiled& object, int parent);

    NativeHost& m_host;
    Kavio::UILibInfo& m_info;
    const POINT& m_cursor;
    const bool& m_systemCursor;
    LayoutFiles m_layouts;
    int m_batch = 0;
    UniqueModule m_module; // freed after the components it made
    CreateComponentFn m_createComponent = nullptr;
    void* m_getSelfDescription = nullptr;
    std::map<int, Child> m_children; // by handle: handles grow, so this is creation order
    std::vector<std::unique_ptr<NativeControl>> m_disposed; // detached, still running
};

} // namespace KavioHost
