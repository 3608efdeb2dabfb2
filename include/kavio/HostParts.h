// Host parts: the windows, layers, image boxes, cursors and parsers that the
// host's component factory creates for controls, by component id.
// Binary contract: declaration order is slot order; no virtual destructors.
// Base order is part of the contract: IComponent is the first base of
// IWinControl, ICursorFactory, ICustomDrawLayer and IUIProperty; the drawing
// parts put ILayer first, so their own slots continue ILayer's table (25 on)
// and IComponent is a later base. Convert with static_cast, never reinterpret.
#pragma once

#include <windows.h>

#include <kavio/Component.h>
#include <kavio/Layer.h>
#include <kavio/LayerHost.h>
#include <kavio/MessageSink.h>
#include <kavio/UIClock.h>
#include <kavio/VariableParam.h>

// IWinControl has an operation of that name; the platform's macro is
// withdrawn for every unit that includes this header (use CreateWindowExW).
#undef CreateWindow

namespace Kavio {

enum HostPartId : int {
    CID_WIN_CONTROL = 299,
    CID_MULTISTATE_BG_LAYER = 334,
    CID_UI_PROPERTY = 336,
    CID_MULTISTATE_IMAGE_BOX = 392,
    CID_CURSOR_FACTORY = 408,
    CID_CUSTOM_DRAW_LAYER = 861,
    CID_VORN_IMAGE_BOX = 214,
    CID_ONE_LINE_TEXT_LAYER = 0x01000005,
};

// Property ids the parts read from the bags they are given.
enum HostPartProperty : unsigned {
    PROP_BACKGROUND_MODE = 0x200000,  // int: 0 nothing drawn, 1 solid colour
    PROP_BACKGROUND_TEXT = 0x200001,  // string: "COLOR:RGB:r,g,b;" or "COLOR:0xrrggbb;"
    PROP_BACKGROUND_COLOR = 0x20000a, // dword COLORREF
    PROP_TEXT_COLOR = 0x101A00,       // dword COLORREF (TextColor)
    PROP_CAPTION = 0x101A02,          // string: the one-line text (Caption)
    PROP_TEXT_FONT = 0x101A03,        // string "face,height[,weight]" (TextFont)
    PROP_IMAGE = 0x100A00,            // string: picture file path (Image)
};

// The real window of a control that owns one.
struct IWinControl : IComponent {
    virtual void SetProperties(IVariableParam* bag) = 0;                       // 8
    virtual int CreateWindow(unsigned style, unsigned exStyle, HWND parent) = 0; // 9
    virtual HWND GetHWND() = 0;                                                 // 10
    virtual int Move(const RECT* oldRect, const RECT* rect) = 0;                // 11
    virtual void ShowWindow(int command) = 0;                                   // 12: 5 show, 0 hide
    virtual int Enable(int enable) = 0;                                         // 13
    virtual int Invalidate(const RECT* area, int erase) = 0;                    // 14: this host repaints all, never reads area
    virtual void Reserved15() = 0;                                              // 15
    virtual ILayerHost* GetLayerHost() = 0;                                     // 16
    virtual IUpdateLock* GetUpdateLock() = 0;                                   // 17
    virtual void AttachHandle(int controlHandle) = 0;                           // 18
    virtual void SetFocus() = 0;                                                // 19
    virtual void Reserved20() = 0;                                              // 20
    virtual void SetCapture() = 0;                                              // 21
    virtual void ReleaseCapture() = 0;                                          // 22
    virtual int BringToTop() = 0;                                               // 23
    virtual void UpdateBackground() = 0;                                        // 24
    virtual void Reserved25() = 0;                                              // 25
    virtual void Reserved26() = 0;                                              // 26
    virtual IUIMessageSink* GetMessageSink() = 0;                               // 27

protected:
    ~IWinControl() = default;
};

// A background of one colour (mode 1) or nothing (mode 0), sized by its owner.
struct IMultiStateBGLayer : ILayer, IComponent {
    virtual void Reserved25() = 0;                                              // 25
    virtual void SetProperties(IVariableParam* bag) = 0;                        // 26
    virtual void SetSize(int width, int height) = 0;                            // 27

protected:
    ~IMultiStateBGLayer() = default;
};

// One line of text in a real font; its size is the text's extent.
struct IOneLineTextLayer : ILayer, IComponent {
    virtual void SetProperties(IVariableParam* bag) = 0;                        // 25
    virtual void SetFont(const LOGFONTW* font) = 0;                             // 26
    virtual void SetText(const wchar_t* text) = 0;                              // 27: copied
    virtual void SetTextColor(COLORREF color) = 0;                              // 28
    virtual void SetLayoutWidth(int width) = 0;                                 // 29: 0 = no limit
    virtual void GetFont(LOGFONTW* out) = 0;                                    // 30

protected:
    ~IOneLineTextLayer() = default;
};

// A picture from a file, drawn at its own size or at a display size.
struct IVornImageBox : ILayer, IComponent {
    // 1 loaded, 0 not; the picture shows at its own size until SetDisplaySize.
    virtual int SetImage(const wchar_t* path) = 0;                              // 25
    virtual void SetProperties(IVariableParam* bag) = 0;                        // 26
    virtual void Reserved27() = 0;                                              // 27
    virtual void Reserved28() = 0;                                              // 28
    virtual void Reserved29() = 0;                                              // 29
    virtual void SetDisplaySize(int mode, int width, int height) = 0;           // 30: mode 1 stretch, 0 own size
    virtual void Reserved31() = 0;  virtual void Reserved32() = 0;              // 31-32
    virtual void Reserved33() = 0;  virtual void Reserved34() = 0;              // 33-34
    virtual void Reserved35() = 0;  virtual void Reserved36() = 0;              // 35-36
    virtual void Reserved37() = 0;  virtual void Reserved38() = 0;              // 37-38
    virtual void Reserved39() = 0;  virtual void Reserved40() = 0;              // 39-40
    virtual void Reserved41() = 0;  virtual void Reserved42() = 0;              // 41-42
    virtual void Reserved43() = 0;  virtual void Reserved44() = 0;              // 43-44
    virtual void Reserved45() = 0;  virtual void Reserved46() = 0;              // 45-46
    virtual void Reserved47() = 0;  virtual void Reserved48() = 0;              // 47-48
    virtual void Reserved49() = 0;  virtual void Reserved50() = 0;              // 49-50
    virtual void Reserved51() = 0;                                              // 51
    // a: a `const wchar_t*` path; b: nonzero to keep the current display size.
    virtual int SetImageEx(int a, int b) = 0;                                   // 52

protected:
    ~IVornImageBox() = default;
};

// The state selector of a multi-state image box (its second table).
struct IMultiStateSelector {
    virtual void SelectState(int state) = 0;                                    // 0

protected:
    ~IMultiStateSelector() = default;
};

// A picture with states; properties carry the picture (PROP_IMAGE).
struct IMultiStateImageBox : ILayer, IMultiStateSelector, IComponent {
    virtual int SetImage(const wchar_t* path) = 0;                              // 25
    virtual void SetProperties(IVariableParam* bag) = 0;                        // 26

protected:
    ~IMultiStateImageBox() = default;
};

// The cursor ids of ICursorFactory::SetCursor.
enum CursorFactoryId : int {
    CURSOR_FACTORY_DEFAULT = 0, // the host's default shape
    CURSOR_FACTORY_ARROW = 1,
    CURSOR_FACTORY_HAND = 7,
};

// Sets the host's cursor by id.
struct ICursorFactory : IComponent {
    virtual int SetCursor(int cursorId) = 0;                                    // 8: 1 set, 0 unknown id (the cursor stays)

protected:
    ~ICursorFactory() = default;
};

// The drawer registered with a custom draw layer. The layer calls OnDraw with
// its top-left (x, y) on the surface and the part of the surface it may paint
// (clip, surface coordinates); OnDraw2 is not called by this host.
struct ICustomDrawLayerEvent : IEvent {
    virtual int OnDraw(IUICanvas* canvas, int x, int y, BYTE alpha, RECT clip) = 0;  // 1
    virtual int OnDraw2(IUICanvas* canvas, int x, int y, BYTE alpha, RECT clip) = 0; // 2

protected:
    ~ICustomDrawLayerEvent() = default;
};

// A layer whose content its listeners paint; it keeps no picture of its own.
struct ICustomDrawLayer : IComponent, ILayer {
    // Does not take ownership; the listener must be removed before it dies.
    virtual void AddDrawListener(ICustomDrawLayerEvent* listener, int reserved) = 0; // 8
    // 1 when the listener was registered and is removed; 0 otherwise.
    virtual int RemoveDrawListener(ICustomDrawLayerEvent* listener) = 0;        // 9
    // 1 when the size is taken; 0 for a negative width or height (the size stays).
    virtual int SetSize(int width, int height) = 0;                             // 10

protected:
    ~ICustomDrawLayer() = default;
};

// Parses a property text by name into typed entries of a bag.
struct IUIProperty : IComponent {
    // 1 when the text was understood and the bag filled, else 0 (bag untouched).
    virtual int ParseProperty(const wchar_t* name, const wchar_t* text, IVariableParam* bag) = 0; // 8

protected:
    ~IUIProperty() = default;
};

} // namespace Kavio
