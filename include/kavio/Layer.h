// ILayer: one drawn layer in a layer host (text, picture, background, custom
// drawing). The host keeps its position; the layer keeps its size, visibility,
// alpha and clip rectangle (in the layer's own coordinates).
// Binary contract: declaration order is slot order; no virtual destructor.
// Slots 25 on belong to the part interfaces that derive from it.
#pragma once

#include <windows.h>

#include <kavio/Canvas.h>

namespace Kavio {

struct IControlCore;
struct ILayerHost;
struct IUpdateLock;
struct IUIMessageSink;

struct ILayer {
    virtual void LayerReserved0() = 0;                               // 0
    virtual void Draw(IUICanvas* surface, int x, int y) = 0;         // 1: x, y = layer's top-left on the surface
    virtual int GetWidth() = 0;                                      // 2
    virtual int GetHeight() = 0;                                     // 3
    virtual void LayerReserved4() = 0;                               // 4
    virtual void LayerReserved5() = 0;                               // 5
    virtual void SetAlpha(BYTE alpha) = 0;                           // 6
    virtual BOOL IsVisible() = 0;                                    // 7
    virtual void LayerReserved8() = 0;                               // 8
    virtual void SetVisible(BOOL show) = 0;                          // 9
    virtual int HitTest(int x, int y) = 0;                           // 10: layer coordinates
    virtual void SetOwner(int owner, int reserved) = 0;              // 11: the library passes (0, 0)
    virtual void SetClipRect(const RECT* clip) = 0;                  // 12: layer coordinates
    virtual void LayerReserved13() = 0;                              // 13
    virtual void LayerReserved14() = 0;                              // 14
    virtual void LayerReserved15() = 0;                              // 15
    virtual void LayerReserved16() = 0;                              // 16
    virtual void LayerReserved17() = 0;                              // 17
    virtual void LayerReserved18() = 0;                              // 18
    virtual int GetOrderFlags() = 0;                                 // 19
    virtual void LayerReserved20() = 0;                              // 20
    virtual int GetOrderFlags2() = 0;                                // 21
    virtual void LayerReserved22() = 0;                              // 22
    virtual void LayerReserved23() = 0;                              // 23
    virtual void SetOwnerCore(IControlCore* core) = 0;               // 24: not owned

protected:
    ~ILayer() = default;
};

} // namespace Kavio
