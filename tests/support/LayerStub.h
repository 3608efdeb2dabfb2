// A layer whose every operation does nothing: test layers derive from it and
// override only what they observe. It is hit everywhere (HitTest answers 1)
// and reports the size it was made with.
#pragma once

#include <windows.h>

#include <kavio/Layer.h>

namespace kvltest {

class LayerStub : public Kavio::ILayer {
public:
    LayerStub(int width, int height) : m_width(width), m_height(height) {}

    void LayerReserved0() override {}
    void Draw(Kavio::IUICanvas*, int, int) override {}
    int GetWidth() override { return m_width; }
    int GetHeight() override { return m_height; }
    void LayerReserved4() override {}
    void LayerReserved5() override {}
    void SetAlpha(BYTE) override {}
    BOOL IsVisible() override { return FALSE; }
    void LayerReserved8() override {}
    void SetVisible(BOOL) override {}
    int HitTest(int, int) override { return 1; }
    void SetOwner(int, int) override {}
    void SetClipRect(const RECT*) override {}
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
    void SetOwnerCore(Kavio::IControlCore*) override {}

protected:
    ~LayerStub() = default;

private:
    int m_width;
    int m_height;
};

} // namespace kvltest
