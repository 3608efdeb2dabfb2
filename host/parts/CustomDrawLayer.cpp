// Custom draw layer: its listeners paint it, in the order they were added.
#include "host/parts/PartBase.h"
#include "host/parts/Parts.h"

#include <algorithm>
#include <vector>

namespace KavioHost {

namespace {

class CCustomDrawLayer final : public TLayerPart<Kavio::ICustomDrawLayer> {
public:
    CCustomDrawLayer() : TLayerPart(Kavio::CID_CUSTOM_DRAW_LAYER, L"CustomDrawLayer") {}

    void AddDrawListener(Kavio::ICustomDrawLayerEvent* listener, int reserved) override
    {
        LogCall(Name(), L"AddDrawListener(%ls,%d)", listener ? L"listener" : L"null", reserved);
        if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
            m_listeners.push_back(listener);
    }
    int RemoveDrawListener(Kavio::ICustomDrawLayerEvent* listener) override
    {
        LogCall(Name(), L"RemoveDrawListener(%ls)", listener ? L"listener" : L"null");
        auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
        if (!listener || it == m_listeners.end())
            return 0;
        m_listeners.erase(it);
        return 1;
    }
    int SetSize(int width, int height) override
    {
        LogCall(Name(), L"SetSize(%d,%d)", width, height);
        if (width < 0 || height < 0)
            return 0;
        SetSizeOf(width, height);
        return 1;
    }

private:
    // The clip handed on is the visible area in surface coordinates. A
    // listener may remove itself or others while it draws: each one is called
    // only while it is still registered.
    void DrawContent(Kavio::IUICanvas* surface, int x, int y, const RECT& area) override
    {
        const std::vector<Kavio::ICustomDrawLayerEvent*> snapshot = m_listeners;
        for (Kavio::ICustomDrawLayerEvent* listener : snapshot) {
            if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
                listener->OnDraw(surface, x, y, Alpha(), area);
        }
    }

    std::vector<Kavio::ICustomDrawLayerEvent*> m_listeners;
};

} // namespace

Kavio::IComponent* CreateCustomDrawLayer()
{
    return static_cast<Kavio::ICustomDrawLayer*>(new CCustomDrawLayer);
}

} // namespace KavioHost
