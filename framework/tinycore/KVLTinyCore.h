// CKVLTinyCore: a control core that implements the whole IControlCore by itself,
// in place of the CTinyCore -> CLayerCore -> CEventCore chain. It registers the
// control with the host, applies the common properties, keeps its own layer lists
// (with the host's layer groups) and shows and hides its layers with a fade on the
// host clock. The fade's end alpha is the Alpha property (0x100007).
//
// It fires no events and applies nothing to its layers by itself: SetLayersAlpha,
// SetLayersVisible, MoveLayers, Redraw and the event slots are empty and HitTest
// answers 1; a derived core supplies them. The fade drives the core that the layer
// manager knows for the handle, so with a derived core it is the derived core's.
//
// Table: slots 0-61 are IControlCore's; slot 62 is ComponentFinalize, as in every
// other core, so a control that embeds this core reaches its own finalisation
// there; the operations from Create (63) on follow in declaration order.
//
// Ownership: the host context, layer host, update lock, sink, owner and layers are
// the host's or the control's; the core owns only its lists and its fade.
//
// Handle 0 (not registered) is never handed to the host: every operation that would
// name the own handle does nothing then, as without a host context.
#pragma once

#include "framework/component/Reports.h"
#include "framework/core/CoreWork.h"
#include "framework/tinycore/LayerFade.h"

#include <kavio/ControlCore.h>

#include <windows.h>

#include <memory>

namespace Kavio {

struct UILibInfo;
struct IUILib;
struct IControlTree;
struct ILayerManager;

class CKVLTinyCore : public IControlCore {
public:
    CKVLTinyCore();
    // Stops and frees the fade, then gives up capture, focus and hover held by the
    // control or inside it, without calling into the control. Layers stay in the
    // layer host and are not told.
    ~CKVLTinyCore();
    CKVLTinyCore(const CKVLTinyCore&) = delete;
    CKVLTinyCore& operator=(const CKVLTinyCore&) = delete;

    // IControlCore
    IControlCore* SetOwnerControl(IControl* owner, int, int) override;
    void SetLayerHost(ILayerHost* host, IUpdateLock* lock) override; // stops a running fade first
    ILayerHost* GetLayerHost() override;
    IUpdateLock* GetUpdateLock() override;
    BOOL HitTest(int x, int y, int reserved) override;
    BOOL HandleMessage(IVariableParam* msg) override;
    void InitLayers(RECT* rect) override;
    void MoveLayers(const POINT* origin) override;
    // Duration in ms (the word read as unsigned): 0 shows or hides at once, any
    // other value fades when a clock is found, else acts at once.
    void ShowLayers(BOOL show, int fadeMs) override;
    void RemoveAllLayers() override; // empties both lists; the layer host is not told
    int GetLayerCount() override;
    ILayer* GetFirstLayer() override;
    ILayer* GetLastLayer() override;
    ILayer* GetFirstLayer2() override; // both from the front of the second list
    ILayer* GetLastLayer2() override;
    void Reserved15() override;
    int Reserved16() override;
    int Reserved17() override;
    void SetClipToClient(int value) override;
    int GetClipToClient() override;
    void UpdateClipRect() override;
    RECT* GetClipRect(RECT* out) override;
    void OnRectChanged(const RECT* oldRect, const RECT* newRect) override;
    int Reserved23() override;
    BOOL GetEventScriptName(int code, wchar_t* out, int count) override;
    IMultiStateBGLayer* GetBackgroundLayer() override;
    int Reserved26() override;
    IWinControl* GetWinControl() override;
    int Reserved28() override;
    int Reserved29() override;
    BOOL HasCapture() override;
    BOOL HasFocus() override;
    void SetLayersAlpha(BYTE alpha) override;
    void SetLayersVisible(BOOL show, BOOL invalidate) override;
    int Reserved34() override;
    int Reserved35() override;
    int Reserved36() override;
    int Reserved37() override;
    int Reserved38() override;
    void Reserved39(int) override;
    int Reserved40() override;
    BOOL IsTopMost() override;
    int Reserved42() override;
    void Reserved43(int) override;
    IControlCore* SetRoot(BOOL root) override;
    BOOL IsRoot() override;
    int Reserved46() override;
    void Reserved47(int, int, int, int) override;
    BOOL IsDragEnabled() override;
    int Reserved49(int) override;
    BOOL IsPinnedOnTop() override;
    void RefreshLayersVisibility(int fadeMs) override;
    void AddEventListener(int eventType, IUILibEvent2* listener) override;
    void RemoveEventListener(int eventType, IUILibEvent2* listener) override;
    void DispatchMessageEvent(int message, IVariableParam* msg) override;
    int FireEvent(int eventType, IVariableParam* args, int code, const wchar_t* format, ...) override;
    void CallScriptWithSelf(const char* function, const char* format, ...) override;
    int FireEventDefault(int eventType, IVariableParam* args, int code) override;
    int Reserved58(int, int, int) override;
    IControlCore* SetEventSink(IUIMessageSink* sink) override;
    IUIMessageSink* GetEventSink() override;
    void CopyLayerList(LayerList* out) override; // appends the first list, in order

    // Overrideables (slots 62 on, in this order)
    virtual void ComponentFinalize();                           // 62: stops a running fade
    virtual BOOL Create(int reserved, HWND parent);             // 63
    virtual void SetProperty(IVariableParam* bag);              // 64
    virtual IControl* GetParent();                              // 65
    virtual int GetHandle();                                    // 66
    virtual RECT* GetRect(RECT* out, int kind);                 // 67
    virtual BOOL IsVisible();                                   // 68
    virtual BOOL IsDisabled();                                  // 69
    virtual int Move(RECT* rect, int mode);                     // 70
    virtual void Show(BOOL show);                               // 71: no fade, no UI event
    virtual BOOL IsAncestorOf(int handle);                      // 72
    virtual void Enable(BOOL enable);                           // 73
    virtual int Invalidate(int area);                           // 74
    virtual void SetFocus();                                    // 75
    virtual int SetCapture();                                   // 76: the host's capture only
    virtual int ReleaseCapture();                               // 77: only a capture this control holds
    virtual void BeginUpdate();                                 // 78
    virtual void EndUpdate();                                   // 79
    virtual void BringToTop();                                  // 80
    virtual IControl* GetFirstChild();                          // 81
    virtual IControl* GetLastChild();                           // 82
    virtual IControl* GetNextSibling();                         // 83
    virtual IControl* GetPrevSibling();                         // 84
    virtual void SetZOrder(int afterHandle);                    // 85
    virtual int SendLayerMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result); // 86
    virtual int MapPointTo(int toHandle, POINT* pt);            // 87
    virtual int GetName(wchar_t* out, int count);               // 88
    virtual void GetFullName(wchar_t* out, int count);          // 89
    virtual DWORD GetLayerValue();                              // 90
    virtual HWND GetHWND();                                     // 91
    virtual int GetRootHandle();                                // 92
    virtual void AddLayer(ILayer* after, ILayer* layer, int x, int y); // 93
    virtual void MoveLayer(ILayer* layer, int x, int y);       // 94: the listed offset stays
    virtual RECT* GetClientRect(RECT* out);                     // 95
    virtual void InvalidateLayer(ILayer* layer);                // 96: visible layers only
    virtual void SetCursor(int cursorId);                       // 97
    virtual BOOL IsMouseOver();                                 // 98
    virtual void CreateInHost(IVariableParam* bag);             // 99
    virtual void ApplyRectProperties(IVariableParam* bag);      // 100
    virtual void ApplyVisibleProperty(IVariableParam* bag);     // 101
    virtual void ApplyDisabledProperty(IVariableParam* bag);    // 102
    virtual void ApplyTreeProperties(IVariableParam* bag);      // 103
    virtual void ApplyLayerProperty(IVariableParam* bag);       // 104
    virtual void Redraw();                                      // 105
    virtual void ApplyExtraProperties(IVariableParam* bag);     // 106
    virtual void InitDefaults();                                // 107

    // Gives up capture, focus and hover held by the control or inside it; the
    // scaffolding's finalisation runs it while the control is whole.
    void ReleaseInputOnHide();

    // Attributes
    CLayerFade* GetFade() const { return m_pFade.get(); }
    int GetLayerParam() const { return m_nLayerParam; }
    // The control as reports name it; the reserved slots report their own name.
    FenceSite ReportSite() const { return FenceSite{Manager(), m_nHandle}; }

protected:
    // Implementation
    IUILib* Lib() const;
    IControlTree* Tree() const;
    ILayerManager* Manager() const;
    CLayerFade* EnsureFade();

    CoreWork::CoreNode Node() const { return CoreWork::NodeOf(m_pUILibInfo, m_nHandle, m_pEventSink); }

    // The walks pass over a node only when the layer manager knows a window for it.
    ILayer* FindFirstLayerInTree(int handle);
    ILayer* FindLastLayerInTree(int handle);
    ILayer* FindLayerBefore(int handle);
    int CountLayersInTree(int handle);

    UILibInfo* m_pUILibInfo = nullptr;
    ILayerHost* m_pLayerHost = nullptr;
    IUpdateLock* m_pUpdateLock = nullptr;
    IUIMessageSink* m_pEventSink = nullptr;
    std::unique_ptr<CLayerFade> m_pFade;
    int m_nHandle = 0;
    int m_nLayerParam = 0;
    IControl* m_pOwner = nullptr;
    RECT m_rcClip = {};
    BOOL m_bRoot = FALSE;
    LayerEntries m_lstLayers;
    LayerEntries m_lstLayers2;
};

} // namespace Kavio
