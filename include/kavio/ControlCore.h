// IControlCore: the control core as the host sees it, positions 0-61.
// Binary contract: declaration order is slot order; no destructor among the slots.
// Reserved positions keep their places; nobody in the library calls them.
// Slots that hand back a RECT by value are declared with an explicit out-pointer
// (this in ECX, out at [esp], out returned in EAX), the host compiler's sequence.
#pragma once

#include <windows.h>

namespace Kavio {

struct IControl;
struct IVariableParam;
struct ILayer;
struct ILayerHost;
struct IUpdateLock;
struct IUIMessageSink;
struct IUILibEvent2;
struct IMultiStateBGLayer;
struct IWinControl;

// A layer that a core placed, with its offset from the control's top-left corner.
struct LayerEntry {
    ILayer* layer;
    int x;
    int y;
};

// The list that CopyLayerList (61) appends to, laid out as the host compiler's list
// of LayerEntry: the host owns it. A pointer to the head node, then the count. The
// head is a sentinel: its next is the first entry and its prev the last, both the
// head itself while the list is empty. Every node is {next, prev, value}. The nodes
// the library appends come from the process heap, from which the host's runtime
// frees them.
struct LayerListNode {
    LayerListNode* next;
    LayerListNode* prev;
    LayerEntry value;
};
struct LayerList {
    LayerListNode* head;
    unsigned size;
};
static_assert(sizeof(LayerListNode) == 20 && sizeof(LayerList) == 8, "the host compiler's list layout");

struct IControlCore {
    virtual IControlCore* SetOwnerControl(IControl* owner, int, int) = 0;   // 0
    virtual void SetLayerHost(ILayerHost* host, IUpdateLock* lock) = 0;     // 1
    virtual ILayerHost* GetLayerHost() = 0;                                 // 2
    virtual IUpdateLock* GetUpdateLock() = 0;                               // 3
    virtual BOOL HitTest(int x, int y, int reserved) = 0;                   // 4
    virtual BOOL HandleMessage(IVariableParam* msg) = 0;                    // 5
    virtual void InitLayers(RECT* rect) = 0;                                // 6
    virtual void MoveLayers(const POINT* origin) = 0;                       // 7
    virtual void ShowLayers(BOOL show, int fadeMs) = 0;                     // 8
    virtual void RemoveAllLayers() = 0;                                     // 9
    virtual int GetLayerCount() = 0;                                        // 10
    virtual ILayer* GetFirstLayer() = 0;                                    // 11
    virtual ILayer* GetLastLayer() = 0;                                     // 12
    virtual ILayer* GetFirstLayer2() = 0;                                   // 13
    virtual ILayer* GetLastLayer2() = 0;                                    // 14
    virtual void Reserved15() = 0;                                          // 15
    virtual int Reserved16() = 0;                                           // 16
    virtual int Reserved17() = 0;                                           // 17
    virtual void SetClipToClient(int value) = 0;                            // 18
    virtual int GetClipToClient() = 0;                                      // 19
    virtual void UpdateClipRect() = 0;                                      // 20
    virtual RECT* GetClipRect(RECT* out) = 0;                               // 21
    virtual void OnRectChanged(const RECT* oldRect, const RECT* newRect) = 0; // 22
    virtual int Reserved23() = 0;                                           // 23
    virtual BOOL GetEventScriptName(int code, wchar_t* out, int count) = 0; // 24
    virtual IMultiStateBGLayer* GetBackgroundLayer() = 0;                   // 25
    virtual int Reserved26() = 0;                                           // 26
    virtual IWinControl* GetWinControl() = 0;                               // 27
    virtual int Reserved28() = 0;                                           // 28
    virtual int Reserved29() = 0;                                           // 29
    virtual BOOL HasCapture() = 0;                                          // 30
    virtual BOOL HasFocus() = 0;                                            // 31
    virtual void SetLayersAlpha(BYTE alpha) = 0;                            // 32
    virtual void SetLayersVisible(BOOL show, BOOL invalidate) = 0;          // 33
    virtual int Reserved34() = 0;                                           // 34
    virtual int Reserved35() = 0;                                           // 35
    virtual int Reserved36() = 0;                                           // 36
    virtual int Reserved37() = 0;                                           // 37
    virtual int Reserved38() = 0;                                           // 38
    virtual void Reserved39(int) = 0;                                       // 39
    virtual int Reserved40() = 0;                                           // 40
    virtual BOOL IsTopMost() = 0;                                           // 41
    virtual int Reserved42() = 0;                                           // 42
    virtual void Reserved43(int) = 0;                                       // 43
    virtual IControlCore* SetRoot(BOOL root) = 0;                           // 44
    virtual BOOL IsRoot() = 0;                                              // 45
    virtual int Reserved46() = 0;                                           // 46
    virtual void Reserved47(int, int, int, int) = 0;                        // 47
    virtual BOOL IsDragEnabled() = 0;                                       // 48
    virtual int Reserved49(int) = 0;                                        // 49
    virtual BOOL IsPinnedOnTop() = 0;                                       // 50
    virtual void RefreshLayersVisibility(int fadeMs) = 0;                   // 51
    virtual void AddEventListener(int eventType, IUILibEvent2* listener) = 0;    // 52
    virtual void RemoveEventListener(int eventType, IUILibEvent2* listener) = 0; // 53
    virtual void DispatchMessageEvent(int message, IVariableParam* msg) = 0;     // 54
    // Variadic slots are cdecl with this on the stack; the caller removes the words.
    virtual int FireEvent(int eventType, IVariableParam* args, int code, const wchar_t* format, ...) = 0; // 55
    virtual void CallScriptWithSelf(const char* function, const char* format, ...) = 0;                   // 56
    virtual int FireEventDefault(int eventType, IVariableParam* args, int code) = 0;                      // 57
    virtual int Reserved58(int, int, int) = 0;                              // 58
    virtual IControlCore* SetEventSink(IUIMessageSink* sink) = 0;           // 59
    virtual IUIMessageSink* GetEventSink() = 0;                             // 60
    virtual void CopyLayerList(LayerList* out) = 0;                         // 61

protected:
    ~IControlCore() = default;
};

} // namespace Kavio
