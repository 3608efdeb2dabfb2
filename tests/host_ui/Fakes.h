// Small stand-ins for the library side: a control core that records the
// messages the host delivers, and a layer that paints one solid colour.
#pragma once

#include <windows.h>

#include <kavio/ControlCore.h>
#include <kavio/VariableParam.h>

#include "tests/support/LayerStub.h"

#include <functional>
#include <string>
#include <vector>

struct DeliveredMessage {
    std::string slot; // "HandleMessage" or "DispatchMessageEvent"
    int message;
    unsigned wParam;
    unsigned lParam;
};

class FakeCore : public Kavio::IControlCore {
public:
    std::vector<DeliveredMessage> delivered;
    BOOL handleAnswer = FALSE;
    std::function<void(const DeliveredMessage&)> onDelivered; // after each record

    Kavio::IControlCore* SetOwnerControl(Kavio::IControl*, int, int) override { return this; }
    void SetLayerHost(Kavio::ILayerHost*, Kavio::IUpdateLock*) override {}
    Kavio::ILayerHost* GetLayerHost() override { return nullptr; }
    Kavio::IUpdateLock* GetUpdateLock() override { return nullptr; }
    BOOL HitTest(int, int, int) override { return 1; }
    BOOL HandleMessage(Kavio::IVariableParam* msg) override
    {
        delivered.push_back({"HandleMessage", msg->GetInt(0, 0), msg->GetDword(1, 0), msg->GetDword(2, 0)});
        if (onDelivered)
            onDelivered(delivered.back());
        return handleAnswer;
    }
    void InitLayers(RECT*) override {}
    void MoveLayers(const POINT*) override {}
    void ShowLayers(BOOL, int) override {}
    void RemoveAllLayers() override {}
    int GetLayerCount() override { return 0; }
    Kavio::ILayer* GetFirstLayer() override { return nullptr; }
    Kavio::ILayer* GetLastLayer() override { return nullptr; }
    Kavio::ILayer* GetFirstLayer2() override { return nullptr; }
    Kavio::ILayer* GetLastLayer2() override { return nullptr; }
    void Reserved15() override {}
    int Reserved16() override { return 0; }
    int Reserved17() override { return 0; }
    void SetClipToClient(int) override {}
    int GetClipToClient() override { return 0; }
    void UpdateClipRect() override {}
    RECT* GetClipRect(RECT* out) override { *out = RECT{}; return out; }
    void OnRectChanged(const RECT*, const RECT*) override {}
    int Reserved23() override { return 0; }
    BOOL GetEventScriptName(int, wchar_t*, int) override { return 0; }
    Kavio::IMultiStateBGLayer* GetBackgroundLayer() override { return nullptr; }
    int Reserved26() override { return 0; }
    Kavio::IWinControl* GetWinControl() override { return nullptr; }
    int Reserved28() override { return 0; }
    int Reserved29() override { return 0; }
    BOOL HasCapture() override { return 0; }
    BOOL HasFocus() override { return 0; }
    void SetLayersAlpha(BYTE) override {}
    void SetLayersVisible(BOOL, BOOL) override {}
    int Reserved34() override { return 0; }
    int Reserved35() override { return 0; }
    int Reserved36() override { return 0; }
    int Reserved37() override { return 0; }
    int Reserved38() override { return 0; }
    void Reserved39(int) override {}
    int Reserved40() override { return 0; }
    BOOL IsTopMost() override { return 0; }
    int Reserved42() override { return 0; }
    void Reserved43(int) override {}
    Kavio::IControlCore* SetRoot(BOOL) override { return this; }
    BOOL IsRoot() override { return 0; }
    int Reserved46() override { return 0; }
    void Reserved47(int, int, int, int) override {}
    BOOL IsDragEnabled() override { return 0; }
    int Reserved49(int) override { return 0; }
    BOOL IsPinnedOnTop() override { return 0; }
    void RefreshLayersVisibility(int) override {}
    void AddEventListener(int, Kavio::IUILibEvent2*) override {}
    void RemoveEventListener(int, Kavio::IUILibEvent2*) override {}
    void DispatchMessageEvent(int message, Kavio::IVariableParam* msg) override
    {
        delivered.push_back({"DispatchMessageEvent", message, msg->GetDword(1, 0), msg->GetDword(2, 0)});
        if (onDelivered)
            onDelivered(delivered.back());
    }
    int FireEvent(int, Kavio::IVariableParam*, int, const wchar_t*, ...) override { return 0; }
    void CallScriptWithSelf(const char*, const char*, ...) override {}
    int FireEventDefault(int, Kavio::IVariableParam*, int) override { return 0; }
    int Reserved58(int, int, int) override { return 0; }
    Kavio::IControlCore* SetEventSink(Kavio::IUIMessageSink*) override { return this; }
    Kavio::IUIMessageSink* GetEventSink() override { return nullptr; }
    void CopyLayerList(Kavio::LayerList*) override {}
};

// A width x height block of one colour (0xAARRGGBB) written straight into
// the surface's bits, clipped to the surface.
class SolidLayer final : public kvltest::LayerStub {
public:
    SolidLayer(int width, int height, DWORD argb) : LayerStub(width, height), m_color(argb) {}

    int draws = 0;
    BOOL visible = TRUE;
    std::function<void()> onDraw;

    void Draw(Kavio::IUICanvas* surface, int x, int y) override
    {
        ++draws;
        if (onDraw)
            onDraw();
        GdiFlush();
        auto* bits = static_cast<unsigned char*>(surface->GetBits());
        for (int row = y; row < y + GetHeight(); ++row)
            for (int col = x; col < x + GetWidth(); ++col)
                if (row >= 0 && col >= 0 && row < surface->GetHeight() && col < surface->GetWidth())
                    reinterpret_cast<DWORD*>(bits + row * surface->GetStride())[col] = m_color;
    }
    BOOL IsVisible() override { return visible; }
    void SetVisible(BOOL show) override { visible = show; }

private:
    DWORD m_color;
};
