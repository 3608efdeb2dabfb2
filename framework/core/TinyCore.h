// CTinyCore: the base control core. Implements IControlCore (0-61) with default
// bodies and adds positions 62-111, which the scaffolding forwards IControl to.
//
// Positions are the contract: every virtual below is a numbered position, in
// order; helpers without a number are plain members. Calls inside the core go
// through the table so that derived cores and controls take part.
//
// The core owns none of the host objects it points to. Every operation tests
// the host objects it needs and does nothing (answering 0, null or the empty
// rectangle) when one is missing; handle 0 is never handed to the host as a
// registered control. The reserved positions answer as their table says and
// report their own name ("UnImplemented!"), so that a shifted table shows.
#pragma once

#include "framework/component/Reports.h"
#include "framework/core/CoreWork.h"

#include <kavio/ControlCore.h>
#include <kavio/UILib.h>

#include <windows.h>

namespace Kavio {

struct IControlTree;
struct ILayerManager;
struct IUILib;
struct IUICanvas;

// Keeps the embedding control's storage alive across call-outs (scripts,
// listeners, the host) that may release it; a release asked for meanwhile runs
// when the last hold ends. Implemented by the scaffolding.
class ILifetimeHold {
public:
    virtual void AddHold() = 0;
    virtual void DropHold() = 0;

protected:
    ~ILifetimeHold() = default;
};

// Scoped hold on a core's control. After it ends the control may be gone: the
// holder's scope must touch nothing of the core once the hold is released.
class CoreHold {
public:
    explicit CoreHold(ILifetimeHold* lifetime) : m_lifetime(lifetime)
    {
        if (m_lifetime)
            m_lifetime->AddHold();
    }
    ~CoreHold()
    {
        if (m_lifetime)
            m_lifetime->DropHold();
    }
    CoreHold(const CoreHold&) = delete;
    CoreHold& operator=(const CoreHold&) = delete;

private:
    ILifetimeHold* m_lifetime;
};

class CTinyCore : public IControlCore {
public:
    CTinyCore() = default;
    CTinyCore(const CTinyCore&) = delete;
    CTinyCore& operator=(const CTinyCore&) = delete;

    // IControlCore
    IControlCore* SetOwnerControl(IControl* owner, int, int) override;
    void SetLayerHost(ILayerHost* host, IUpdateLock* lock) override;
    ILayerHost* GetLayerHost() override { return m_pLayerHost; }
    IUpdateLock* GetUpdateLock() override { return m_pUpdateLock; }
    BOOL HitTest(int, int, int) override { return 1; }
    BOOL HandleMessage(IVariableParam*) override { return 0; }
    void InitLayers(RECT*) override {}
    void MoveLayers(const POINT*) override {}
    void ShowLayers(BOOL, int) override {}
    void RemoveAllLayers() override {}
    int GetLayerCount() override { return 0; }
    ILayer* GetFirstLayer() override { return nullptr; }
    ILayer* GetLastLayer() override { return nullptr; }
    ILayer* GetFirstLayer2() override { return nullptr; }
    ILayer* GetLastLayer2() override { return nullptr; }
    void Reserved15() override { Unimplemented(L"Reserved15"); }
    int Reserved16() override { return Unimplemented(L"Reserved16"); }
    int Reserved17() override { return Unimplemented(L"Reserved17"); }
    void SetClipToClient(int) override {}
    int GetClipToClient() override { return 0; }
    void UpdateClipRect() override;
    RECT* GetClipRect(RECT* out) override;
    void OnRectChanged(const RECT*, const RECT*) override {}
    int Reserved23() override { return Unimplemented(L"Reserved23"); }
    BOOL GetEventScriptName(int, wchar_t*, int) override { return 0; }
    IMultiStateBGLayer* GetBackgroundLayer() override { return nullptr; }
    int Reserved26() override { return Unimplemented(L"Reserved26"); }
    IWinControl* GetWinControl() override { return nullptr; }
    int Reserved28() override { return Unimplemented(L"Reserved28"); }
    int Reserved29() override { return Unimplemented(L"Reserved29"); }
    BOOL HasCapture() override;
    BOOL HasFocus() override;
    void SetLayersAlpha(BYTE) override {}
    void SetLayersVisible(BOOL, BOOL) override {}
    int Reserved34() override { return Unimplemented(L"Reserved34"); }
    int Reserved35() override { return Unimplemented(L"Reserved35"); }
    int Reserved36() override { return Unimplemented(L"Reserved36"); }
    int Reserved37() override { return Unimplemented(L"Reserved37"); }
    int Reserved38() override { return Unimplemented(L"Reserved38"); }
    void Reserved39(int) override { Unimplemented(L"Reserved39"); }
    int Reserved40() override { return Unimplemented(L"Reserved40"); }
    BOOL IsTopMost() override { return 0; }
    int Reserved42() override { return Unimplemented(L"Reserved42"); }
    void Reserved43(int) override { Unimplemented(L"Reserved43"); }
    IControlCore* SetRoot(BOOL root) override;
    BOOL IsRoot() override { return m_bRoot; }
    int Reserved46() override { return Unimplemented(L"Reserved46"); }
    void Reserved47(int, int, int, int) override { Unimplemented(L"Reserved47"); }
    BOOL IsDragEnabled() override { return 0; }
    int Reserved49(int) override { return Unimplemented(L"Reserved49"); }
    BOOL IsPinnedOnTop() override { return 0; }
    void RefreshLayersVisibility(int fadeMs) override;
    void AddEventListener(int, IUILibEvent2*) override {}
    void RemoveEventListener(int, IUILibEvent2*) override {}
    void DispatchMessageEvent(int, IVariableParam*) override {}
    int FireEvent(int, IVariableParam*, int, const wchar_t*, ...) override { return 0; }
    void CallScriptWithSelf(const char*, const char*, ...) override {}
    int FireEventDefault(int, IVariableParam*, int) override { return 0; }
    int Reserved58(int, int, int) override { return Unimplemented(L"Reserved58"); }
    IControlCore* SetEventSink(IUIMessageSink* sink) override;
    IUIMessageSink* GetEventSink() override { return m_pEventSink; }
    void CopyLayerList(LayerList*) override {}

    // Positions 62-111.
    virtual void ComponentFinalize() {}                                     // 62
    virtual BOOL Create(int reserved, HWND parent);                         // 63
    virtual void SetProperty(IVariableParam* bag);                          // 64
    virtual void SetParent(IControl* parent);                               // 65
    virtual IControl* GetParent();                                          // 66
    virtual int GetHandle() { return m_nHandle; }                           // 67
    virtual RECT* GetRect(RECT* out, int kind);                             // 68
    virtual BOOL IsVisible();                                               // 69
    virtual BOOL IsDisabled();                                              // 70
    virtual void Draw(IUICanvas*, int, int) {}                              // 71
    virtual int Move(RECT* rect, int mode);                                 // 72
    virtual void Show(BOOL show);                                           // 73
    virtual BOOL IsAncestorOf(int handle);                                  // 74
    virtual void Enable(BOOL enable);                                       // 75
    virtual int Invalidate(int);                                            // 76
    virtual void SetFocus();                                                // 77
    virtual int SetCapture();                                               // 78
    virtual int ReleaseCapture();                                           // 79
    virtual void BeginUpdate();                                             // 80
    virtual void EndUpdate();                                               // 81
    virtual void BringToTop();                                              // 82
    virtual IControl* GetFirstChild();                                      // 83
    virtual IControl* GetLastChild();                                       // 84
    virtual IControl* GetNextSibling();                                     // 85
    virtual IControl* GetPrevSibling();                                     // 86
    virtual void SetZOrder(int afterHandle);                                // 87
    virtual int SendLayerMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result); // 88
    virtual int MapPointTo(int toHandle, POINT* pt);                        // 89
    virtual int GetName(wchar_t* out, int count);                           // 90
    virtual void GetFullName(wchar_t* out, int count);                      // 91
    virtual DWORD GetLayerValue();                                          // 92
    virtual HWND GetHWND();                                                 // 93
    virtual int GetRootHandle();                                            // 94
    virtual void AddLayer(ILayer* after, ILayer* layer, int x, int y);      // 95
    virtual void MoveLayer(ILayer* layer, int x, int y);                    // 96
    virtual RECT* GetClientRect(RECT* out);                                 // 97
    virtual void InvalidateLayer(ILayer* layer);                            // 98
    virtual void SetCursor(int cursorId);                                   // 99
    virtual BOOL IsMouseOver();                                             // 100
    virtual void CreateInHost(IVariableParam* bag);                         // 101
    virtual void ApplyRectProperties(IVariableParam* bag);                  // 102
    virtual void ApplyVisibleProperty(IVariableParam* bag);                 // 103
    virtual void ApplyDisabledProperty(IVariableParam* bag);                // 104
    virtual void ApplyTreeProperties(IVariableParam* bag);                  // 105
    virtual void ApplyLayerProperty(IVariableParam* bag);                   // 106
    virtual void Redraw() {}                                                // 107
    virtual void ApplyExtraProperties(IVariableParam*) {}                   // 108
    virtual void InitDefaults();                                            // 109
    virtual void NotifyBeforeShow() {}                                      // 110
    virtual void NotifyShowChanged(BOOL) {}                                 // 111

    // Not numbered.
    void ReleaseInputOnHide();
    void RefreshHoverOnShow();
    ILayer* FindFirstLayerInTree(int handle);
    ILayer* FindLastLayerInTree(int handle);
    ILayer* FindLayerBefore(int handle);
    int CountLayersInTree(int handle);
    void MoveSubtreeLayers(int handle, POINT origin, BOOL updateClip);
    void SetLifetimeHold(ILifetimeHold* lifetime) { m_pLifetime = lifetime; }
    RECT ClipRect() { RECT r; return *GetClipRect(&r); }
    RECT ClientRect() { RECT r; return *GetClientRect(&r); }
    // The control as reports name it (host reads only).
    FenceSite ReportSite() const { return FenceSite{LayerManager(), m_nHandle}; }

protected:
    ~CTinyCore();

    // The host objects, null when the context or the member is missing.
    IControlTree* Tree() const;
    ILayerManager* LayerManager() const;
    IUILib* UILib() const;
    // The core of a handle; null for handle 0 or -1 and without a layer manager.
    IControlCore* CoreOf(int handle) const;
    // A windowed node keeps its layers in its own window's layer host: a window the
    // layer manager knows for it, or a window control of its core.
    bool IsWindowed(int handle) const;
    CoreWork::CoreNode Node() const { return CoreWork::NodeOf(m_pUILibInfo, m_nHandle, m_pEventSink); }

    UILibInfo* m_pUILibInfo = nullptr;
    ILayerHost* m_pLayerHost = nullptr;
    IUpdateLock* m_pUpdateLock = nullptr;
    IUIMessageSink* m_pEventSink = nullptr;
    int m_nHandle = 0;
    IControl* m_pOwner = nullptr;
    RECT m_rcClip = {};
    BOOL m_bRoot = 0;
    ILifetimeHold* m_pLifetime = nullptr;

private:
    int ParentHandle() const;
    int Unimplemented(const wchar_t* operation) const
    {
        ReportUnimplemented(ReportSite(), operation);
        return 0;
    }
};

} // namespace Kavio
