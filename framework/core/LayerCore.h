// CLayerCore: remembers the layers the control itself placed in its window's
// layer host, with their offsets, and drives them with the control: hit test,
// moving, showing, alpha, clip rectangles, repainting and removal.
// The list holds plain pointers; the layers belong to whoever created them.
#pragma once

#include "framework/core/TinyCore.h"

namespace Kavio {

class CLayerCore : public CTinyCore {
public:
    CLayerCore() = default;

    BOOL HitTest(int x, int y, int reserved) override;                 // 4
    void MoveLayers(const POINT* origin) override;                     // 7
    void ShowLayers(BOOL show, int fadeMs) override;                   // 8
    void RemoveAllLayers() override;                                   // 9
    int GetLayerCount() override;                                      // 10
    ILayer* GetFirstLayer() override;                                  // 11
    ILayer* GetLastLayer() override;                                   // 12
    void UpdateClipRect() override;                                    // 20
    void SetLayersAlpha(BYTE alpha) override;                          // 32
    void SetLayersVisible(BOOL show, BOOL invalidate) override;        // 33
    void CopyLayerList(LayerList* out) override;                       // 61
    void ComponentFinalize() override;                                 // 62
    void AddLayer(ILayer* after, ILayer* layer, int x, int y) override; // 95
    void MoveLayer(ILayer* layer, int x, int y) override;              // 96
    void Redraw() override;                                            // 107

    virtual void AddLayerOnTop(ILayer* layer, int x, int y);           // 112

protected:
    ~CLayerCore() = default;

    LayerEntries m_lstLayers;

private:
    // Sets every layer's visibility; repaints the ones that changed when asked.
    void ApplyVisibility(BOOL show, BOOL invalidate);
};

} // namespace Kavio
