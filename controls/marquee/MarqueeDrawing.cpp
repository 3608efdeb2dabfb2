// The text marquee's layer: its text and colour, its rest position, the
// scroll steps, and drawing on a host canvas.
#include "controls/marquee/AnimationMarquee.h"

#include <kavio/LayerHost.h>

namespace Kavio {

ILayer* CAnimationMarquee::TextLayer() const
{
    IOneLineTextLayer* layer = m_pTextLayer;
    return layer ? static_cast<ILayer*>(layer) : nullptr;
}

void CAnimationMarquee::SetText(const wchar_t* text)
{
    if (!text)
        return;
    BeginUpdate();
    if (ILayer* layer = TextLayer()) {
        m_pTextLayer->SetText(text);
        InvalidateLayer(layer);
    }
    EndUpdate();
}

// Black cannot be set this way: 0 is "no colour" here.
void CAnimationMarquee::SetTextColor(COLORREF color)
{
    if (color == 0)
        return;
    BeginUpdate();
    if (ILayer* layer = TextLayer()) {
        m_pTextLayer->SetTextColor(color);
        InvalidateLayer(layer);
    }
    EndUpdate();
}

// The text comes in at its rest position, where a new marquee shows "Static".
void CAnimationMarquee::CoreInitLayers(RECT*)
{
    if (ILayer* layer = TextLayer()) {
        PlaceAtRest();
        AddLayerOnTop(layer, m_textX, m_textY);
    }
    if (m_pLayerHost)
        m_pClock = m_pLayerHost->GetClock();
}

void CAnimationMarquee::CoreInitDefaults()
{
    CEventCore::InitDefaults();
    if (m_pTextLayer) {
        m_pTextLayer->SetText(L"Static");
        m_pTextLayer->SetTextColor(0);
    }
    Redraw();
}

// At the margin when left-aligned; centred otherwise, and at the margin again
// when the text is as wide as the control or wider.
int CAnimationMarquee::RestX(int width) const
{
    ILayer* layer = TextLayer();
    const int textWidth = layer ? layer->GetWidth() : 0;
    if (m_alignment == 1 || textWidth >= width)
        return m_margin;
    return (width - textWidth - 2 * m_margin) / 2 + m_margin;
}

void CAnimationMarquee::PlaceAtRest()
{
    ILayer* layer = TextLayer();
    if (!layer)
        return;
    const RECT client = ClientRect();
    m_textX = RestX(client.right - client.left);
    const int height = layer->GetHeight();
    m_textY = (client.bottom - client.top - height) / 2;
    m_travel = m_textY + height;
}

// One step up; the step rounds up when the text height does not divide by the
// frame count.
void CAnimationMarquee::ScrollStep()
{
    ILayer* layer = TextLayer();
    if (m_frames < 1 || !layer)
        return;
    int step = m_travel / m_frames;
    if (layer->GetHeight() % m_frames != 0)
        ++step;
    m_textY -= step;
    MoveLayer(layer, m_textX, m_textY);
    InvalidateLayer(layer);
}

// Between scrolls the text stands at its rest position for the current size;
// during a scroll it is drawn where the scroll has taken it.
void CAnimationMarquee::ControlDraw(IUICanvas* surface, int x, int y)
{
    ILayer* layer = TextLayer();
    if (!layer || !surface)
        return;
    if (!m_scrolling)
        PlaceAtRest();
    layer->Draw(surface, x + m_textX, y + m_textY);
}

void CAnimationMarquee::CoreOnRectChanged(const RECT*, const RECT* newRect)
{
    ILayer* layer = TextLayer();
    if (!layer || !newRect)
        return;
    const int width = newRect->right - newRect->left;
    m_textX = RestX(width);
    m_pTextLayer->SetLayoutWidth(width - 2 * m_margin);
    MoveLayer(layer, m_textX, m_textY);
}

BOOL CAnimationMarquee::CoreHitTest(int, int, int)
{
    return 0;
}

} // namespace Kavio
