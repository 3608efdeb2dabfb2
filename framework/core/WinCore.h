// CWinCore: the core of a control with a host window of its own. Holds the
// window control (299), whose layer host, update lock and message sink the
// control and its children use once it is created, and the background layer
// (334). Either part may be missing (the factory may have made none): every
// operation tests the part before it uses it.
//
// The window's layer host goes with the window control, at finalisation or, when
// a control skips the window core's finalisation, at destruction. The cores below
// that still use it (windowless descendants inherited it) give their layers back
// and forget it first, so that no later call reaches a layer host that is gone,
// whatever order the host releases the controls in.
#pragma once

#include "framework/core/EventCore.h"
#include "framework/hostaccess/KavioPtr.h"

namespace Kavio {

class CWinCore : public CEventCore {
public:
    CWinCore() = default;

    void InitLayers(RECT* rect) override;                               // 6
    void SetClipToClient(int value) override;                           // 18
    int GetClipToClient() override { return m_bClipToClient; }          // 19
    void OnRectChanged(const RECT* oldRect, const RECT* newRect) override; // 22
    IMultiStateBGLayer* GetBackgroundLayer() override { return m_pBGLayer; } // 25
    IWinControl* GetWinControl() override { return m_pWinControl; }     // 27
    void ComponentFinalize() override;                                  // 62
    BOOL Create(int reserved, HWND parent) override;                    // 63
    void SetProperty(IVariableParam* bag) override;                     // 64
    void Draw(IUICanvas* surface, int x, int y) override;               // 71
    int Move(RECT* rect, int mode) override;                            // 72
    void Show(BOOL show) override;                                      // 73
    void Enable(BOOL enable) override;                                  // 75
    int Invalidate(int area) override;                                  // 76
    void SetFocus() override;                                           // 77
    int SetCapture() override;                                          // 78
    int ReleaseCapture() override;                                      // 79
    void BringToTop() override;                                         // 82
    void CreateInHost(IVariableParam* bag) override;                    // 101
    void InitDefaults() override;                                       // 109

    virtual int CreateWindowControl(HWND parent);                       // 113

protected:
    ~CWinCore();

    // The background as a layer of the layer host; null without one.
    ILayer* BackgroundLayer() const;

    // Destroyed in reverse order: the background first, then the window.
    TKavioPtr<IWinControl, 1> m_pWinControl;
    TKavioPtr<IMultiStateBGLayer, 1> m_pBGLayer;
    int m_bClipToClient = 0;

private:
    // The window's layer host, lock and sink leave this core, and the cores below
    // that use the host are detached. Calls nothing of this control, so the
    // destructor may run it.
    void ForgetWindow(IWinControl* window);
    void DetachSubtreeFrom(int handle, ILayerHost* host);
};

} // namespace Kavio
